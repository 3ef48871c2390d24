#include "ComicPDFRenderer.h"

#include "Export/ComicShapeGeometry.h"

void ComicPDFRenderer::drawPattern(ComicFillPattern pattern, const QPainterPath& clipPath,
                                   const QRectF& rect, const QColor& color, QPainter& painter)
{
    // Dots at 0.2, lines at 0.18 and paper fibres at 0.09 of the colour's opacity.
    ComicShapeGeometry::drawPattern(painter, pattern, clipPath, rect, color);
}
