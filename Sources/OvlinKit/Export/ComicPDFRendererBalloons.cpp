#include "ComicPDFRenderer.h"

#include "Export/ComicShapeGeometry.h"

QPainterPath ComicPDFRenderer::balloonPath(const QRectF& rect, const ComicElement& element)
{
    // The renderer draws with the shared geometry's own metrics: a body 2 points inside the
    // rectangle, tails reserving 8 to 48 % of the height, at most 12 bubbles and 12 tails.
    const ComicShapeGeometry::BalloonShape shape = ComicShapeGeometry::balloonShape(
        rect, element.effectiveBalloonTails(), element.balloonBubbleCount);
    return ComicShapeGeometry::balloonPath(shape);
}
