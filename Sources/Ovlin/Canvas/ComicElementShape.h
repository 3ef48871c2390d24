#pragma once

#include <QPainterPath>
#include <QRectF>

#include "Model/ComicElement.h"

// The outline of a panel or image element on the canvas, by the same rule as the export's:
// its compound outline (contours of 3 points or more; empty when none has that many), else its
// freeform polygon (3 points or more), else its frame with rounded corners. The canvas rounds
// corners continuously: the rounding starts farther from the corner than a circular arc and its
// curvature eases in from the straight edges. A pure value: the same element and rectangle give
// the same path.
struct ComicElementShape {
    ComicElement element;

    // `rect` is the element's frame in its local coordinates.
    QPainterPath path(const QRectF& rect) const;
};
