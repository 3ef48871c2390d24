#include "BalloonShape.h"

#include "Export/ComicShapeGeometry.h"

BalloonShape BalloonShape::forElement(const ComicElement& element)
{
    return {element.effectiveBalloonTails(), element.balloonBubbleCount.value_or(1)};
}

QPainterPath BalloonShape::path(const QRectF& rect) const
{
    // The canvas's balloon has the export's proportions, so the shared metrics' defaults hold.
    return ComicShapeGeometry::balloonPath(ComicShapeGeometry::balloonShape(rect, tails, bubbleCount));
}
