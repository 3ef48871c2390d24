#include "ComicShapeGeometry.h"

#include "Export/ComicPictureScaling.h"

#include <QHash>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <numeric>

namespace ComicShapeGeometry {

namespace {

// Not a number counts as `fallback`; the rest is clamped.
double clampedOr(double value, double lower, double upper, double fallback)
{
    return std::isnan(value) ? fallback : std::clamp(value, lower, upper);
}

// Tail lengths and bends beyond any the project format stores (0...1 and -1...1) are held at a
// hundred times that, so that no input drives a control point towards infinity.
constexpr double tailValueLimit = 100;

double finiteTailValue(double value)
{
    return clampedOr(value, -tailValueLimit, tailValueLimit, 0);
}

double tailReserve(const QList<ComicBalloonTail>& tails, const BalloonMetrics& metrics)
{
    if (tails.isEmpty())
        return 0;
    double longest = -std::numeric_limits<double>::infinity();
    for (const ComicBalloonTail& tail : tails)
        longest = std::max(longest, finiteTailValue(tail.length));
    return std::clamp(longest, metrics.minimumReserve, metrics.maximumReserve);
}

QList<QRectF> bubbleSquares(const QRectF& body, qint64 count, const BalloonMetrics& metrics)
{
    QList<QRectF> squares;
    const qint64 k = std::min<qint64>(count, metrics.maximumBubbles);
    for (qint64 i = 1; i < k; ++i) {
        const double t = double(i) / double(k - 1);
        const double d = std::max((0.18 - 0.08 * t) * body.height(), metrics.minimumBubbleDiameter);
        const double x = body.left() + body.width() * (0.12 + 0.76 * t) - d / 2;
        const double y = body.bottom() - (0.42 + 0.12 * std::sin(t * std::numbers::pi)) * d;
        squares.append(QRectF(x, y, d, d));
    }
    return squares;
}

BalloonTailShape tailShape(const QRectF& rect, const QRectF& body, const ComicBalloonTail& tail,
                           const BalloonMetrics& metrics)
{
    const double anchor = clampedOr(tail.anchor, 0.12, 0.88, 0.12);
    const double width = clampedOr(tail.width, 0.08, 0.6, 0.08);
    const double length = finiteTailValue(tail.length);
    const double bend = finiteTailValue(tail.bend);

    const double baseX = body.left() + body.width() * anchor;
    const double halfBase = body.width() * width * 0.25;
    const double tipAnchor = tail.isReversed ? 1 - anchor : anchor;
    // The tail leans away from the nearer side.
    const double signedLength = tipAnchor < 0.5 ? -length : length;
    double tipX = rect.left() + rect.width() * (tipAnchor + 0.65 * signedLength + 0.15 * bend);
    if (tipX <= rect.left() + metrics.bodyInset)
        tipX = rect.left() + metrics.bodyInset;
    if (tipX > rect.right() - metrics.bodyInset)
        tipX = rect.right() - metrics.bodyInset;
    const QPointF tip(tipX, rect.bottom() - metrics.bodyInset);
    const QPointF control((baseX + tipX) / 2 + bend * rect.width() * 0.2,
                          body.bottom() + 0.12 * rect.height());
    return {QPointF(baseX - halfBase, body.bottom() - 5), control, tip,
            QPointF(baseX + halfBase, body.bottom() - 7)};
}

// Twice the signed area of a polygon; its sign is the direction of travel.
double signedArea(const QPolygonF& polygon)
{
    double area = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF& a = polygon.at(i);
        const QPointF& b = polygon.at((i + 1) % polygon.size());
        area += a.x() * b.y() - b.x() * a.y();
    }
    return area;
}

// The direction in which QPainterPath::addEllipse travels.
double ellipseDirection()
{
    static const double direction = [] {
        QPainterPath ellipse;
        ellipse.addEllipse(QRectF(0, 0, 10, 10));
        return signedArea(ellipse.toFillPolygon()) >= 0 ? 1.0 : -1.0;
    }();
    return direction;
}

QPainterPath tailPath(const BalloonTailShape& tail)
{
    QPainterPath path;
    path.moveTo(tail.baseStart);
    path.quadTo(tail.control, tail.tip);
    path.lineTo(tail.baseEnd);
    path.closeSubpath();
    const double area = signedArea(path.toFillPolygon());
    if (area != 0 && (area > 0 ? 1.0 : -1.0) != ellipseDirection())
        return path.toReversed();
    return path;
}

bool isFinite(const QRectF& rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height());
}

