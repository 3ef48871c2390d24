/*
 * Copies and removes page elements while keeping the links between them consistent, and measures a
 * project against its limits. Duplicating gathers the chosen elements and passes them to
 * insertCopies, which renews the ids first and then rewrites panel, group and thread links to
 * match. Insertion checks no limits itself, so canPaste or the canAdd functions have to be asked
 * beforehand.
 */
#include "ComicElementCopies.h"

#include <QHash>

#include "ComicPageClamp.h"
#include "Model/ComicElementIdentifiers.h"
#include "Model/ComicEnvironment.h"
#include "Model/ComicProjectValidation.h"

namespace {
bool isPinned(const ComicElement& element)
{
    return element.isPinned.value_or(false);
}

// Tallies how many sources carry each value of an optional field; elements without a value are not
// counted. The member pointer lets groups and threads share the code.
template <typename Key>
QHash<Key, qsizetype> countsOf(const ComicElementList& sources,
                               std::optional<Key> ComicElement::*field)
{
    QHash<Key, qsizetype> counts;
    for (const auto& source : sources) {
        if (const auto& value = source.*field)
            ++counts[*value];
    }
    return counts;
}

// The new id for an old group or thread id, drawn the first time the old id is met.
QUuid remapped(QHash<QUuid, QUuid>& map, const QUuid& old)
{
    auto it = map.find(old);
    if (it == map.end())
        it = map.insert(old, ComicIdentifiers::make());
    return *it;
}

// The copies' new panel ids by their sources' ids. A copy is re-attached only to a copied
// panel: loading refuses an attachment to anything that is not a panel of the page.
QHash<QUuid, QUuid> copiedPanelIDs(const ComicElementList& sources, const ComicElementList& copies)
{
    QHash<QUuid, QUuid> panels;
    // Relies on copies[i] stemming from sources[i], so both lists need the same length and order.
    // If sources repeat a panel id, the first one takes the attachments.
    for (qsizetype i = 0; i < sources.size(); ++i) {
        if (sources[i].kind == ComicElementKind::panel && !panels.contains(sources[i].id))
            panels.insert(sources[i].id, copies[i].id);
    }
    return panels;
}
}

QSet<QUuid> ComicPage::insertCopies(const ComicElementList& sources, CanvasPoint offset)
{
    // Counted on the sources up front, because the loop below replaces these ids copy by copy.
    const auto groupCounts = countsOf(sources, &ComicElement::groupID);
    const auto threadCounts = countsOf(sources, &ComicElement::captionThreadID);
    // Every copy gets its own id, even when the sources repeat one. The renewal makes each copy
    // this list's own; the loop below finishes it in place, and the page takes the copies in
    // shared, so an element is copied once.
    ComicElementList copies = sources;
    ComicElementIdentifiers::renew(copies, ComicElementIdentifiers::Renewal::everyElement);
    // Must follow the renewal, since it reads the new ids of the copies.
    const QHash<QUuid, QUuid> panelCopies = copiedPanelIDs(sources, copies);

    QHash<QUuid, QUuid> groupMap;
    QHash<QUuid, QUuid> threadMap;
    QSet<QUuid> inserted;
    for (ComicElement& copy : copies.forWriting()) {
        copy.scriptElementID.reset();
        if (copy.attachedPanelID && panelCopies.contains(*copy.attachedPanelID))
            copy.attachedPanelID = panelCopies.value(*copy.attachedPanelID);
        else
            copy.attachedPanelID.reset();
        // Each copy is shifted and then clamped on its own, so near a page edge the distances
        // between copies can differ from those between their sources.
        copy.frame.origin.x += offset.x;
        copy.frame.origin.y += offset.y;
        copy.frame = ComicPageClamp::clamped(copy.frame, {width, height});
        // A group needs two copied members: copying one of three gives an ungrouped copy, copying
        // two gives a new group of two, separate from the old one.
        if (copy.groupID && groupCounts.value(*copy.groupID) >= 2)
            copy.groupID = remapped(groupMap, *copy.groupID);
        else
            copy.groupID.reset();
        if (copy.captionThreadID && threadCounts.value(*copy.captionThreadID) >= 2) {
            copy.captionThreadID = remapped(threadMap, *copy.captionThreadID);
        } else {
            // A caption copied without another of its thread stands alone, so its order number and
            // overflow mark go along with the thread id.
            copy.captionThreadID.reset();
            copy.captionThreadOrder.reset();
            copy.captionHasOverflow = false;
        }
        inserted.insert(copy.id);
    }
    // Later elements are drawn in front, so the copies land on top of the page and keep their
    // order among themselves.
    elements.append(copies);
    return inserted;
}

// Sources are gathered in page order, not set order, so the copies stack as the originals do.
// Locked elements are copied too.
QSet<QUuid> ComicPage::duplicateElements(const QSet<QUuid>& ids, CanvasPoint offset)
{
    ComicElementList sources;
    for (const auto& element : elements) {
        if (ids.contains(element.id))
            sources.append(element);
    }
    return insertCopies(sources, offset);
}

