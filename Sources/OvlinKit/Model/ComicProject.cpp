/*
 * Builds a project from its parts, moving the larger ones into their fields, and ensures it starts
 * with at least one page.
 */
#include "ComicProject.h"

ComicProject::ComicProject(qint64 formatVersion, QUuid id, QString title, QDateTime createdAt,
                           QDateTime modifiedAt, QList<ComicPage> pages,
                           std::optional<ComicScript> script,
                           std::optional<ComicDocumentSettings> documentSettings,
                           std::optional<QList<ComicMasterPage>> masterPages,
                           std::optional<QList<ComicElementStyle>> styles)
    : formatVersion(formatVersion)
    , id(id)
    , title(std::move(title))
    , createdAt(std::move(createdAt))
    , modifiedAt(std::move(modifiedAt))
    , pages(std::move(pages))
    , script(std::move(script))
    , documentSettings(std::move(documentSettings))
    , masterPages(std::move(masterPages))
    , styles(std::move(styles))
{
    // The parameter hides the field and has already been moved from, so `this->` is needed to
    // reach the stored list.
    if (this->pages.isEmpty())
        this->pages.append(ComicPage::blank(1));
}