// A thousand times the dots of the largest page the format allows: work stays bounded however
// large a rectangle comes in.
constexpr qsizetype maximumPatternMarks = 1'000'000;

QPainterPath halftonePath(const QList<QPointF>& centres)
{
    QPainterPath path;
    for (const QPointF& centre : centres)
        path.addEllipse(centre, 1.7, 1.7);
    return path;
}

QPainterPath raysPath(const QList<QLineF>& rays)
{
    QPainterPath path;
    for (const QLineF& ray : rays) {
        path.moveTo(ray.p1());
        path.lineTo(ray.p2());
    }
    return path;
}

QPainterPath crosshatchPath(const QRectF& q, const QRectF& visible)
{
    QPainterPath path;
    // Lines of one family lie at x - y = const (or x + y = const): only those crossing the
    // visible area are added, at their true positions.
    qsizetype added = 0;
    for (double d = -q.height(); d <= q.width() && added < maximumPatternMarks; d += 14) {
        const QLineF falling(q.left() + d, q.top(), q.left() + d + q.height(), q.bottom());
        const QLineF rising(q.left() + d, q.bottom(), q.left() + d + q.height(), q.top());
        for (const QLineF& line : {falling, rising}) {
            const QRectF extent = QRectF(line.p1(), line.p2()).normalized();
            if (extent.right() < visible.left() || extent.left() > visible.right())
                continue;
            path.moveTo(line.p1());
            path.lineTo(line.p2());
            ++added;
        }
    }
    return path;
}

QPainterPath paperPath(const QRectF& q, const QRectF& visible)
{
    QPainterPath path;
    const double first = q.top() + 3;
    // Curves above the visible area are skipped, keeping the 9-point rhythm from the top.
    const double skip = std::max(0.0, std::floor((visible.top() - 2 - first) / 9));
    qsizetype added = 0;
    for (double y = first + skip * 9; y <= q.bottom() && y <= visible.bottom() + 2
         && added < maximumPatternMarks; y += 9, ++added) {
        path.moveTo(q.left(), y);
        path.quadTo(q.center().x(), y - 1, q.right(), y + 1);
    }
    return path;
}

}

