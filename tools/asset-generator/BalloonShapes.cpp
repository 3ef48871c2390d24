/*
 * Builds a balloon as a list of separate, overlapping painter paths: first the body, picked by
 * shape, then the tail pieces aimed along the tail angle and rooted inside the body. The pieces
 * stay separate so that a caller can deform, ink or unite them as its drawing style needs. Only
 * some bodies take numbers from the shared random generator, and the tails take none, so adding or
 * reordering draws changes every balloon made later from the same generator. A finished path can
 * also be written out as SVG path data.
 */
#include "BalloonShapes.h"

#include <QtMath>
#include <algorithm>
#include <utility>
#include <cmath>

namespace gen {

namespace {

// Screen y grows downwards, so angles turn clockwise: 0 gives (1, 0), to the right, and 90 gives
// (0, 1), straight down.
QPointF direction(double angleDegrees)
{
    const double a = qDegreesToRadians(angleDegrees);
    return {std::cos(a), std::sin(a)};
}

// The radius swings around the ellipse while six samples per wave catch the sine at 0, 0.87, 0.87,
// 0, -0.87 and -0.87. With amplitude 0.35 the samples move 3.6% in and out, so crests pass
// slightly beyond `r`. A whole number of waves makes the end meet the start.
QPainterPath wavyEllipse(const QRectF& r, int waves, double amplitude)
{
    QList<QPointF> points;
    const int samples = waves * 6;
    for (int i = 0; i < samples; ++i) {
        const double a = 2 * M_PI * i / samples;
        const double k = 1.0 + amplitude * 0.12 * std::sin(a * waves);
        points.append(QPointF(r.center().x() + r.width() / 2 * k * std::cos(a),
                              r.center().y() + r.height() / 2 * k * std::sin(a)));
    }
    return smoothClosed(points);
}

// An exponent of 2 gives a plain ellipse and larger ones a boxier shape. With 4, the sample at 45
// degrees lies at 0.707 to the power 0.5, or 84% of each half axis instead of 71%.
QPainterPath superEllipse(const QRectF& r, double exponent)
{
    QList<QPointF> points;
    const int samples = 48;
    for (int i = 0; i < samples; ++i) {
        const double a = 2 * M_PI * i / samples;
        const double c = std::cos(a), s = std::sin(a);
        // The power is taken of the magnitude and the sign put back afterwards, because a negative
        // base with a fractional exponent gives NaN.
        const double x = std::copysign(std::pow(std::abs(c), 2.0 / exponent), c);
        const double y = std::copysign(std::pow(std::abs(s), 2.0 / exponent), s);
        points.append(QPointF(r.center().x() + r.width() / 2 * x, r.center().y() + r.height() / 2 * y));
    }
    return smoothClosed(points);
}

QPainterPath octagon(const QRectF& r)
{
    // Cutting by the shorter side keeps all corners at 45 degrees: a 400 x 250 body loses 55 from
    // each end of every side.
    const double c = std::min(r.width(), r.height()) * 0.22;
    QPainterPath path;
    path.moveTo(r.left() + c, r.top());
    path.lineTo(r.right() - c, r.top());
    path.lineTo(r.right(), r.top() + c);
    path.lineTo(r.right(), r.bottom() - c);
    path.lineTo(r.right() - c, r.bottom());
    path.lineTo(r.left() + c, r.bottom());
    path.lineTo(r.left(), r.bottom() - c);
    path.lineTo(r.left(), r.top() + c);
    path.closeSubpath();
    return path;
}

QPainterPath scroll(const QRectF& r)
{
    // A caption card whose top-left and bottom-right corners curl.
    const double c = std::min(r.width(), r.height()) * 0.18;
    QPainterPath path;
    path.moveTo(r.left() + c, r.top());
    path.lineTo(r.right(), r.top());
    path.lineTo(r.right(), r.bottom() - c);
    // The control point lies a fifth of `c` in from the corner, so the curve's middle is 0.35 `c`
    // in on both axes, where a straight cut would be 0.5 `c` in.
    path.quadTo(r.right() - c * 0.2, r.bottom() - c * 0.2, r.right() - c, r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.lineTo(r.left(), r.top() + c);
    path.quadTo(r.left() + c * 0.2, r.top() + c * 0.2, r.left() + c, r.top());
    path.closeSubpath();
    return path;
}

QPainterPath drip(const QRectF& r, Rng& rng)
{
    // A rounded body whose lower edge runs down in drips (melting, icy or slimy speech).
    const double radius = std::min(r.width(), r.height()) * 0.35;
    QPainterPath path;
    path.moveTo(r.left() + radius, r.top());
    path.lineTo(r.right() - radius, r.top());
    path.quadTo(r.right(), r.top(), r.right(), r.top() + radius);
    path.lineTo(r.right(), r.bottom() - radius * 0.6);
    const int drips = 4;
    double x = r.right();
    const double step = r.width() / drips;
    for (int i = 0; i < drips; ++i) {
        const double x1 = x - step;
        // Drips hang 7.5% to 27.5% of the height below `r`, so the path's bounds are taller than
        // the body's frame.
        const double depth = rng.range(0.15, 0.55) * r.height() * 0.5;
        // Half the drip's width at its root. At 0.42 of a step or less it stays within its own
        // half step, so neighbouring drips keep a gap.
        const double w = step * rng.range(0.28, 0.42);
        const double cx = (x + x1) / 2.0;
        path.quadTo(x - step * 0.1, r.bottom(), cx + w, r.bottom());
        path.cubicTo(cx + w * 0.4, r.bottom() + depth * 0.3, cx + w * 0.9, r.bottom() + depth, cx, r.bottom() + depth);
        path.cubicTo(cx - w * 0.9, r.bottom() + depth, cx - w * 0.4, r.bottom() + depth * 0.3, cx - w, r.bottom());
        // The last drip ends higher, at the height where the right side stopped, so both lower
        // corners are rounded alike.
        path.quadTo(x1 + step * 0.1, r.bottom(), x1, i + 1 == drips ? r.bottom() - radius * 0.6 : r.bottom());
        x = x1;
    }
    path.lineTo(r.left(), r.top() + radius);
    path.quadTo(r.left(), r.top(), r.left() + radius, r.top());
    path.closeSubpath();
    return path;
}

// A twin body: a big ellipse and a smaller one overlapping its lower right.
std::pair<QRectF, QRectF> twinEllipses(const QRectF& r)
{
    return {QRectF(r.left(), r.top(), r.width() * 0.68, r.height() * 0.72),
            QRectF(r.left() + r.width() * 0.45, r.top() + r.height() * 0.42, r.width() * 0.55, r.height() * 0.58)};
}

QPainterPath bodyPath(const BalloonForm& form, Rng& rng)
{
    const QRectF& r = form.body;
    QPainterPath path;
    switch (form.shape) {
    case BalloonBody::oval:
        path.addEllipse(r);
        break;
    case BalloonBody::rounded:
        path.addRoundedRect(r, std::min(r.width(), r.height()) * 0.28, std::min(r.width(), r.height()) * 0.28);
        break;
    case BalloonBody::box:
        path.addRect(r);
        break;
    case BalloonBody::cloud:
        path = cloudPath(r, form.bumps, 0.3, rng);
        break;
    case BalloonBody::burst:
        // The last argument is drawn before burstPath runs and takes its own numbers from the
        // generator.
        path = burstPath(r.center(), r.width() / 2, r.height() / 2, form.bumps, form.roughness, rng, rng.range(0, 20));
        break;
    case BalloonBody::wavy:
        path = wavyEllipse(r, form.bumps, form.roughness);
        break;
    case BalloonBody::squircle:
        path = superEllipse(r, 4.0);
        break;
    case BalloonBody::octagon:
        path = octagon(r);
        break;
    case BalloonBody::twin: {
        const auto [big, small] = twinEllipses(r);
        path.addEllipse(big);
        path.addEllipse(small);
        // The default odd-even rule would leave a hole where the two ellipses overlap.
        path.setFillRule(Qt::WindingFill);
        break;
    }
    case BalloonBody::pill:
        path.addRoundedRect(r, r.height() / 2, r.height() / 2);
        break;
    case BalloonBody::scroll:
        path = scroll(r);
        break;
    case BalloonBody::drip:
        path = drip(r, rng);
        break;
    }
    return path;
}

// `across` must be a unit vector, since it scales the width. Both control points shift the same
// way, so the sides curve together: width 50 and bend 0.3 move them 13.5. A bend of 0 leaves them
// on the midpoints, which gives straight sides.
QPainterPath wedge(QPointF base, QPointF tip, QPointF across, double width, double bend)
{
    const QPointF b1 = base + across * (width / 2);
    const QPointF b2 = base - across * (width / 2);
    const QPointF mid1 = (b1 + tip) / 2 + across * (bend * width * 0.9);
    const QPointF mid2 = (b2 + tip) / 2 + across * (bend * width * 0.9);
    QPainterPath path;
    path.moveTo(b1);
    path.quadTo(mid1, tip);
    path.quadTo(mid2, b2);
    path.closeSubpath();
    return path;
}

}

// The angle is the ellipse's parameter, not the exact bearing: on a 400 x 200 body, 45 degrees
// gives an offset of (141, 71), which is seen at about 27 degrees. A scale below 1 moves the point
// inside.
QPointF edgePoint(const QRectF& body, double angleDegrees, double scale)
{
    const QPointF d = direction(angleDegrees);
    return body.center() + QPointF(d.x() * body.width() / 2 * scale, d.y() * body.height() / 2 * scale);
}

// Gathers the pieces as subpaths of one path without computing a union, so contours inside the
// overlaps remain.
QPainterPath BalloonGeometry::united() const
{
    QPainterPath all;
    all.setFillRule(Qt::WindingFill);
    for (const QPainterPath& piece : pieces)
        all.addPath(piece);
    return all;
}

// Covers the bare paths, without pen width. No pieces give a null rectangle.
QRectF BalloonGeometry::bounds() const
{
    QRectF r;
    for (const QPainterPath& piece : pieces)
        r = r.united(piece.boundingRect());
    return r;
}

// Moves only the pieces; a caller that still uses the form's body must shift that by the same
// offset.
void BalloonGeometry::translate(QPointF offset)
{
    for (QPainterPath& piece : pieces)
        piece.translate(offset);
}

namespace {

// The ellipse the tails grow from. A twin body is two ellipses that leave the corners of its
// frame empty, so its tails start from whichever of the two reaches further towards the tail.
QRectF tailAnchor(const BalloonForm& form)
{
    if (form.shape != BalloonBody::twin)
        return form.body;
    const QRectF& r = form.body;
    const auto [big, small] = twinEllipses(r);
    const QPointF d = direction(form.tailAngle);
    // Measures how far an ellipse's edge lies from the frame's centre along the tail. In a 100 x
    // 100 frame with the tail straight down, the big one reaches 22 and the small one 50, so the
    // small one is taken.
    const auto reach = [&](const QRectF& e) { return QPointF::dotProduct(edgePoint(e, form.tailAngle) - r.center(), d); };
    return reach(big) >= reach(small) ? big : small;
}

}

BalloonGeometry balloonGeometry(const BalloonForm& form, Rng& rng)
{
    BalloonGeometry g;
    g.pieces.append(bodyPath(form, rng));

    const QRectF anchor = tailAnchor(form);
    const QPointF d = direction(form.tailAngle);
    // A quarter turn from `d`: for a tail straight down this points left, so a positive bend leans
    // that tail left.
    const QPointF across(-d.y(), d.x());
    // The tail starts well inside the body so that its base is hidden under the body's fill.
    const double inset = form.shape == BalloonBody::burst ? 0.6 : 0.78;
    const QPointF base = edgePoint(anchor, form.tailAngle, inset);
    const QPointF edge = edgePoint(anchor, form.tailAngle, 1.0);
    // The length counts from the edge, not from the hidden base. Length 80 with bend 0.5 shifts
    // the tip 20 sideways.
    const QPointF tip = edge + d * form.tailLength + across * (form.tailBend * form.tailLength * 0.5);

    switch (form.tail) {
    case BalloonTail::none:
        break;
    case BalloonTail::pointed:
        g.pieces.append(wedge(base, tip, across, form.tailWidth, 0.0));
        break;
    case BalloonTail::curved:
        g.pieces.append(wedge(base, tip, across, form.tailWidth, form.tailBend));
        break;
    case BalloonTail::twin: {
        // Degrees to either side, so the two tails stand 52 apart. They curve by a fixed amount in
        // opposite senses and ignore `tailBend`.
        const double spread = 26;
        for (double side : {-1.0, 1.0}) {
            const double angle = form.tailAngle + side * spread;
            const QPointF dd = direction(angle);
            const QPointF ac(-dd.y(), dd.x());
            const QPointF b = edgePoint(anchor, angle, inset);
            const QPointF t = edgePoint(anchor, angle, 1.0) + dd * form.tailLength * 0.9;
            g.pieces.append(wedge(b, t, ac, form.tailWidth * 0.8, side * 0.25));
        }
        break;
    }
    case BalloonTail::bubbles: {
        // Thought trail: three shrinking bubbles stepping away from the body.
        const double unit = std::min(form.body.width(), form.body.height());
        const double sizes[] = {0.2, 0.13, 0.08};
        // Spacing follows the body's shorter side, not `tailLength`. For 200 the radii are 20, 13
        // and 8, with centres 32, 75 and 106 beyond the edge.
        double along = unit * 0.06;
        for (double s : sizes) {
            const double r = unit * s / 2;
            along += r;
            const QPointF c = edge + d * along + across * (form.tailBend * along * 0.4);
            QPainterPath bubble;
            bubble.addEllipse(c, r * 1.25, r);
            g.pieces.append(bubble);
            along += r + unit * 0.05;
        }
        break;
    }
    case BalloonTail::zigzag: {
        // A lightning tail for radio, phone and robot voices.
        const double w = form.tailWidth * 0.5;
        // Corners are placed in quarters of the way from base to tip, out along one side and back
        // along the other, so a bent tip leans the whole bolt.
        const QPointF seg = (tip - base) / 4.0;
        QPainterPath path;
        path.moveTo(base + across * w);
        path.lineTo(base + seg * 1.4 + across * (w * 1.4));
        path.lineTo(base + seg * 1.6 - across * (w * 0.2));
        path.lineTo(base + seg * 2.9 + across * (w * 0.9));
        path.lineTo(base + seg * 3.0 - across * (w * 0.5));
        path.lineTo(tip);
        path.lineTo(base + seg * 2.5 - across * (w * 1.3));
        path.lineTo(base + seg * 2.4 + across * (w * 0.1));
        path.lineTo(base + seg * 1.1 - across * (w * 1.1));
        path.lineTo(base + seg * 1.0 + across * (w * 0.2));
        path.lineTo(base - across * w);
        path.closeSubpath();
        g.pieces.append(path);
        break;
    }
    }
    return g;
}

// Closes each subpath, with a Z before every later M and one at the end; an empty path gives empty
// data.
QByteArray svgPathData(const QPainterPath& path)
{
    QByteArray out;
    const auto num = [](double v) { return QByteArray::number(std::round(v * 10.0) / 10.0, 'f', 1); };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (!out.isEmpty())
                out += "Z";
            out += "M" + num(e.x) + " " + num(e.y);
            break;
        case QPainterPath::LineToElement:
            out += "L" + num(e.x) + " " + num(e.y);
            break;
        case QPainterPath::CurveToElement: {
            // Qt stores a cubic as three elements in a row, and quadTo is stored as a cubic too,
            // so the next two elements are read here and then skipped.
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            out += "C" + num(e.x) + " " + num(e.y) + " " + num(c2.x) + " " + num(c2.y) + " " + num(end.x) + " " +
                   num(end.y);
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    if (!out.isEmpty())
        out += "Z";
    return out;
}

}
