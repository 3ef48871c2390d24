#pragma once

#include <QList>
#include <QPainterPath>
#include <QRectF>

#include "Model/ComicElement.h"

// The outline of a vector balloon on the canvas: the body ellipse, the thought puffs along its
// bottom and the tails, as the export draws them (the shared balloon geometry). Every subpath
// winds the same way, so a tail base overlapping the body fills under the nonzero rule instead
// of cutting a hole. A pure value: the same inputs give the same path.
struct BalloonShape {
    QList<ComicBalloonTail> tails; // in drawing order; only the first 12 are drawn
    qint64 bubbleCount = 1;        // ellipses of a thought balloon, the body counted; 1 or less: none

    // The element's resolved tails (its tail list when set, even empty, else one tail from its
    // single-tail fields) and bubble count (1 when unset).
    static BalloonShape forElement(const ComicElement& element);

    // `rect` is the element's frame in its local coordinates.
    QPainterPath path(const QRectF& rect) const;
};
