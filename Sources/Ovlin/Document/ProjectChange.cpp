#include "ProjectChange.h"

#include <QHash>
#include <algorithm>

namespace {

// Elements that differ between two lists of one page, by id; equal lists cost one comparison
// of their data pointers. Returns whether the lists hold other ids or hold them in another order.
bool collectChangedElements(const ComicElementList& before, const ComicElementList& after,
                            QSet<QUuid>& changed)
{
    if (before == after)
        return false;
    // The usual edit writes a few elements in place: only those are read.
    QList<qsizetype> written;
    if (after.forEachWrittenSince(before, [&written](qsizetype index) { written.append(index); })) {
        const bool sameIDs = std::all_of(written.cbegin(), written.cend(), [&](qsizetype index) {
            return before.at(index).id == after.at(index).id;
        });
        if (sameIDs) {
            for (const qsizetype index : std::as_const(written))
                if (!(before.at(index) == after.at(index)))
                    changed.insert(after.at(index).id);
            return false;
        }
    }
    // Otherwise, as long as the elements keep their order, compare them pairwise.
    const qsizetype common = std::min(before.size(), after.size());
    qsizetype index = 0;
    while (index < common && before[index].id == after[index].id) {
        if (!(before[index] == after[index]))
            changed.insert(after[index].id);
        ++index;
    }
    if (index == before.size() && index == after.size())
        return false;
    // Past the first difference of order, match the rest by id.
    QHash<QUuid, const ComicElement*> earlier;
    for (qsizetype rest = index; rest < before.size(); ++rest)
        earlier.insert(before[rest].id, &before[rest]);
    for (qsizetype rest = index; rest < after.size(); ++rest) {
        const ComicElement& element = after[rest];
        const auto found = earlier.constFind(element.id);
        if (found == earlier.constEnd() || !(**found == element))
            changed.insert(element.id);
        earlier.remove(element.id);
    }
    for (auto gone = earlier.cbegin(); gone != earlier.cend(); ++gone)
        changed.insert(gone.key());
    return true;
}

// Whether two values of one page differ in anything but their elements.
bool sameFieldsApartFromElements(const ComicPage& before, const ComicPage& after)
{
    // The copy shares its lists with the page: taking the other's elements costs nothing, and
    // comparing lists that share their data compares two pointers.
    ComicPage fields = before;
    fields.elements = after.elements;
    return fields == after;
}

void notePageChange(const ComicPage* before, const ComicPage* after, ProjectChange& change)
{
    const ComicPage& present = after ? *after : *before;
    change.pages.insert(present.id);
    if (collectChangedElements(before ? before->elements : ComicElementList(),
                               after ? after->elements : ComicElementList(), change.elements))
        change.elementOrder.insert(present.id);
    if (!before || !after || !sameFieldsApartFromElements(*before, *after))
        change.pageFields.insert(present.id);
}

bool sameIDsInOrder(const QList<ComicPage>& before, const QList<ComicPage>& after)
{
    if (before.size() != after.size())
        return false;
    for (qsizetype index = 0; index < before.size(); ++index)
        if (before[index].id != after[index].id)
            return false;
    return true;
}

void collectChangedPages(const QList<ComicPage>& before, const QList<ComicPage>& after,
                         ProjectChange& change)
{
    if (before == after)
        return;
    if (sameIDsInOrder(before, after)) {
        for (qsizetype index = 0; index < after.size(); ++index)
            if (!(before[index] == after[index]))
                notePageChange(&before[index], &after[index], change);
        return;
    }
    change.pageList = true;
    // Pages by id; a list holding an id twice compares its first page of that id.
    QHash<QUuid, const ComicPage*> earlier;
    for (const ComicPage& page : before)
        if (!earlier.contains(page.id))
            earlier.insert(page.id, &page);
    QSet<QUuid> seen;
    for (const ComicPage& page : after) {
        if (seen.contains(page.id))
            continue;
        seen.insert(page.id);
        const ComicPage* previous = earlier.value(page.id);
        if (!previous || !(*previous == page))
            notePageChange(previous, &page, change);
    }
    for (auto page = earlier.cbegin(); page != earlier.cend(); ++page)
        if (!seen.contains(page.key()))
            notePageChange(page.value(), nullptr, change);
}

}

ProjectChange ProjectChange::between(const ComicProject& before, const ComicProject& after)
{
    ProjectChange change;
    collectChangedPages(before.pages, after.pages, change);
    change.masterPages = before.masterPages != after.masterPages;
    change.styles = before.styles != after.styles;
    change.script = before.script != after.script;
    change.settings = before.documentSettings != after.documentSettings;
    change.title = before.title != after.title;
    change.details = before.modifiedAt != after.modifiedAt
        || before.createdAt != after.createdAt || before.id != after.id
        || before.formatVersion != after.formatVersion;
    return change;
}

bool ProjectChange::isEmpty() const
{
    return pages.isEmpty() && !pageList && elements.isEmpty() && elementOrder.isEmpty()
        && pageFields.isEmpty() && !masterPages && !styles
        && !script && !settings && !title && !details;
}

void ProjectChange::merge(const ProjectChange& other)
{
    pages.unite(other.pages);
    pageList = pageList || other.pageList;
    elements.unite(other.elements);
    elementOrder.unite(other.elementOrder);
    pageFields.unite(other.pageFields);
    masterPages = masterPages || other.masterPages;
    styles = styles || other.styles;
    script = script || other.script;
    settings = settings || other.settings;
    title = title || other.title;
    details = details || other.details;
}
