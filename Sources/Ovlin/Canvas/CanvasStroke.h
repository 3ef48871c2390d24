#pragma once

#include <QColor>
#include <QPainterPath>

class QPainter;

// Strokes `path` the way the canvas strokes outlines and hairlines: butt ends, mitred joins up to
// a miter 10 line widths long (bevelled beyond), no dash. A width of 0 or less (or not a number)
// strokes nothing: Qt would draw a one-pixel cosmetic line instead.
void strokeCanvasPath(QPainter& painter, const QPainterPath& path, const QColor& color, double width);
