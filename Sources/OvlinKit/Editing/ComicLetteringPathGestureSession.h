#pragma once

#include <QList>
#include <QTransform>
#include <optional>

#include "Model/CanvasGeometry.h"
#include "Model/ComicElement.h"

// The rules behind dragging one point of the path that path-mode lettering follows, free of any
// view. Path points are in unit coordinates of the element's frame (0 the left or top edge, 1 the
// right or bottom edge). While fewer than two points are stored the editor shows, and the first
// drag stores, the four default points. The session keeps where the dragged point was at the
// gesture's first change; every change moves it from there by the pointer's whole translation
// since the press, so nothing builds up.
class ComicLetteringPathGestureSession {
public:
    // (0.08, 0.68), (0.34, 0.34), (0.66, 0.34), (0.92, 0.68).
    static QList<CanvasPoint> defaultPath();
    // The stored path when it has two points or more, else the default.
    static QList<CanvasPoint> editorPoints(const ComicElement& element);
    // From unit coordinates to the page: scaled into the frame, then turned with the element about
    // the frame's centre, so that the editor lies on the path the glyphs follow.
    static QTransform unitToPage(const ComicElement& element);

    // A drag of the editor point at `index`; nothing when the element shows no such point.
    static std::optional<ComicLetteringPathGestureSession> begin(const ComicElement& element, int index);

    int index() const { return m_index; }
    // Where the point was, in unit coordinates, when the drag began.
    CanvasPoint origin() const { return m_origin; }

    // The path to store: the element's editor points with the dragged one moved by `translation`
    // page points, that is the translation turned back into the element's frame and divided by
    // the frame's size, added to the origin and held to 0...1 on each axis. Nothing when the
    // frame has no width or no height, or the element no longer shows the point.
    std::optional<QList<CanvasPoint>> path(const ComicElement& element, CanvasPoint translation) const;

private:
    ComicLetteringPathGestureSession(int index, CanvasPoint origin) : m_index(index), m_origin(origin) { }

    int m_index = 0;
    CanvasPoint m_origin;
};
