#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

#include "Export/ComicShapeGeometry.h"
#include "Model/ComicEnums.h"

class QPainter;

// The geometry of an element's fill pattern over a rectangle, from the shared pattern code:
// halftone dots, speed-line rays (reaching past the rectangle; the element's clip trims them),
// crosshatch diagonals or paper fibres; empty for `none`.
struct ComicPatternShape {
    ComicFillPattern pattern = ComicFillPattern::none;

    QPainterPath path(const QRectF& rect) const;
};

// The pattern painted over an element's content in a colour, at the canvas's own opacity and line
// width for each pattern (the colour's alpha replaced):
//   halftone filled at 0.2; speed lines 0.22 at 1.4 points; crosshatch 0.14 at 1 point;
//   paper 0.09 at 0.8 points. `none` paints nothing.
// The caller clips it to the element's outline.
struct ComicPatternOverlay {
    ComicFillPattern pattern = ComicFillPattern::none;
    QColor color;

    // What paint() draws over `rect`: the path, filled or stroked, its opacity and line width.
    ComicShapeGeometry::PatternStrokes strokes(const QRectF& rect) const;
    void paint(QPainter& painter, const QRectF& rect) const;
};
