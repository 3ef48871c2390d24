/*
 * Adds, removes, copies and reorders the pages of a project, and gives a page fresh ids. Additions
 * test the limits before they touch the list, so a refusal leaves the project unchanged.
 * Renumbering runs once the list has its final order, because automatic names are derived from
 * list positions, and stamping the modification time comes last.
 */
#include "ComicProject.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

#include "Catalogs/ComicPageTemplate.h"
#include "ComicElementIdentifiers.h"
#include "ComicEnvironment.h"

namespace {
const double kTemplatePageWidth = 612;
const double kTemplatePageHeight = 792;

// A fresh id per old id, remembered so that elements sharing an old id share the new one.
class IdentifierMap {
public:
    QUuid remap(const QUuid& old)
    {
        auto it = map.constFind(old);
        if (it == map.constEnd())
            it = map.insert(old, ComicIdentifiers::make());
        return *it;
    }

private:
    QHash<QUuid, QUuid> map;
};

// The first match wins. No id and an id that no page has give the same empty result, which the
// insertions take as the end of the list and duplicatePage() as a refusal.
std::optional<qsizetype> indexOfPage(const QList<ComicPage>& pages, const std::optional<QUuid>& id)
{
    if (!id)
        return std::nullopt;
    for (qsizetype i = 0; i < pages.size(); ++i)
        if (pages[i].id == *id)
            return i;
    return std::nullopt;
}

// Automatic names follow the page's position; every other name is the user's.
void renumberPages(QList<ComicPage>& pages)
{
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (!pages[i].usesAutomaticName())
            continue;
        // With "Page 1", "Cover", "Page 2" the last becomes "Page 3": pages with names of their
        // own still count as positions.
        const QString name = QStringLiteral("Page ") + QString::number(i + 1);
        if (pages[i].name != name) // keeps untouched pages shared with earlier copies
            pages[i].name = name;
    }
}

// A project over any load limit could be saved but never opened again.
bool canAddPage(const ComicProject& project, const ComicPage& page)
{
    return project.pages.size() < ComicProject::maximumPageCount
        && project.canAddElements(page.elements);
}
}

void ComicPage::regenerateIdentifiers()
{
    id = ComicIdentifiers::make();
    if (guides) {
        for (ComicGuide& guide : *guides)
            guide.id = ComicIdentifiers::make();
    }

    // Should two elements share an id, references to it follow the first of them, and the two
    // are told apart afterwards.
    const QHash<QUuid, QUuid> newElementIDs =
        ComicElementIdentifiers::renew(elements, ComicElementIdentifiers::Renewal::everyElement).firstHolders;
    // New maps for each call: elements of this page that shared a group still share one, but no
    // longer with the page this one was copied from.
    IdentifierMap groups;
    IdentifierMap threads;
    for (ComicElement& element : elements.forWriting()) {
        if (element.attachedPanelID) {
            // The map is keyed by the old ids and complete before this loop starts, so an
            // attachment resolves even when its panel comes later in the list.
            const auto it = newElementIDs.constFind(*element.attachedPanelID);
            if (it == newElementIDs.constEnd())
                element.attachedPanelID.reset();
            else
                element.attachedPanelID = *it;
        }
        if (element.groupID)
            element.groupID = groups.remap(*element.groupID);
        if (element.captionThreadID)
            element.captionThreadID = threads.remap(*element.captionThreadID);
    }
}

bool ComicPage::usesAutomaticName() const
{
    // \d with Unicode properties is any decimal digit; \z (unlike $) refuses a trailing newline.
    static const QRegularExpression automatic(QStringLiteral("\\APage \\d+\\z"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    return automatic.match(name).hasMatch();
}

std::optional<QUuid> ComicProject::appendPage(ComicPageTemplate tmpl, const std::optional<QUuid>& after)
{
    if (pages.size() >= maximumPageCount)
        return std::nullopt;
    // The number suits a page at the end; after an insertion further up, renumberPages() corrects
    // it if the name is automatic.
    const ComicPage page = makePage(tmpl, pages.size() + 1, kTemplatePageWidth, kTemplatePageHeight);
    if (!canAddElements(page.elements))
        return std::nullopt;
    if (const auto index = indexOfPage(pages, after)) {
        pages.insert(*index + 1, page);
        renumberPages(pages);
    } else {
        // At the end nothing moves, so existing names are left exactly as they are.
        pages.append(page);
    }
    touch(ComicClock::now());
    return page.id;
}

std::optional<QUuid> ComicProject::appendPage(const std::optional<QUuid>& after)
{
    return appendPage(ComicPageTemplate::blank, after);
}

std::optional<QUuid> ComicProject::insertPage(const ComicPage& page, const std::optional<QUuid>& after)
{
    if (!canAddPage(*this, page))
        return std::nullopt;
    // Copied before the list changes, since `page` may refer to an entry of that very list, which
    // the insertion could move.
    ComicPage copy = page;
    copy.regenerateIdentifiers();
    const auto index = indexOfPage(pages, after);
    pages.insert(index ? *index + 1 : pages.size(), copy);
    renumberPages(pages);
    touch(ComicClock::now());
    return copy.id;
}

void ComicProject::removePage(const QUuid& id)
{
    if (pages.size() < 2)
        return;
    pages.removeIf([&](const ComicPage& page) { return page.id == id; });
    renumberPages(pages);
    touch(ComicClock::now());
}

std::optional<QUuid> ComicProject::duplicatePage(const QUuid& id)
{
    const auto index = indexOfPage(pages, id);
    if (!index || !canAddPage(*this, pages[*index]))
        return std::nullopt;
    ComicPage copy = pages[*index];
    copy.regenerateIdentifiers();
    // The suffix also makes the name non-automatic, so the copy of "Page 2" stays "Page 2 Copy"
    // through the renumbering below.
    copy.name += QStringLiteral(" Copy");
    pages.insert(*index + 1, copy);
    renumberPages(pages);
    touch(ComicClock::now());
    return copy.id;
}

void ComicProject::movePages(const QSet<qint64>& fromOffsets, qint64 toOffset)
{
    QList<qint64> sources;
    for (qint64 offset : fromOffsets)
        if (offset >= 0 && offset < pages.size())
            sources.append(offset);
    // A set has no order; sorting makes the block keep the pages' present order and lets the
    // removal below run from the highest offset down, so that offsets still to be removed stay
    // valid.
    std::sort(sources.begin(), sources.end());

    QList<ComicPage> moving;
    for (qint64 offset : std::as_const(sources))
        moving.append(pages[offset]);
    for (auto it = sources.crbegin(); it != sources.crend(); ++it)
        pages.removeAt(*it);

    // `toOffset` counts positions before the removal, so each moved page that stood ahead of it
    // shifts the target down by one. Moving {1, 3} to 4 in A B C D E leaves A C E, gives 4 - 2 =
    // 2, and ends as A C B D E. The clamp turns a negative target into the start and one past the
    // end into the end.
    const qint64 before = std::count_if(sources.cbegin(), sources.cend(),
                                        [&](qint64 offset) { return offset < toOffset; });
    const qint64 position = std::clamp<qint64>(toOffset - before, 0, pages.size());
    for (qsizetype i = 0; i < moving.size(); ++i)
        pages.insert(position + i, moving[i]);

    renumberPages(pages);
    touch(ComicClock::now());
}
