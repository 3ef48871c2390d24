/*
 * Turns page, frame and surface sizes into the coordinates, sizes and paths a thumbnail is drawn
 * from, without painting anything itself. The scale found by fitting the page into its box is what
 * callers pass on to the frame, text size, tail and lettering functions. Patterns take no scale:
 * they work on a surface already measured in thumbnail points, and three of the four place their
 * marks through one stepping function that skips what lies outside the visible part. No state is
 * kept between calls.
 */
#include "TemplatePreviewGeometry.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace TemplatePreviewGeometry {

namespace {

constexpr double minimumTextSize = 7;

constexpr double dotDiameter = 2;
constexpr double dotStart = 4;
constexpr double dotSpacing = 8;
constexpr double dotOpacity = 0.2;

constexpr int rayCount = 28;
// A share of the surface's diagonal, not of a side: on a 30 x 40 surface the diagonal is 50, so
// rays begin 10 from the centre.
constexpr double rayInnerShare = 0.2;
constexpr double rayWidth = 1;
constexpr double rayOpacity = 0.22;

constexpr double hatchSpacing = 10;
constexpr double hatchWidth = 0.7;
constexpr double hatchOpacity = 0.13;

constexpr double paperStart = 3;
constexpr double paperSpacing = 7;
constexpr double paperRise = 0.6;
constexpr double paperWidth = 0.6;
constexpr double paperOpacity = 0.08;

constexpr double defaultLetteringDepth = 2;
constexpr double minimumOutlineOffset = 0.6;

// NaN and both infinities fail here as well as zero and negative values.
bool isPositiveFinite(double value)
{
    return std::isfinite(value) && value > 0;
}

QPainterPath halftonePath(const QSizeF& size, const QRectF& visible)
{
    QPainterPath path;
    for (const QPointF& centre : halftoneDotCentres(size, visible))
        path.addEllipse(centre, dotDiameter / 2, dotDiameter / 2);
    return path;
}

// Rays start away from the centre and run to the diagonal's length, past the surface; the
// panel's clip trims them.
QPainterPath speedLinesPath(const QSizeF& size)
{
    const QPointF centre(size.width() / 2, size.height() / 2);
    // The full diagonal is twice the distance from the centre to a corner, so a ray in any
    // direction ends outside the surface.
    const double reach = std::hypot(size.width(), size.height());
    QPainterPath path;
    for (int k = 0; k < rayCount; ++k) {
        const double angle = 2 * std::numbers::pi * k / rayCount;
        const QPointF direction(std::cos(angle), std::sin(angle));
        path.moveTo(centre + direction * (rayInnerShare * reach));
        path.lineTo(centre + direction * reach);
    }
    return path;
}

QPainterPath crosshatchPath(const QSizeF& size, const QRectF& visible)
{
    // The strokes run at 45 degrees, so the height is also their sideways reach. That is why
    // starts go back to -h, and why the visible range is widened by h on the left: a stroke
    // starting there still crosses into view. A 20 x 30 surface gets starts -30, -20, ... 20.
    const double h = size.height();
    QPainterPath path;
    // A line starting at x covers x ... x + h across the surface.
    for (const double x : steppedValues(-h, hatchSpacing, size.width(), visible.left() - h, visible.right())) {
        path.moveTo(x, 0);
        path.lineTo(x + h, h);
        path.moveTo(x, h);
        path.lineTo(x + h, 0);
    }
    return path;
}

QPainterPath paperPath(const QSizeF& size, const QRectF& visible)
{
    QPainterPath path;
    // Each line sinks by paperRise on its way right, so one starting just above the visible part
    // can end inside it. With the top at 10.5 the bound is 9.9, which keeps the line at y = 10.
    for (const double y : steppedValues(paperStart, paperSpacing, size.height(),
                                        visible.top() - paperRise, visible.bottom())) {
        path.moveTo(0, y);
        path.lineTo(size.width(), y + paperRise);
    }
    return path;
}

}

std::optional<PageFit> pageFit(const QSizeF& box, double pageWidth, double pageHeight)
{
    if (!isPositiveFinite(pageWidth) || !isPositiveFinite(pageHeight))
        return std::nullopt;
    // The tighter side decides: 612 x 792 in a 200 x 200 box gives 200 / 792, about 0.2525, so the
    // page is about 154.5 wide with about 22.7 free on either side.
    const double scale = std::min(box.width() / pageWidth, box.height() / pageHeight);
    if (!isPositiveFinite(scale))
        return std::nullopt;
    const QSizeF size(pageWidth * scale, pageHeight * scale);
    const QPointF origin((box.width() - size.width()) / 2, (box.height() - size.height()) / 2);
    return PageFit{scale, QRectF(origin, size)};
}

