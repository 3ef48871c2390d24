#pragma once

#include <QList>

#include "Model/CanvasGeometry.h"

// Which parts of a page lie under a point. The element test is ComicElement::containsCanvasPoint,
// the page queries are ComicPage::elementIDs(at), nextElementID(at, after) and
// elementIDsMovingWithSelection; they all build on the outline test below.
namespace ComicHitTesting {

// Distance, in frame-normalised units, within which a point counts as lying on an outline's edge.
inline constexpr double edgeTolerance = 1e-6;

// Even-odd containment of a frame-normalised point in one closed outline (the last point joins
// the first). A point on an edge, within edgeTolerance, is inside; fewer than 3 points contain
// nothing.
bool outlineContains(const QList<CanvasPoint>& outline, CanvasPoint point);

}