namespace {

// The elements [start, end) of a path: one contour, from its move to the next one.
struct ContourRange {
    int start = 0;
    int end = 0;
};

QList<ContourRange> contourRanges(const QPainterPath& path)
{
    QList<ContourRange> ranges;
    const int count = path.elementCount();
    for (int start = 0; start < count;) {
        int end = start + 1;
        while (end < count && path.elementAt(end).type != QPainterPath::MoveToElement)
            ++end;
        ranges.append({start, end});
        start = end;
    }
    return ranges;
}

QRectF controlPointBounds(const QPainterPath& path, ContourRange range)
{
    QPointF low = path.elementAt(range.start);
    QPointF high = low;
    for (int i = range.start + 1; i < range.end; ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        low = {std::min(low.x(), element.x), std::min(low.y(), element.y)};
        high = {std::max(high.x(), element.x), std::max(high.y(), element.y)};
    }
    return {low, high};
}

// Copies one contour of `from` onto the end of `to`.
void appendContour(QPainterPath& to, const QPainterPath& from, ContourRange range)
{
    for (int i = range.start; i < range.end; ++i) {
        const QPainterPath::Element element = from.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            to.moveTo(element);
            break;
        case QPainterPath::LineToElement:
            to.lineTo(element);
            break;
        case QPainterPath::CurveToElement:
            if (i + 2 < range.end) {
                to.cubicTo(element, from.elementAt(i + 1), from.elementAt(i + 2));
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
}

}

QList<QPainterPath> contoursOf(const QPainterPath& path)
{
    QList<QPainterPath> contours;
    for (const ContourRange& range : contourRanges(path)) {
        if (range.end - range.start < 2)
            continue; // a move alone draws nothing
        QPainterPath contour;
        appendContour(contour, path, range);
        contours.append(contour);
    }
    return contours;
}

QList<QPainterPath> overlappingParts(const QPainterPath& path)
{
    const QList<ContourRange> contours = contourRanges(path);
    if (contours.size() <= 1)
        return {path};
    QList<QRectF> bounds;
    bounds.reserve(contours.size());
    for (const ContourRange& range : contours)
        bounds.append(controlPointBounds(path, range));

    // Contours whose bounds overlap, directly or through others, join: a sweep from left to right
    // compares each contour only with those whose bounds still reach its left edge.
    QList<int> parent(contours.size());
    std::iota(parent.begin(), parent.end(), 0);
    const auto root = [&parent](int i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    QList<int> byLeft(contours.size());
    std::iota(byLeft.begin(), byLeft.end(), 0);
    std::sort(byLeft.begin(), byLeft.end(), [&bounds](int a, int b) { return bounds[a].left() < bounds[b].left(); });
    QList<int> reaching;
    for (const int i : std::as_const(byLeft)) {
        reaching.removeIf([&](int j) { return bounds[j].right() < bounds[i].left(); });
        for (const int j : std::as_const(reaching)) {
            if (bounds[j].intersects(bounds[i]))
                parent[root(j)] = root(i);
        }
        reaching.append(i);
    }

    // One path a part, in the order of each part's first contour, its contours in path order.
    QHash<int, qsizetype> partOfRoot;
    QList<QPainterPath> parts;
    for (qsizetype i = 0; i < contours.size(); ++i) {
        auto found = partOfRoot.constFind(root(int(i)));
        if (found == partOfRoot.cend()) {
            found = partOfRoot.insert(root(int(i)), parts.size());
            parts.append(QPainterPath());
            parts.last().setFillRule(path.fillRule());
        }
        appendContour(parts[*found], path, contours[i]);
    }
    return parts;
}

BalloonShape balloonShape(const QRectF& rect, const QList<ComicBalloonTail>& tails,
                          std::optional<qint64> bubbleCount, const BalloonMetrics& metrics)
{
    BalloonShape shape;
    const double reserve = tailReserve(tails, metrics);
    const double inset = metrics.bodyInset;
    shape.body = QRectF(rect.left() + inset, rect.top() + inset, rect.width() - 2 * inset,
                        std::max((1 - reserve) * rect.height() - 2 * inset, 1.0));
    if (bubbleCount && *bubbleCount >= 2)
        shape.bubbles = bubbleSquares(shape.body, *bubbleCount, metrics);
    const qsizetype drawn = std::min<qsizetype>(tails.size(), metrics.maximumTails);
    for (qsizetype i = 0; i < drawn; ++i)
        shape.tails.append(tailShape(rect, shape.body, tails.at(i), metrics));
    return shape;
}

QPainterPath balloonPath(const BalloonShape& shape)
{
    QPainterPath path;
    path.addEllipse(shape.body);
    for (const QRectF& bubble : shape.bubbles)
        path.addEllipse(bubble);
    for (const BalloonTailShape& tail : shape.tails)
        path.addPath(tailPath(tail));
    path.setFillRule(Qt::WindingFill);
    return path;
}

QList<QPointF> halftoneDotCentres(const QRectF& q, const QRectF& visible)
{
    QList<QPointF> centres;
    if (!isFinite(q) || !isFinite(visible))
        return centres;
    constexpr double step = 11;
    constexpr double radius = 1.7;
    const double firstY = q.top() + 4;
    const double lastY = std::min(q.bottom(), visible.bottom() + radius);
    const double skipRows = std::max(0.0, std::ceil((visible.top() - radius - firstY) / step));
    for (double j = skipRows; firstY + step * j <= lastY; ++j) {
        const double y = firstY + step * j;
        const double firstX = q.left() + 4 + (std::fmod(j, 2) == 1 ? 5.5 : 0);
        const double lastX = std::min(q.right(), visible.right() + radius);
        const double skipColumns = std::max(0.0, std::ceil((visible.left() - radius - firstX) / step));
        for (double i = skipColumns; firstX + step * i <= lastX; ++i) {
            if (centres.size() >= maximumPatternMarks)
                return centres;
            centres.append(QPointF(firstX + step * i, y));
        }
    }
    return centres;
}

QList<QLineF> speedLineRays(const QRectF& q)
{
    QList<QLineF> rays;
    if (!isFinite(q))
        return rays;
    const QPointF centre = q.center();
    const double diagonal = std::hypot(q.width(), q.height());
    for (int i = 0; i < 38; ++i) {
        const double angle = double(i) / 38 * 2 * std::numbers::pi;
        const double inner = i % 3 == 0 ? 0.13 : 0.25;
        const QPointF direction(std::cos(angle), std::sin(angle));
        rays.append(QLineF(centre + inner * diagonal * direction, centre + diagonal * direction));
    }
    return rays;
}

PatternStrokes patternStrokes(ComicFillPattern pattern, const QRectF& rect, const QRectF& visible,
                              const PatternOpacities& opacities, const PatternLineWidths& widths)
{
    PatternStrokes strokes;
    if (pattern == ComicFillPattern::none || !isFinite(rect) || !isFinite(visible) || visible.isEmpty())
        return strokes;
    switch (pattern) {
    case ComicFillPattern::none:
        break;
    case ComicFillPattern::halftone:
        strokes.path = halftonePath(halftoneDotCentres(rect, visible));
        strokes.filled = true;
        strokes.opacity = opacities.dots;
        break;
    case ComicFillPattern::speedlines:
        strokes.path = raysPath(speedLineRays(rect));
        strokes.lineWidth = widths.speedLines;
        strokes.opacity = opacities.lines;
        break;
    case ComicFillPattern::crosshatch:
        strokes.path = crosshatchPath(rect, visible);
        strokes.lineWidth = widths.crosshatch;
        strokes.opacity = opacities.crosshatch.value_or(opacities.lines);
        break;
    case ComicFillPattern::paper:
        strokes.path = paperPath(rect, visible);
        strokes.lineWidth = widths.paper;
        strokes.opacity = opacities.paper;
        break;
    }
    return strokes;
}

namespace {

// Strokes every subpath of `path` as one shape, so that where lines cross the translucent colour
// is laid once, as a PDF stroke lays it. Qt's raster engine draws a path made only of separate
// straight lines one line at a time, which would lay it twice on every crossing: there the
// stroke's outline is filled instead, once, with the nonzero rule.
void strokeAsOnePath(QPainter& painter, const QPainterPath& path, const QPen& pen)
{
    if (!ComicPictureScaling::drawsIntoPixels(painter)) {
        painter.strokePath(path, pen);
        return;
    }
    QPainterPathStroker stroker(pen);
    QPainterPath outline = stroker.createStroke(path);
    outline.setFillRule(Qt::WindingFill);
    painter.fillPath(outline, pen.brush());
}

}

void drawPattern(QPainter& painter, ComicFillPattern pattern, const QPainterPath& clipPath,
                 const QRectF& rect, const QColor& color, const PatternOpacities& opacities,
                 const PatternLineWidths& widths)
{
    if (pattern == ComicFillPattern::none)
        return;
    QPainterPath clip = clipPath;
    clip.setFillRule(Qt::OddEvenFill);
    QRectF visible = clip.boundingRect();
    if (painter.hasClipping())
        visible &= painter.clipBoundingRect();
    const PatternStrokes strokes = patternStrokes(pattern, rect, visible, opacities, widths);
    if (strokes.path.isEmpty() || (!strokes.filled && !(strokes.lineWidth > 0)))
        return;
    QColor tinted = color;
    tinted.setAlphaF(float(strokes.opacity));
    painter.save();
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (strokes.filled) {
        painter.fillPath(strokes.path, tinted);
    } else {
        // The stroke as the page's drawing model has it: butt ends, mitred joins up to a miter
        // 10 line widths long, bevelled beyond (Qt's SVG miter join).
        QPen pen(tinted, strokes.lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
        pen.setMiterLimit(10);
        strokeAsOnePath(painter, strokes.path, pen);
    }
    painter.restore();
}

QList<QPointF> defaultLetteringArc(const QRectF& rect, double warp, int count)
{
    QList<QPointF> points;
    if (count < 2)
        return points;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / (count - 1);
        const double u = 2 * t - 1;
        points.append(QPointF(rect.left() + rect.width() * (0.08 + 0.84 * t),
                              rect.top() + rect.height() * (0.64 - 0.32 * warp * (1 - u * u))));
    }
    return points;
}

QList<double> glyphFractions(const QList<double>& widths)
{
    QList<double> fractions;
    double total = 0;
    for (double width : widths)
        total += std::max(width, 1.0);
    total = std::max(total, 1.0);
    double before = 0;
    for (double width : widths) {
        const double counted = std::max(width, 1.0);
        fractions.append(0.06 + 0.88 * (before + counted / 2) / total);
        before += counted;
    }
    return fractions;
}

PathSampler::PathSampler(QList<QPointF> points) : m_points(std::move(points))
{
    double start = 0;
    for (qsizetype k = 0; k + 1 < m_points.size(); ++k) {
        const double length = std::hypot(m_points.at(k + 1).x() - m_points.at(k).x(),
                                          m_points.at(k + 1).y() - m_points.at(k).y());
        // A segment of (nearly) no length still takes a thousandth of a point of the walk.
        start += length > 0.001 ? length : 0.001;
        m_ends.append(start);
        m_total += length;
    }
}

std::pair<QPointF, double> PathSampler::sample(double fraction) const
{
    if (m_points.isEmpty())
        return {QPointF(0, 0), 0};
    if (m_points.size() == 1)
        return {m_points.first(), 0};
    const double f = std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
    double target = m_total * f;
    if (!std::isfinite(target))
        target = 0;
    // The first segment whose end reaches the target, else the last.
    const auto reached = std::lower_bound(m_ends.cbegin(), m_ends.cend(), target);
    const qsizetype k = std::min<qsizetype>(reached - m_ends.cbegin(), m_ends.size() - 1);
    const QPointF& a = m_points.at(k);
    const QPointF& b = m_points.at(k + 1);
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    const double effective = length > 0.001 ? length : 0.001;
    const double start = m_ends.at(k) - effective;
    const double u = std::clamp((target - start) / effective, 0.0, 1.0);
    const QPointF point = std::isnan(u) ? a : a + u * (b - a);
    return {point, std::atan2(b.y() - a.y(), b.x() - a.x())};
}

std::pair<QPointF, double> samplePath(const QList<QPointF>& points, double fraction)
{
    return PathSampler(points).sample(fraction);
}

// ---- Element outlines ----

namespace {

QPointF pointIn(const QRectF& rect, const CanvasPoint& point)
{
    return {rect.left() + point.x * rect.width(), rect.top() + point.y * rect.height()};
}

void addClosedPolygon(QPainterPath& path, const QRectF& rect, const QList<CanvasPoint>& points)
{
    path.moveTo(pointIn(rect, points.first()));
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(pointIn(rect, points.at(i)));
    path.closeSubpath();
}

}

namespace {

// The continuous corner, measured in multiples of its radius: the rounding starts this far from
// the corner (a circular arc starts at 1)...
constexpr double continuousExtent = 1.528665;
// ...its first control point lies here on the straight edge, and the two halves of the corner
// meet on its diagonal as deep as an arc's middle (1 - 1/sqrt 2 along each edge).
constexpr double continuousControl = 1.05;
constexpr double continuousDepth = 1 - std::numbers::sqrt2 / 2;

// One corner from `corner + extent * in` (the current point) to `corner + extent * out`, where
// `in` points from the corner back along the edge that arrives and `out` along the edge that
// leaves. Two cubic curves meet on the diagonal; each has its end's control point on the straight
// edge, so the curvature grows from zero where the edge ends instead of jumping to 1/r there.
void addContinuousCorner(QPainterPath& path, QPointF corner, QPointF in, QPointF out, double radius)
{
    const double depth = continuousDepth * radius;
    const QPointF middle = corner + depth * (in + out);
    path.cubicTo(corner + continuousControl * radius * in, corner + 2 * depth * in, middle);
    path.cubicTo(corner + 2 * depth * out, corner + continuousControl * radius * out,
                 corner + continuousExtent * radius * out);
}

QPainterPath continuousRoundedRectangle(const QRectF& rect, double radius)
{
    const QRectF r = rect.normalized();
    // The rounding reaches at most half the shorter side along each edge.
    const double reach = std::min(continuousExtent * radius, std::min(r.width(), r.height()) / 2);
    const double scaled = reach / continuousExtent;
    const QPointF right(1, 0), down(0, 1);
    QPainterPath path;
    path.moveTo(r.left() + reach, r.top());
    path.lineTo(r.right() - reach, r.top());
    addContinuousCorner(path, r.topRight(), -right, down, scaled);
    path.lineTo(r.right(), r.bottom() - reach);
    addContinuousCorner(path, r.bottomRight(), -down, -right, scaled);
    path.lineTo(r.left() + reach, r.bottom());
    addContinuousCorner(path, r.bottomLeft(), right, -down, scaled);
    path.lineTo(r.left(), r.top() + reach);
    addContinuousCorner(path, r.topLeft(), down, right, scaled);
    path.closeSubpath();
    return path;
}

}

QPainterPath roundedRectangle(const QRectF& rect, double radius, CornerStyle corners)
{
    QPainterPath path;
    const double largest = std::min(std::abs(rect.width()), std::abs(rect.height())) / 2;
    const double r = radius > 0 ? std::min(radius, largest) : 0;
    if (r > 0 && corners == CornerStyle::continuous)
        return continuousRoundedRectangle(rect, radius);
    if (r > 0)
        path.addRoundedRect(rect, r, r);
    else
        path.addRect(rect);
    return path;
}

QPainterPath elementOutline(const QRectF& rect, const std::optional<QList<QList<CanvasPoint>>>& compoundPaths,
                            const std::optional<QList<CanvasPoint>>& freeformPoints, double cornerRadius,
                            CornerStyle corners)
{
    if (compoundPaths && !compoundPaths->isEmpty()) {
        QPainterPath path;
        for (const QList<CanvasPoint>& contour : *compoundPaths) {
            if (contour.size() > 2)
                addClosedPolygon(path, rect, contour);
        }
        return path;
    }
    if (freeformPoints && freeformPoints->size() > 2) {
        QPainterPath path;
        addClosedPolygon(path, rect, *freeformPoints);
        return path;
    }
    return roundedRectangle(rect, cornerRadius, corners);
}

}
