/*
 * Computes each step of a move from the recorded origins: the dragged frame is snapped, the
 * resulting offset is limited for the whole moving set, and that single offset is applied to a
 * copy of the page. The constructor fixes which elements move; step changes nothing in the session
 * but the cached positions. The closing step also reassigns the moved balloons to panels.
 */
#include "ComicMoveGestureSession.h"

#include <cmath>

#include "Editing/ComicDragEngine.h"
#include "Editing/ComicSnapEngine.h"

namespace {

// A snap line shows only while the page limit left the snapped offset alone on its axis.
constexpr double snapLineTolerance = 0.001;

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
    // A locked dragged element gets no origin here, which is what makes step return nothing for
    // it.
    for (const ComicElement& element : page.elements)
        if (moving.contains(element.id) && !element.isLocked)
            m_origins.insert(element.id, element.frame.origin);
}

std::optional<ComicMoveStep> ComicMoveGestureSession::step(
    const ComicPage& page, CanvasPoint translation, bool snaps, bool ended) const
{
    if (!m_origins.contains(m_draggedID))
        return std::nullopt;
    const QList<qsizetype>& positions = movingPositions(page);
    const ComicElement* dragged = nullptr;
    for (const qsizetype index : positions) {
        if (page.elements.at(index).id == m_draggedID) {
            dragged = &page.elements.at(index);
            break;
        }
    }
    if (!dragged)
        return std::nullopt;

    const CanvasPoint o = m_origins.value(m_draggedID);
    const CanvasRect proposed({ o.x + translation.x, o.y + translation.y }, dragged->frame.size);
    // Moving elements are never snap targets; locked ones left behind are.
    const QList<QUuid> keys = m_origins.keys();
    const ComicSnapResult snapped = ComicSnapEngine::snap(
        proposed, page, QSet<QUuid>(keys.cbegin(), keys.cend()), snapThreshold, snaps);
    const CanvasPoint s { snapped.frame.origin.x - o.x, snapped.frame.origin.y - o.y };

    // Built from the recorded origins, not from where the page has the elements now, because the
    // offset s is measured from those origins.
    QList<CanvasRect> movingFrames;
    for (const qsizetype index : positions) {
        const ComicElement& element = page.elements.at(index);
        movingFrames.append(CanvasRect(m_origins.value(element.id), element.frame.size));
    }
    const CanvasPoint d = ComicDragEngine::constrainedDelta(s, movingFrames, { page.width, page.height });

    // Only the moving elements are written: the others stay shared with the page.
    ComicMoveStep result { page, {}, {} };
    ComicElementList& elements = result.page.elements;
    for (const qsizetype index : positions) {
        const CanvasPoint origin = m_origins.value(elements.at(index).id);
        const CanvasPoint moveTo { origin.x + d.x, origin.y + d.y };
        if (elements.at(index).frame.origin != moveTo)
            elements.writable(index).frame.origin = moveTo;
    }
    if (ended) {
        // Each balloon belongs to the panel it was dropped on, or to none.
        for (const qsizetype index : positions) {
            const ComicElement& element = elements.at(index);
            if (element.kind != ComicElementKind::balloon)
                continue;
            // Looked up in result.page once every moving frame is in place, so a balloon moved
            // along with its panel is tested against the panel's new position.
            const std::optional<QUuid> panel = result.page.panelID(element.frame.center(), element.id);
            if (element.attachedPanelID != panel)
                elements.writable(index).attachedPanelID = panel;
        }
        return result;
    }
    // s is the offset after snapping and d the one after the page limit. With an origin x of 100,
    // a translation of 47 and a snap to 150, s.x is 50; if the limit cuts d.x to 40, the frame is
    // not on the line and the line is left out.
    if (std::abs(d.x - s.x) < snapLineTolerance)
        result.verticalSnapLines = snapped.verticalGuides;
    if (std::abs(d.y - s.y) < snapLineTolerance)
        result.horizontalSnapLines = snapped.horizontalGuides;
    return result;
}

// The returned list is the mutable cache itself, which a later call may refill; step asks for it
// once and uses it only during that call.
const QList<qsizetype>& ComicMoveGestureSession::movingPositions(const ComicPage& page) const
{
    bool found = !m_positionIDs.isEmpty();
    for (qsizetype k = 0; found && k < m_positions.size(); ++k) {
        const qsizetype index = m_positions[k];
        // The bounds check comes first because the page may have become shorter since the
        // positions were found.
        found = index < page.elements.size() && page.elements.at(index).id == m_positionIDs[k];
    }
    if (!found) {
        m_positions.clear();
        m_positionIDs.clear();
        for (qsizetype index = 0; index < page.elements.size(); ++index) {
            const QUuid& id = page.elements.at(index).id;
            if (m_origins.contains(id)) {
                m_positions.append(index);
                m_positionIDs.append(id);
            }
        }
    }
    return m_positions;
}
