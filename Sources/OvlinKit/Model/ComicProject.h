#pragma once

#include "ComicPage.h"

// The built-in page layouts (Catalogs/ComicPageTemplate.h).
enum class ComicPageTemplate;

// The whole document. A value: copies share their lists and image bytes until one is changed.
struct ComicProject {
    static constexpr qint64 currentFormatVersion = 2;

    // Load limits: a project beyond any of them is refused when it is opened, so the editing
    // operations keep within them too.
    static constexpr qint64 maximumPageCount = 500;
    static constexpr qint64 maximumElementCount = 20000;
    static constexpr qint64 maximumEmbeddedImageBytes = 67108864;
    static constexpr qint64 maximumProjectImageBytes = 536870912;
    static constexpr qint64 maximumGuideCountPerPage = 256;
    // Master pages: all their elements together, and all their image bytes together (each
    // image also at most maximumEmbeddedImageBytes).
    static constexpr qint64 maximumMasterPageElementCount = 20000;
    static constexpr qint64 maximumMasterPageImageBytes = 536870912;
    // The points of every freeform outline, lettering path and compound path, on the pages and
    // the master pages together.
    static constexpr qint64 maximumPathPointCount = 524288;

    qint64 formatVersion = currentFormatVersion;                // 1
    QUuid id;                                                   // 2
    QString title;                                              // 3
    QDateTime createdAt;                                        // 4
    QDateTime modifiedAt;                                       // 5
    QList<ComicPage> pages;                                     // 6
    std::optional<ComicScript> script;                          // 7
    std::optional<ComicDocumentSettings> documentSettings;      // 8
    std::optional<QList<ComicMasterPage>> masterPages;          // 9
    std::optional<QList<ComicElementStyle>> styles;             // 10

    ComicProject() = default;
    // Stores the fields unchanged, except that an empty page list becomes one blank page.
    ComicProject(qint64 formatVersion, QUuid id, QString title, QDateTime createdAt,
                 QDateTime modifiedAt, QList<ComicPage> pages,
                 std::optional<ComicScript> script = std::nullopt,
                 std::optional<ComicDocumentSettings> documentSettings = std::nullopt,
                 std::optional<QList<ComicMasterPage>> masterPages = std::nullopt,
                 std::optional<QList<ComicElementStyle>> styles = std::nullopt);

    bool operator==(const ComicProject&) const = default;

    void touch(const QDateTime& date) { modifiedAt = date; }

    // Page list operations (ComicPageOperations.cpp). Each stamps modifiedAt with ComicClock::now()
    // and renumbers automatic names ("Page <n>") by position, except where noted. A missing
    // `after` page means the end of the list. Adding returns the new page's id, or nothing (and
    // changes nothing) when the project would pass the load limits on pages, elements or image
    // bytes.
    // A 612 x 792 page from the template; appending at the end does not renumber.
    std::optional<QUuid> appendPage(ComicPageTemplate tmpl, const std::optional<QUuid>& after = std::nullopt);
    // The same with the blank template.
    std::optional<QUuid> appendPage(const std::optional<QUuid>& after = std::nullopt);
    // A copy of `page` with fresh ids.
    std::optional<QUuid> insertPage(const ComicPage& page, const std::optional<QUuid>& after = std::nullopt);
    // Removes every page with the id; a one-page project is left exactly as it is.
    void removePage(const QUuid& id);
    // A copy named "<name> Copy" right after the page; nothing when no page has the id.
    std::optional<QUuid> duplicatePage(const QUuid& id);
    // Moves the pages at `fromOffsets` as one block to before the page now at `toOffset` (the
    // page count, or more, means the end); positions outside the list are ignored.
    void movePages(const QSet<qint64>& fromOffsets, qint64 toOffset);

    // The elements the page shows beneath its own: those of the first master page with the
    // page's masterPageID, or none (ComicMasterPage.cpp).
    ComicElementList masterElements(const ComicPage& page) const;

    // The element cap, for every operation that adds elements to pages to ask first
    // (Editing/ComicElementCopies.cpp). Only the pages count; master pages do not.
    qint64 elementCount() const;
    // Whether `count` more elements keep the pages within maximumElementCount.
    bool canAddElements(qint64 count) const;
    // The same for these elements, which must also keep the pages' image bytes within
    // maximumProjectImageBytes and the project's path points within maximumPathPointCount.
    bool canAddElements(const ComicElementList& added) const;
    // The same for elements added to master pages, against the master page limits.
    bool canAddMasterElements(const ComicElementList& added) const;
    // The points of the element's freeform outline, lettering path and compound paths, and of
    // all elements of the project (pages and master pages).
    static qint64 pathPointCount(const ComicElement& element);
    qint64 pathPointCount() const;

    // Brings a project of format version 1 or lower up to the current version: default
    // settings, an empty master page list and the built-in styles where absent, page bleed 0 and
    // inset 18 where absent, and each page element's advanced defaults. A project already at
    // version 2 or above is left unchanged, so running it twice changes nothing
    // (ComicProjectMigration.cpp).
    void migrateToCurrentFormat();

    // Copies the texts of page elements linked to script lines back into the script and
    // rewrites its text in canonical form (Catalogs/ComicScriptLinks.cpp). Panels take no part:
    // they carry a link but no line text.
    void synchronizeScriptLinks();

    // The gate every opened project passes: throws ComicProjectValidationError
    // (Model/ComicProjectValidation.h) at the first limit or element rule it breaks.
    void validateForLoading() const;
};
