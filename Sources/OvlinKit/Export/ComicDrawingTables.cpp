/*
 * Translates an element's stroke, blend and picture settings into the pens, modes and rectangles
 * that Qt draws with. The functions keep no state and draw nothing themselves. Unset options fall
 * back to the plain case: a solid line, source-over blending, a filled frame without shift or
 * zoom.
 */
#include "ComicDrawingTables.h"

#include <algorithm>
#include <cmath>

namespace {

// In pen widths, as Qt counts it, and in effect only when the caller asks for a mitre join.
constexpr double outlineMiterLimit = 10;

struct StrokeDash {
    QList<qreal> lengths; // points; empty draws solid
    Qt::PenCapStyle cap = Qt::FlatCap;
};

StrokeDash strokeDash(std::optional<ComicStrokeStyle> style, double width)
{
    // These dashes grow with the stroke but have a floor: width 3 gives 6 on and 3 off, width 0.5
    // gives 2 and 1. The other patterns are fixed in points.
    const QList<qreal> brushed{std::max(2 * width, 2.0), std::max(width, 1.0)};
    switch (style.value_or(ComicStrokeStyle::clean)) {
    case ComicStrokeStyle::clean: return {};
    case ComicStrokeStyle::marker:
    case ComicStrokeStyle::brush: return {brushed, Qt::RoundCap};
    case ComicStrokeStyle::dryBrush:
    case ComicStrokeStyle::scratch:
    case ComicStrokeStyle::rough:
    case ComicStrokeStyle::pencil:
    case ComicStrokeStyle::ink: return {brushed, Qt::FlatCap};
    case ComicStrokeStyle::doubleLine: return {{18, 3, 2, 3}, Qt::FlatCap};
    case ComicStrokeStyle::dotted: return {{1, 5}, Qt::RoundCap};
    case ComicStrokeStyle::dashed: return {{10, 6}, Qt::FlatCap};
    }
    return {};
}

}

namespace ComicDrawingTables {

std::optional<QPen> outlinePen(const ComicElement& element, const QColor& color, Qt::PenJoinStyle join)
{
    const double width = element.strokeWidth;
    // Written as a negated comparison so that NaN is rejected too; the division by the width below
    // relies on this.
    if (!(width > 0) || !std::isfinite(width))
        return std::nullopt;
    const StrokeDash dash = strokeDash(element.strokeStyle, width);
    QPen pen(color, width, Qt::SolidLine, dash.cap, join);
    pen.setMiterLimit(outlineMiterLimit);
    if (!dash.lengths.isEmpty()) {
        // QPen counts dash lengths in pen widths.
        QList<qreal> pattern;
        // A dashed line of width 4 gets 10/4 = 2.5 and 6/4 = 1.5, which Qt multiplies back to 10
        // and 6 points.
        for (const qreal length : dash.lengths)
            pattern.append(length / width);
        pen.setDashPattern(pattern);
        pen.setDashOffset(0);
    }
    return pen;
}

QPainter::CompositionMode compositionMode(std::optional<ComicBlendMode> blendMode)
{
    switch (blendMode.value_or(ComicBlendMode::normal)) {
    case ComicBlendMode::normal: return QPainter::CompositionMode_SourceOver;
    case ComicBlendMode::multiply: return QPainter::CompositionMode_Multiply;
    case ComicBlendMode::screen: return QPainter::CompositionMode_Screen;
    case ComicBlendMode::overlay: return QPainter::CompositionMode_Overlay;
    case ComicBlendMode::darken: return QPainter::CompositionMode_Darken;
    case ComicBlendMode::lighten: return QPainter::CompositionMode_Lighten;
    }
    return QPainter::CompositionMode_SourceOver;
}

QSizeF pictureOffset(const ComicElement& element, QSizeF base)
{
    // An offset of 0.5 on a base 200 wide shifts by 50.
    return {finiteOr(element.imageOffsetX.value_or(0), 0) * base.width() / 2,
            finiteOr(element.imageOffsetY.value_or(0), 0) * base.height() / 2};
}

QRectF pictureRect(const ComicElement& element, const QRectF& frame, QSizeF pixels, OffsetBase offsetBase)
{
    if (!(pixels.width() > 0) || !(pixels.height() > 0))
        return {};
    // Never smaller than the fitted or filled size.
    const double zoom = std::max(finiteOr(element.imageScale.value_or(1), 1), 1.0);
    QRectF box = frame;
    double scale = 0;
    if (element.imageContentMode.value_or(ComicImageContentMode::fill) == ComicImageContentMode::fit) {
        // A 200 by 100 frame gets an inset of 4; from a shorter side of 300 the cap of 12 applies.
        const double inset = std::min(std::min(frame.width(), frame.height()) * 0.04, 12.0);
        box = frame.adjusted(inset, inset, -inset, -inset);
        scale = std::min(box.width() / pixels.width(), box.height() / pixels.height());
    } else {
        // The larger ratio covers the frame: a 100 by 100 picture in a 200 by 100 frame becomes
        // 200 by 200 and sticks out 50 above and below.
        scale = std::max(frame.width() / pixels.width(), frame.height() / pixels.height());
    }
    // A frame with a negative side would give a negative scale, which becomes 0 here and yields an
    // empty rectangle.
    const QSizeF size = pixels * (std::max(scale, 0.0) * zoom);
    const QRectF& offsetUnit = offsetBase == OffsetBase::placementBox ? box : frame;
    const QSizeF offset = pictureOffset(element, offsetUnit.size());
    return {box.center().x() - size.width() / 2 + offset.width(),
            box.center().y() - size.height() / 2 + offset.height(), size.width(), size.height()};
}

QRectF fittedRect(QSizeF picture, const QRectF& box)
{
    const double scale = std::min(box.width() / picture.width(), box.height() / picture.height());
    // A picture of 0 by 0 gives an infinite or undefined ratio and an empty box gives 0, so both
    // end here.
    if (!std::isfinite(scale) || scale <= 0)
        return {};
    const QSizeF size = picture * scale;
    return {box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
            size.height()};
}

}
