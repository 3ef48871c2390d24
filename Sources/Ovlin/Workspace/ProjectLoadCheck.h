#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "Model/ComicProject.h"

// Whether a project that the window is about to store would still open: the same answer as
// ComicProject::validateForLoading(), worked out incrementally so that an edit of one page of a
// large project stays cheap.
//
// The check remembers the last project it accepted, page by page. A page whose element list
// still shares its data with the remembered page (and whose size, bleed, inset and guides are
// equal) is known to pass on its own and keeps its element and image byte counts; only the
// other pages are checked again, and of a page whose elements kept their ids, kinds and order,
// only the elements the edit wrote. The project-wide limits (page count, element total, image
// byte total, path points) are then summed from the pages. A project that reaches the check by another way
// (undo, redo, opening) is handled the same: its pages that share nothing with the remembered
// ones are counted afresh. Master pages change seldom: a project whose master pages changed is
// checked whole.
class ProjectLoadCheck {
public:
    // The loader does not limit texts, but it reads no document larger than
    // ComicPackageDisk::maximumDocumentBytes: the element texts of the pages together may hold at
    // most this many UTF-16 units, each at most 6 bytes of the document (an escaped control
    // character), which leaves the rest of the document ample room.
    static constexpr qint64 maximumTextLength = 64 * 1024 * 1024;

    // The UTF-16 units of the element texts of every page.
    static qint64 textLength(const ComicProject& project);
    // How much an edit grew the element texts, counting only the pages whose element lists it
    // wrote to (an unwritten list still shares its data with the one before). Never less than
    // the true growth, so that nothing above zero means the texts did not grow.
    static qint64 textGrowthBound(const ComicProject& before, const ComicProject& after);
    // Nothing unless an edit takes the texts from `lengthBefore` to a larger `lengthAfter` past
    // maximumTextLength; then the sentence that refuses it. A project already past the limit
    // (made elsewhere) stays editable as long as its texts do not grow.
    static std::optional<QString> textRefusal(qint64 lengthBefore, qint64 lengthAfter);

    // Nothing when the project would open; otherwise the sentence that opening it would give.
    // An accepted project becomes the one remembered.
    std::optional<QString> refusal(const ComicProject& project);

private:
    // What one page contributes; `page` holds the checked value (sharing its lists).
    struct PageTally {
        ComicPage page;
        qint64 elementCount = 0;
        qint64 imageBytes = 0;
        qint64 pathPoints = 0;
        bool passesOnItsOwn = true;
    };
    struct Totals {
        qint64 elementCount = 0;
        qint64 imageBytes = 0;
        qint64 pathPoints = 0;
        qint64 failingPages = 0;

        void add(const PageTally& tally, qint64 sign);
    };
    // The counts of a candidate project, kept apart until it is accepted.
    struct Update {
        Totals totals;
        // The pages checked again, by index, when the page list kept its ids in their order.
        QList<std::pair<qsizetype, PageTally>> changed;
        // Every page, when pages were added, removed or moved.
        std::optional<QList<PageTally>> rebuilt;
    };

    static PageTally tally(const ComicPage& page);
    // The tally of a page the edit wrote some elements of, worked out from those elements alone;
    // nothing when the page must be counted whole.
    static std::optional<PageTally> retally(const PageTally& remembered, const ComicPage& page);
    static bool stillHolds(const PageTally& tally, const ComicPage& page);
    static bool sameFrame(const ComicPage& checked, const ComicPage& page);
    bool collectChangedPages(const QList<ComicPage>& pages, Update& update) const;
    void rebuild(const QList<ComicPage>& pages, Update& update) const;
    const PageTally* rememberedTally(const ComicPage& page, qsizetype index) const;
    bool withinLimits(const ComicProject& project, const Totals& totals) const;
    void adopt(const ComicProject& project, Update&& update);

    QList<ComicPage> m_pages;
    std::optional<QList<ComicMasterPage>> m_masterPages;
    QList<PageTally> m_tallies;
    Totals m_totals;
    // The master pages' path points, which count towards the project's path point limit.
    qint64 m_masterPathPoints = 0;
    // Page id -> index into m_tallies, built when a page is not found at its old index.
    mutable std::optional<QHash<QUuid, qsizetype>> m_indexByID;
};
