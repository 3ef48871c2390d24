/*
 * Merges the dragged frames into one bounding box, then limits the offset on each axis separately,
 * so an axis that is blocked leaves the other free. One offset is returned for the whole set, so
 * applying it keeps the distances between the frames.
 */
#include "ComicDragEngine.h"

#include <algorithm>
#include <cmath>

namespace ComicDragEngine {

namespace {
double limitedOffset(double delta, double boxMin, double boxMax, double extent)
{
    // A box from 20 to 50 on an extent of 100 may move by -20 to 50: a delta of 70 becomes 50.
    const double lowest = -boxMin;
    const double highest = extent - boxMax;
    // Written so that a comparison with a value that is not a number also freezes the axis.
    if (!(highest >= lowest))
        return 0;
    return std::min(std::max(delta, lowest), highest);
}
}

CanvasPoint constrainedDelta(CanvasPoint delta, const QList<CanvasRect>& movingFrames,
                             CanvasSize pageSize)
{
    if (movingFrames.isEmpty() || !std::isfinite(delta.x) || !std::isfinite(delta.y)
        || !std::isfinite(pageSize.width) || !std::isfinite(pageSize.height))
        return {0, 0};

    double minX = movingFrames.first().minX();
    double maxX = movingFrames.first().maxX();
    double minY = movingFrames.first().minY();
    double maxY = movingFrames.first().maxY();
    for (const auto& frame : movingFrames) {
        minX = std::min(minX, frame.minX());
        maxX = std::max(maxX, frame.maxX());
        minY = std::min(minY, frame.minY());
        maxY = std::max(maxY, frame.maxY());
    }
    return {limitedOffset(delta.x, minX, maxX, pageSize.width),
            limitedOffset(delta.y, minY, maxY, pageSize.height)};
}

}