QRectF elementRect(const CanvasRect& frame, double scale)
{
    const QSizeF size(frame.size.width * scale, frame.size.height * scale);
    const QPointF centre((frame.origin.x + frame.size.width / 2) * scale,
                         (frame.origin.y + frame.size.height / 2) * scale);
    return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
}

std::optional<TextLook> textLook(ComicElementKind kind)
{
    switch (kind) {
    case ComicElementKind::balloon:
        return TextLook{11, 5, 0.5, std::nullopt};
    case ComicElementKind::caption:
        return TextLook{10, 4, 0.5, std::nullopt};
    case ComicElementKind::lettering:
        return TextLook{18, 0, 0.35, 2};
    case ComicElementKind::panel:
    case ComicElementKind::image:
    case ComicElementKind::sticker:
        break;
    }
    return std::nullopt;
}

double textSize(const std::optional<double>& fontSize, double defaultSize, double scale)
{
    const double size = fontSize.value_or(defaultSize) * scale;
    // The minimum applies after scaling: 18 at 0.25 is 4.5 and becomes 7. An infinite or NaN
    // product also gives 7.
    return std::isfinite(size) ? std::max(minimumTextSize, size) : minimumTextSize;
}

QPolygonF balloonTail(double scale)
{
    // The points depend on the scale alone, so the tail keeps its place and shape whatever the
    // balloon's size.
    return QPolygonF({QPointF(18, 23) * scale, QPointF(4, 34) * scale, QPointF(28, 27) * scale});
}

QList<LetteringLayer> letteringLayers(const ComicElement& element, double scale)
{
    const double d = scale * element.letteringDepth.value_or(defaultLetteringDepth);
    const double o = std::max(element.strokeWidth * scale, minimumOutlineOffset);
    return {
        {QPointF(d, d), true},
        {QPointF(-o, 0), true},
        {QPointF(0, -o), true},
        {QPointF(o, 0), true},
        {QPointF(0, o), true},
        {QPointF(0, 0), false},
    };
}

QList<double> steppedValues(double start, double step, double limit, double from, double to)
{
    QList<double> values;
    // A zero or negative step would never pass the limit and an infinite limit would never be met;
    // written as a negation, the test also refuses a NaN step.
    if (!(step > 0) || !std::isfinite(start) || !std::isfinite(limit))
        return values;
    // With start 4, step 8, limit 30 and the range 11 to 25, the first index is 1 and the values
    // are 12 and 20.
    const double last = std::min(limit, to);
    // The first index whose value reaches `from`; values before it would not show.
    double k = std::isfinite(from) && from > start ? std::ceil((from - start) / step) : 0;
    for (double value = start + k * step; value <= last; value = start + (++k) * step)
        values.append(value);
    return values;
}

QList<QPointF> halftoneDotCentres(const QSizeF& size, const QRectF& visible)
{
    // Widening the range by the radius keeps dots whose centre is hidden but whose edge shows.
    const double r = dotDiameter / 2;
    const QList<double> ys = steppedValues(dotStart, dotSpacing, size.height(), visible.top() - r, visible.bottom() + r);
    const QList<double> xs = steppedValues(dotStart, dotSpacing, size.width(), visible.left() - r, visible.right() + r);
    QList<QPointF> centres;
    centres.reserve(ys.size() * xs.size());
    for (const double y : ys)
        for (const double x : xs)
            centres.append(QPointF(x, y));
    return centres;
}

PatternStrokes patternStrokes(ComicFillPattern pattern, const QSizeF& size, const std::optional<QRectF>& visible)
{
    if (!isPositiveFinite(size.width()) || !isPositiveFinite(size.height()))
        return {};
    const QRectF shown = visible.value_or(QRectF(QPointF(), size));
    switch (pattern) {
    case ComicFillPattern::none:
        return {};
    case ComicFillPattern::halftone:
        return {halftonePath(size, shown), true, 0, dotOpacity};
    case ComicFillPattern::speedlines:
        return {speedLinesPath(size), false, rayWidth, rayOpacity};
    case ComicFillPattern::crosshatch:
        return {crosshatchPath(size, shown), false, hatchWidth, hatchOpacity};
    case ComicFillPattern::paper:
        return {paperPath(size, shown), false, paperWidth, paperOpacity};
    }
    return {};
}

}