// Locked and pinned elements stay even when named. Elements attached to a removed panel are not
// removed with it, only detached.
void ComicPage::removeElements(const QSet<QUuid>& ids)
{
    elements.removeIf([&](const ComicElement& element) {
        return ids.contains(element.id) && !element.isLocked && !isPinned(element);
    });
    // Runs on every call: also attachments that were broken before, or named something that is
    // not a panel, are cleared.
    detachFromMissingPanels();
}

void ComicPage::detachFromMissingPanels()
{
    // All panel ids are collected before any attachment is judged, since an element may come
    // before its panel in the list.
    QSet<QUuid> panels;
    for (const auto& element : elements) {
        if (element.kind == ComicElementKind::panel)
            panels.insert(element.id);
    }
    elements.writeWhere([&panels](const ComicElement& element) { return element.attachedPanelID && !panels.contains(*element.attachedPanelID); },
                        [](ComicElement& element) { element.attachedPanelID.reset(); });
}

// Covers the pages only; elements of master pages are counted in canAddMasterElements against a
// limit of their own.
qint64 ComicProject::elementCount() const
{
    qint64 count = 0;
    for (const auto& page : pages)
        count += page.elements.size();
    return count;
}

bool ComicProject::canAddElements(qint64 count) const
{
    return elementCount() + count <= maximumElementCount;
}

namespace {

// An image carried by two elements counts twice, because the data of each element is summed.
qint64 imageBytes(const ComicElementList& elements)
{
    qint64 bytes = 0;
    for (const auto& element : elements)
        bytes += element.imageData ? element.imageData->size() : 0;
    return bytes;
}

qint64 pathPoints(const ComicElementList& elements)
{
    qint64 points = 0;
    for (const auto& element : elements)
        points += ComicProject::pathPointCount(element);
    return points;
}

bool keepsPathPointsWithinLimit(const ComicProject& project, const ComicElementList& added)
{
    // Elements without path points pass even if the project is already over the limit.
    const qint64 addedPoints = pathPoints(added);
    return addedPoints == 0 || project.pathPointCount() + addedPoints <= ComicProject::maximumPathPointCount;
}

}

bool ComicProject::canAddElements(const ComicElementList& added) const
{
    if (!canAddElements(added.size()) || !keepsPathPointsWithinLimit(*this, added))
        return false;
    qint64 bytes = imageBytes(added);
    // Without new image bytes the project's total cannot grow, so the sum over the pages is
    // skipped.
    if (bytes == 0)
        return true;
    for (const auto& page : pages)
        bytes += imageBytes(page.elements);
    return bytes <= maximumProjectImageBytes;
}

// Count and bytes are totals over all master pages together, while path points share the
// project-wide limit. One image above the embedded maximum refuses the whole addition.
bool ComicProject::canAddMasterElements(const ComicElementList& added) const
{
    qint64 count = added.size();
    qint64 bytes = imageBytes(added);
    for (const auto& element : added) {
        if (element.imageData && element.imageData->size() > maximumEmbeddedImageBytes)
            return false;
    }
    if (masterPages) {
        for (const auto& master : *masterPages) {
            count += master.elements.size();
            bytes += imageBytes(master.elements);
        }
    }
    return count <= maximumMasterPageElementCount && bytes <= maximumMasterPageImageBytes
        && keepsPathPointsWithinLimit(*this, added);
}

// Adds up all three kinds of path: 4 freeform points and two compound outlines of 3 and 5 points
// give 12.
qint64 ComicProject::pathPointCount(const ComicElement& element)
{
    qint64 points = element.freeformPoints ? element.freeformPoints->size() : 0;
    points += element.letteringPath ? element.letteringPath->size() : 0;
    if (element.compoundPaths) {
        for (const auto& path : *element.compoundPaths)
            points += path.size();
    }
    return points;
}

// Unlike elementCount, this includes the master pages.
qint64 ComicProject::pathPointCount() const
{
    qint64 points = 0;
    for (const auto& page : pages)
        points += pathPoints(page.elements);
    if (masterPages) {
        for (const auto& master : *masterPages)
            points += pathPoints(master.elements);
    }
    return points;
}

namespace ComicElementCopies {

bool canPaste(const ComicProject& project, const ComicElementList& elements)
{
    if (!project.canAddElements(elements))
        return false;
    QSet<QUuid> panels;
    for (const auto& element : elements) {
        if (element.kind == ComicElementKind::panel)
            panels.insert(element.id);
    }
    // Taken by value, so that clearing the attachment leaves the caller's list untouched.
    for (ComicElement element : elements) {
        // insertCopies drops an attachment to anything but a copied panel; judge the element
        // as it will be inserted.
        if (element.attachedPanelID && !panels.contains(*element.attachedPanelID))
            element.attachedPanelID.reset();
        if (!ComicProjectValidation::isElementValid(element, panels))
            return false;
    }
    return true;
}

}
