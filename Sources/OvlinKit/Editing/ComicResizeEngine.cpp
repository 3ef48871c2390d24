/*
 * Computes resized frames in two passes that a caller can chain: resized moves the dragged edges
 * axis by axis, and keptOnPage then corrects the whole frame, undragged edges included. Both apply
 * the page limit before the minimum size, which is why the minimum wins.
 */
#include "ComicResizeEngine.h"

#include <algorithm>
#include <cmath>

namespace ComicResizeEngine {

namespace {
struct Span {
    double low;
    double high;
};

// One axis of the resize: the near edge stops at the page start and at `minimumSize` from the
// old far edge; the far edge stops at the page end and at `minimumSize` from the new near edge.
Span resizedSpan(double origin, double size, bool dragsLow, bool dragsHigh, double translation,
                 double extent, double minimumSize)
{
    const double high = origin + size;
    // The minimum is applied last: for a frame from 100 to 300 and a minimum of 50, dragging the
    // near edge by 180 asks for 280 but stops at 250.
    const double newLow = dragsLow ? std::min(high - minimumSize, std::max(origin + translation, 0.0))
                                   : origin;
    // Measured from newLow, not origin, so that the two edges stay minimumSize apart even when
    // both are dragged.
    const double newHigh = dragsHigh
        ? std::max(std::min(high + translation, extent), newLow + minimumSize)
        : high;
    return {newLow, newHigh};
}
}

CanvasRect resized(const CanvasRect& frame, ComicResizeEdges edges, CanvasPoint translation,
                   CanvasSize pageSize, double minimumSize)
{
    if (!std::isfinite(translation.x) || !std::isfinite(translation.y)
        || !std::isfinite(pageSize.width) || !std::isfinite(pageSize.height)
        || !std::isfinite(minimumSize) || !(minimumSize > 0))
        return frame;

    const Span x = resizedSpan(frame.origin.x, frame.size.width, edges.contains(ComicResizeEdges::left),
                               edges.contains(ComicResizeEdges::right), translation.x,
                               pageSize.width, minimumSize);
    const Span y = resizedSpan(frame.origin.y, frame.size.height, edges.contains(ComicResizeEdges::top),
                               edges.contains(ComicResizeEdges::bottom), translation.y,
                               pageSize.height, minimumSize);
    return {x.low, y.low, x.high - x.low, y.high - y.low};
}

CanvasRect keptOnPage(const CanvasRect& frame, CanvasSize pageSize, double minimumSize)
{
    const double x = frame.minX() >= 0 ? frame.minX() : 0;
    const double y = frame.minY() >= 0 ? frame.minY() : 0;
    // The width runs from the corrected x to the old right edge, so a frame from -20 to 80 becomes
    // 0 to 80 and is cut to 80 wide, not shifted.
    const double width = std::min(frame.maxX(), pageSize.width) - x;
    const double height = std::min(frame.maxY(), pageSize.height) - y;
    return {x, y, width < minimumSize ? minimumSize : width, height < minimumSize ? minimumSize : height};
}

}
