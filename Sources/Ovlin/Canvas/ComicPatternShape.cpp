/*
 * Hands the shared pattern geometry the canvas's own opacities and line widths, the same set for
 * the bare path, the strokes and the painting, so that the three agree.
 */
#include "ComicPatternShape.h"

#include <QPainter>


namespace {

// The canvas draws speed lines a little darker and crosshatch lighter than a printed page.
ComicShapeGeometry::PatternOpacities canvasOpacities()
{
    ComicShapeGeometry::PatternOpacities opacities;
    opacities.dots = 0.2;
    opacities.lines = 0.22;
    opacities.crosshatch = 0.14;
    opacities.paper = 0.09;
    return opacities;
}

// In the order speed lines, crosshatch, paper; halftone needs no width because its dots are
// filled.
constexpr ComicShapeGeometry::PatternLineWidths canvasLineWidths{1.4, 1.0, 0.8};

}

QPainterPath ComicPatternShape::path(const QRectF& rect) const
{
    return ComicShapeGeometry::patternStrokes(pattern, rect, rect, canvasOpacities(), canvasLineWidths).path;
}

ComicShapeGeometry::PatternStrokes ComicPatternOverlay::strokes(const QRectF& rect) const
{
    return ComicShapeGeometry::patternStrokes(pattern, rect, rect, canvasOpacities(), canvasLineWidths);
}

void ComicPatternOverlay::paint(QPainter& painter, const QRectF& rect) const
{
    QPainterPath area;
    area.addRect(rect);
    ComicShapeGeometry::drawPattern(painter, pattern, area, rect, color, canvasOpacities(), canvasLineWidths);
}
