#pragma once

#include <QList>
#include <QSet>
#include <QUuid>

#include "Model/CanvasGeometry.h"

struct ComicPage;

// Where a dragged frame lands, and the snap lines it landed on (for the canvas to draw).
struct ComicSnapResult {
    CanvasRect frame;               // snapped and kept on the page; always the size passed in
    QList<double> verticalGuides;   // x of the vertical line snapped to; empty or one value
    QList<double> horizontalGuides; // y of the horizontal line snapped to; empty or one value

    bool operator==(const ComicSnapResult&) const = default;
};

// Pulls one vertical edge (left, centre or right) of a proposed frame onto the nearest vertical
// snap line within a threshold, and independently one horizontal edge onto the nearest
// horizontal line, then keeps the frame on the page. Snap lines: the page's edges and centre
// lines, the edges and centre lines of the visible elements not excluded, and the page's guides.
namespace ComicSnapEngine {

ComicSnapResult snap(const CanvasRect& proposed, const ComicPage& page,
                     const QSet<QUuid>& excluding, double threshold, bool isEnabled);

// The frame moved onto the page (ComicPageClamp), size unchanged.
CanvasRect constrained(const CanvasRect& frame, const ComicPage& page);

}
