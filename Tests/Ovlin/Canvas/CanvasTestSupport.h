#pragma once

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <cmath>
#include <functional>

#include "Model/ComicElement.h"

// Small helpers for the canvas drawing tests.
namespace CanvasTestSupport {

// An element of `kind` with a fresh id on `frame`, opaque, unturned and attached to nothing.
inline ComicElement makeElement(ComicElementKind kind, CanvasRect frame)
{
    ComicElement made = ComicElement::make(kind, frame.center());
    made.id = QUuid::createUuid();
    made.frame = frame;
    made.opacity = 1;
    made.rotationDegrees = 0;
    made.attachedPanelID.reset();
    made.clipsToPanel.reset();
    return made;
}

// The number of subpaths (moves) of a path.
inline int subpathCount(const QPainterPath& path)
{
    int count = 0;
    for (int i = 0; i < path.elementCount(); ++i)
        count += path.elementAt(i).isMoveTo() ? 1 : 0;
    return count;
}

// Whether a path passes through `point` at one of its vertices (not a control point).
inline bool hasVertex(const QPainterPath& path, QPointF point, double tolerance = 1e-9)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const bool control = e.type == QPainterPath::CurveToElement
            || (e.type == QPainterPath::CurveToDataElement && i + 1 < path.elementCount()
                && path.elementAt(i + 1).type == QPainterPath::CurveToDataElement);
        if (!control && std::abs(e.x - point.x()) <= tolerance && std::abs(e.y - point.y()) <= tolerance)
            return true;
    }
    return false;
}

// A white image of `width` x `height` pixels drawn on by `draw` at `scale` pixels per point.
inline QImage render(int width, int height, double scale, const std::function<void(QPainter&)>& draw)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(scale, scale);
    draw(painter);
    return image;
}

}
