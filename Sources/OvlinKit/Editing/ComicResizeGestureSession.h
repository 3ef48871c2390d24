#pragma once

#include "Editing/ComicResizeEngine.h"
#include "Model/CanvasGeometry.h"
#include "Model/ComicElement.h"

// The rules behind dragging one of an element's resize handles, free of any view. The session
// keeps the frame the element had at the gesture's first change, and every later change is taken
// from that frame and the pointer's whole translation since the press, so nothing builds up. The
// dragged edges follow the pointer by the resize engine's rule: each stops at the page's edge and
// no closer than the minimum size to the opposite edge. The frame as a whole is then kept on the
// page and at least the minimum size in each direction (ComicResizeEngine::keptOnPage). The
// translation is applied to the unturned frame as measured on the page, also for a turned element.
class ComicResizeGestureSession {
public:
    // The smallest width and height a resize leaves, in points.
    static constexpr double minimumSize = 40;

    ComicResizeGestureSession(const CanvasRect& origin, ComicResizeEdges edges) : m_origin(origin), m_edges(edges) { }

    const CanvasRect& origin() const { return m_origin; }
    ComicResizeEdges edges() const { return m_edges; }

    // The frame for a pointer `translation` on a page of `pageSize`.
    CanvasRect frame(CanvasPoint translation, CanvasSize pageSize) const;
    // `element` with that frame; nothing else of it changes.
    ComicElement step(const ComicElement& element, CanvasPoint translation, CanvasSize pageSize) const;

private:
    CanvasRect m_origin;
    ComicResizeEdges m_edges;
};
