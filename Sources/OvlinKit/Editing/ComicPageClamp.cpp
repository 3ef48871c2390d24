/*
 * Limits a frame's origin to the page one axis at a time: with a width of 400 on a page 1000 wide,
 * x 700 becomes 600 and -20 becomes 0.
 */
#include "ComicPageClamp.h"

#include <algorithm>

namespace ComicPageClamp {

namespace {
double clampedOrigin(double origin, double size, double extent)
{
    return std::min(std::max(origin, 0.0), std::max(extent - size, 0.0));
}
}

CanvasRect clamped(const CanvasRect& frame, CanvasSize page)
{
    return {clampedOrigin(frame.origin.x, frame.size.width, page.width),
            clampedOrigin(frame.origin.y, frame.size.height, page.height),
            frame.size.width, frame.size.height};
}

}
