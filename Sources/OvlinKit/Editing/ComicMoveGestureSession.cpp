#include "ComicMoveGestureSession.h"

#include <cmath>

#include "Editing/ComicDragEngine.h"
#include "Editing/ComicSnapEngine.h"

namespace {

// A snap line shows only while the page limit left the snapped offset alone on its axis.
constexpr double snapLineTolerance = 0.001;

const ComicElement* findElement(const ComicPage& page, const QUuid& id)
{
    for (const ComicElement& element : page.elements)
        if (element.id == id)
            return &element;
    return nullptr;
}

}

ComicMoveGestureSession::ComicMoveGestureSession(
    const ComicPage& page, const QSet<QUuid>& selectedIDs, const QUuid& draggedID)
    : m_draggedID(draggedID)
    , m_selection(selectedIDs)
{
    if (!m_selection.contains(draggedID)) {
        m_selection = page.groupMemberIDs(draggedID);
        m_replacesSelection = true;
    }
    const QSet<QUuid> moving = page.elementIDsMovingWithSelection(m_selection);
    for (const ComicElement& element : page.elements)
        if (moving.contains(element.id) && !element.isLocked)
            m_origins.insert(element.id, element.frame.origin);
}

std::optional<ComicMoveStep> ComicMoveGestureSession::step(
    const ComicPage& page, CanvasPoint translation, bool snaps, bool ended) const
{
    const ComicElement* dragged = findElement(page, m_draggedID);
    if (!dragged || !m_origins.contains(m_draggedID))
        return std::nullopt;

    const CanvasPoint o = m_origins.value(m_draggedID);
    const CanvasRect proposed({ o.x + translation.x, o.y + translation.y }, dragged->frame.size);
    // Moving elements are never snap targets; locked ones left behind are.
    const QList<QUuid> keys = m_origins.keys();
    const ComicSnapResult snapped = ComicSnapEngine::snap(
        proposed, page, QSet<QUuid>(keys.cbegin(), keys.cend()), snapThreshold, snaps);
    const CanvasPoint s { snapped.frame.origin.x - o.x, snapped.frame.origin.y - o.y };

    QList<CanvasRect> movingFrames;
    for (const ComicElement& element : page.elements)
        if (m_origins.contains(element.id))
            movingFrames.append(CanvasRect(m_origins.value(element.id), element.frame.size));
    const CanvasPoint d = ComicDragEngine::constrainedDelta(s, movingFrames, { page.width, page.height });

    // Only the moving elements are written: the others stay shared with the page.
    ComicMoveStep result { page, {}, {} };
    ComicElementList& elements = result.page.elements;
    QList<qsizetype> moved;
    for (qsizetype index = 0; index < elements.size(); ++index) {
        const auto origin = m_origins.constFind(elements.at(index).id);
        if (origin == m_origins.cend())
            continue;
        const CanvasPoint moveTo { origin->x + d.x, origin->y + d.y };
        if (elements.at(index).frame.origin != moveTo)
            elements[index].frame.origin = moveTo;
        moved.append(index);
    }
    if (ended) {
        // Each balloon belongs to the panel it was dropped on, or to none.
        for (const qsizetype index : std::as_const(moved)) {
            const ComicElement& element = elements.at(index);
            if (element.kind != ComicElementKind::balloon)
                continue;
            const std::optional<QUuid> panel = result.page.panelID(element.frame.center(), element.id);
            if (element.attachedPanelID != panel)
                elements[index].attachedPanelID = panel;
        }
        return result;
    }
    if (std::abs(d.x - s.x) < snapLineTolerance)
        result.verticalSnapLines = snapped.verticalGuides;
    if (std::abs(d.y - s.y) < snapLineTolerance)
        result.horizontalSnapLines = snapped.horizontalGuides;
    return result;
}
