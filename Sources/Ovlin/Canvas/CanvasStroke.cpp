/*
 * Strokes a path with a pen built for the call; the negated width test also turns away NaN.
 */
#include "CanvasStroke.h"

#include <QPainter>
#include <QPen>

void strokeCanvasPath(QPainter& painter, const QPainterPath& path, const QColor& color, double width)
{
    if (!(width > 0) || path.isEmpty())
        return;
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
    pen.setMiterLimit(10);
    painter.strokePath(path, pen);
}
