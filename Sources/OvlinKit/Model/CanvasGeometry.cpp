/*
 * Point, overlap and hash functions for page geometry. The rotated test turns the point back
 * instead of the rectangle, so it compares against the same upright frame as the plain one.
 */
#include "CanvasGeometry.h"

#include <cmath>
#include <numbers>

bool CanvasRect::contains(CanvasPoint p) const
{
    // With a negative width or height no point passes both comparisons.
    return p.x >= minX() && minX() + size.width >= p.x
        && p.y >= minY() && minY() + size.height >= p.y;
}

bool CanvasRect::intersects(const CanvasRect& a) const
{
    const CanvasRect& b = *this;
    return a.minX() <= b.minX() + b.size.width && b.minX() <= a.minX() + a.size.width
        && a.minY() <= b.minY() + b.size.height && b.minY() <= a.minY() + a.size.height;
}

bool CanvasRect::contains(CanvasPoint p, double degrees) const
{
    if (!std::isfinite(degrees))
        return false;
    // Whole turns such as 720 skip the trigonometry, whose rounding could push an edge point
    // outside.
    if (std::fmod(degrees, 360.0) == 0.0)
        return contains(p);

    // Turn the point back by the rectangle's rotation and test it against the unrotated frame.
    const double alpha = degrees * (-std::numbers::pi) / 180.0;
    const double s = std::sin(alpha);
    const double c = std::cos(alpha);
    const double cx = minX() + size.width * 0.5;
    const double cy = minY() + size.height * 0.5;
    const double dx = p.x - cx;
    const double dy = p.y - cy;
    const double u = cx + c * dx - s * dy;
    // A NaN coordinate slips past both comparisons here, but makes v NaN too, which the last line
    // rejects.
    if (u < minX() || u > minX() + size.width)
        return false;
    const double v = cy + s * dx + c * dy;
    return minY() <= v && v <= minY() + size.height;
}

namespace {
// Adding 0.0 turns -0.0 into +0.0, so equal values hash alike.
size_t hashDouble(double value, size_t seed) { return ::qHash(value + 0.0, seed); }
}

size_t qHash(const CanvasPoint& p, size_t seed) noexcept
{
    // The hash of x seeds that of y, so the order of coordinates matters.
    return hashDouble(p.y, hashDouble(p.x, seed));
}

size_t qHash(const CanvasSize& s, size_t seed) noexcept
{
    return hashDouble(s.height, hashDouble(s.width, seed));
}

size_t qHash(const CanvasRect& r, size_t seed) noexcept
{
    return qHash(r.size, qHash(r.origin, seed));
}
