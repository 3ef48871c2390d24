#pragma once

#include <QHashFunctions>
#include <QUuid>
#include <cmath>
#include <functional>

#include "EnumTable.h"

// A stored number, or `fallback` when it is NaN or infinite: what drawing and editing use in
// place of a value no page could hold.
inline double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// Page geometry in points (1/72 inch): origin at the page's top-left corner, y grows downward.
// Sizes are never normalised: a negative width stays negative.
struct CanvasPoint {
    double x = 0;
    double y = 0;

    bool operator==(const CanvasPoint&) const = default;
};

struct CanvasSize {
    double width = 0;
    double height = 0;

    bool operator==(const CanvasSize&) const = default;
};

struct CanvasRect {
    CanvasPoint origin;
    CanvasSize size;

    CanvasRect() = default;
    CanvasRect(CanvasPoint origin, CanvasSize size) : origin(origin), size(size) { }
    CanvasRect(double x, double y, double width, double height)
        : origin{x, y}, size{width, height} { }

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    CanvasPoint center() const { return {origin.x + size.width * 0.5, origin.y + size.height * 0.5}; }

    // Inclusive on all four edges; a NaN coordinate is never contained.
    bool contains(CanvasPoint p) const;
    // Whether the two closed rectangles share at least one point (touching counts).
    bool intersects(const CanvasRect& other) const;
    // Containment after the rectangle is turned by `degrees` (clockwise on the page) about its centre.
    bool contains(CanvasPoint p, double degrees) const;

    bool operator==(const CanvasRect&) const = default;
};

// Hashes agree with equality: 0.0 and -0.0 hash alike.
size_t qHash(const CanvasPoint& p, size_t seed = 0) noexcept;
size_t qHash(const CanvasSize& s, size_t seed = 0) noexcept;
size_t qHash(const CanvasRect& r, size_t seed = 0) noexcept;

template <>
struct std::hash<CanvasPoint> {
    size_t operator()(const CanvasPoint& p) const noexcept { return qHash(p); }
};
template <>
struct std::hash<CanvasSize> {
    size_t operator()(const CanvasSize& s) const noexcept { return qHash(s); }
};
template <>
struct std::hash<CanvasRect> {
    size_t operator()(const CanvasRect& r) const noexcept { return qHash(r); }
};

enum class ComicGuideAxis { vertical, horizontal };

template <>
struct EnumTraits<ComicGuideAxis> {
    static constexpr bool translated = false;
    static constexpr std::array<EnumRow<ComicGuideAxis>, 2> rows = {{
        {ComicGuideAxis::vertical, "vertical"},
        {ComicGuideAxis::horizontal, "horizontal"},
    }};
};

// A ruler guide: an x position (vertical) or a y position (horizontal) in page points.
struct ComicGuide {
    QUuid id;
    ComicGuideAxis axis = ComicGuideAxis::vertical;
    double position = 0;

    bool operator==(const ComicGuide&) const = default;
};
