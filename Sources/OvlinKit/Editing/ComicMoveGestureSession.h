#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QUuid>
#include <optional>

#include "Model/CanvasGeometry.h"
#include "Model/ComicPage.h"

// The page after one step of a move, and the snap lines to draw while the pointer is there.
struct ComicMoveStep {
    ComicPage page;
    QList<double> verticalSnapLines; // x positions; empty once the move has ended
    QList<double> horizontalSnapLines; // y positions; empty once the move has ended
};

// The rules behind dragging elements on a page, free of any view: which elements move with the
// dragged one, where they land for a pointer translation (snapped, kept together on the page)
// and, on release, which panel each moved balloon belongs to. Positions always come from the
// origins recorded when the move began plus the whole translation, so nothing builds up.
class ComicMoveGestureSession {
public:
    static constexpr double snapThreshold = 6;

    // Starts a move of `draggedID` on `page` with `selectedIDs` selected. The moving set is the
    // selection when it holds the dragged element, else the dragged element's group (or the
    // element alone), widened by the elements attached to moving panels; locked elements stay
    // behind, even when selected or grouped.
    ComicMoveGestureSession(const ComicPage& page, const QSet<QUuid>& selectedIDs, const QUuid& draggedID);

    const QUuid& draggedID() const { return m_draggedID; }
    // The selection the move acts on: the one given, or the dragged element's group when the
    // dragged element was not in it. Callers show it with the dragged element as primary.
    const QSet<QUuid>& selection() const { return m_selection; }
    bool replacesSelection() const { return m_replacesSelection; }
    // The frame origins of the elements that move, as they were when the move began.
    const QHash<QUuid, CanvasPoint>& origins() const { return m_origins; }

    // The page with the moving elements at their origins plus `translation`: the dragged frame
    // snapped (when `snaps`) to lines of the elements that stay, the page and its guides, then the
    // offset limited so that the moving set stays on the page. A snap line shows only on an axis
    // the limit left alone. With `ended`, each moved balloon is attached to the frontmost panel
    // under its centre (or to none) and no snap lines are given. Nothing when the dragged element
    // is no longer on the page or does not move (it is locked).
    std::optional<ComicMoveStep> step(
        const ComicPage& page, CanvasPoint translation, bool snaps, bool ended) const;

private:
    // Where the moving elements stand in `page`, in drawing order. From one frame to the next
    // they stand where they stood: the positions found last are checked (a comparison of ids
    // for each moving element) and searched again only when the page's order changed.
    const QList<qsizetype>& movingPositions(const ComicPage& page) const;

    QUuid m_draggedID;
    QSet<QUuid> m_selection;
    bool m_replacesSelection = false;
    QHash<QUuid, CanvasPoint> m_origins;
    mutable QList<qsizetype> m_positions;
    mutable QList<QUuid> m_positionIDs;
};
