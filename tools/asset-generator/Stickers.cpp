// Decorative stickers. "Comic Joy": stars, confetti, sparkles, fireworks, balloons and other
// celebration pieces (sixteen kinds, eight ways each). "Comic Fun": arrows, badges, banners,
// flags, tags and frames (twenty-one kinds, ten ways each).

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>

#include "Generators.h"

namespace gen {

namespace {

// Draws one numbered sticker on a transparent canvas and crops it to what was painted. A number
// counted from one is split into a row of a function table and a variant v; drawSticker sets up
// the canvas and calls that function, which paints from back to front so that later shapes cover
// earlier ones. The drawing functions share this middle point of a 600 by 600 field and keep
// nothing between calls: what differs comes from v and the Rng handed along. Painter state may be
// left changed at the end, because each painter serves a single sticker.
const QPointF centre(300, 300);

// A short word fitted into a box, white or coloured, with an ink outline and a drop.
void badgeWord(QPainter& p, const QString& word, const QRectF& box, const QColor& fill, Rng& rng, double rotation = 0)
{
    // The word is fitted first and turned afterwards about the middle of the box, so a tilted word
    // can poke out of the box a little. Callers leave room around the box for that.
    QPainterPath text = fitInto(textPath(word, Fonts::display(120, rng), QPointF(0, 0)), box);
    text = rotated(text, box.center(), rotation);
    // The outline is a twentieth of the box height but at least 3: a box 160 high gives 8, one 80
    // high gives 4, and below 60 the minimum takes over.
    const double outline = std::max(3.0, box.height() * 0.05);
    p.save();
    // The drop is the same word in ink, shifted right and down in proportion to the outline, for
    // example by 5.6 and 7.2 when the outline is 8. It must be painted before the coloured word,
    // and the restore ends the shift so that the real word lands in the box.
    p.translate(outline * 0.7, outline * 0.9);
    inked(p, text, ink(), outline);
    p.restore();
    inked(p, text, fill, outline);
}

// Twenty words, picked by variant and not by chance. Callers add different offsets so that their
// words differ: the seal takes entries 0 to 9 and the star badge 10 to 19. An index that can pass
// 19 has to be wrapped by the list's size, so shortening the list also affects sealBadge, which
// does not wrap.
const QStringList badgeWords = {"NEW!", "WOW!", "FUN!", "#1", "HOT!", "YES!", "OK!", "TOP", "COOL", "BEST",
                                "GO!",  "HI!",  "YAY!", "WIN!", "SUPER", "NICE!", "OMG!", "LOL", "EPIC", "PRO"};

// ----- Comic Joy -------------------------------------------------------------------------

void shiningStar(QPainter& p, int v, Rng& rng)
{
    // The first four ways are yellow to orange, with hues 48, 44, 40 and 36; from v = 4 on the
    // colour comes from brightColor.
    const QColor fill = v < 4 ? hsv(48 - v * 4, 0.8, 1.0) : brightColor(v);
    const double r = 250;
    const QPainterPath star = starPath(centre, r, r * rng.range(0.45, 0.55), 5, rng.range(-12, 12));
    // The gradient is set in canvas coordinates from the top of the star's circle to its bottom,
    // so it has to follow if the centre or the radius changes.
    QLinearGradient g(0, centre.y() - r, 0, centre.y() + r);
    g.setColorAt(0, shade(fill, 1.3));
    g.setColorAt(1, shade(fill, 0.85));
    inked(p, star, QBrush(g), 7);
    shine(p, centre + QPointF(-60, -80), 36, 18);
    // Two to four sparkles near the tips, a nominal 100 degrees apart starting at -150. They are
    // painted last and so overlap the star.
    for (int i = 0; i < 2 + v % 3; ++i)
        inked(p, sparklePath(polar(centre, rng.range(250, 300), -150 + i * 100 + rng.range(-20, 20)), rng.range(60, 100)),
              Qt::white, 4);
}

void starCluster(QPainter& p, int v, Rng& rng)
{
    // Piece 0 is the big one near the middle and is painted first, so the smaller pieces lie on
    // top of it. The others sit at multiples of 360 / count; with four pieces that is 90, 180 and
    // 270 degrees, which leaves the slot at 0 empty apart from the random shift.
    const int count = 4 + v % 4;
    for (int i = 0; i < count; ++i) {
        const double size = i == 0 ? 170 : rng.range(60, 120);
        const QPointF at = i == 0 ? centre + QPointF(rng.range(-40, 40), rng.range(-40, 40))
                                  : polar(centre, rng.range(150, 240), 360.0 * i / count + rng.range(-15, 15));
        const QColor fill = (v % 2) ? brightColor(i + v) : hsv(50 - i * 3, 0.75, 1.0);
        // Every third piece becomes a sparkle, and v moves where the pattern starts. For v = 2 and
        // v = 5 it falls on piece 0, so the big middle piece is then a sparkle and not a star.
        if ((i + v) % 3 == 2)
            inked(p, sparklePath(at, size * 1.6, 0.2, rng.range(0, 20)), fill, 4);
        else
            inked(p, starPath(at, size, size * 0.48, 5, rng.range(-20, 20)), fill, 5);
    }
}

// One piece of confetti: a little card, a dot or a squiggle.
void confettiPiece(QPainter& p, QPointF at, int kind, const QColor& color, Rng& rng)
{
    // Drawn before the switch, so each piece takes its turn from the generator, even the dot,
    // which does not use it.
    const double turn = rng.range(0, 180);
    // The remainder lets a caller pass a plain loop counter as the kind, as cheerWord does; 0, 1,
    // 2, 3 gives card, dot, squiggle, card. The counter must not be negative.
    switch (kind % 3) {
    case 0: {
        QPainterPath card;
        card.addRect(QRectF(-16, -8, 32, 16));
        // The card is built round the origin, moved to its place and only then turned about that
        // place. Turning it about the same point before the move would swing it away from where it
        // belongs.
        inked(p, rotated(card.translated(at), at, turn), color, 2.5);
        break;
    }
    case 1: {
        QPainterPath dot;
        dot.addEllipse(at, 10, 10);
        inked(p, dot, color, 2.5);
        break;
    }
    default: {
        QPainterPath squiggle;
        squiggle.moveTo(-24, 0);
        squiggle.cubicTo(-12, -16, -4, 16, 6, 0);
        squiggle.cubicTo(14, -16, 20, 10, 26, 0);
        // The squiggle is an open line, so it goes through inkedStroke with a width of 7; the
        // closed card and dot are filled shapes and go through inked.
        inkedStroke(p, rotated(squiggle.translated(at), at, turn), color, 7, 2.5);
        break;
    }
    }
}

void confetti(QPainter& p, int v, Rng& rng)
{
    // From 45 pieces at v = 0 up to 73 at v = 7. The layout depends on v alone and is the same for
    // each piece of one sticker.
    const int count = 45 + v * 4;
    for (int i = 0; i < count; ++i) {
        QPointF at;
        switch (v % 3) {
        case 0: // a round burst
            // The square root spreads the pieces evenly over the disc, because area grows with the
            // square of the radius. With uniform() running from 0 to 1, a value of 0.25 gives
            // radius 140, so a quarter of the pieces fall within half the radius, which holds a
            // quarter of the area.
            at = polar(centre, 280 * std::sqrt(rng.uniform()), rng.range(0, 360));
            break;
        case 1: // a fountain opening upwards
            // Negative angles point up, since y grows downwards. The distance is not corrected for
            // area here, so the pieces crowd near the foot and thin out towards the top.
            at = polar(QPointF(300, 560), rng.range(60, 520), rng.range(-140, -40));
            break;
        default: // a shower falling
            at = QPointF(rng.range(20, 580), rng.range(20, 580));
            break;
        }
        confettiPiece(p, at, rng.integer(0, 2), brightColor(rng.integer(0, 7)), rng);
    }
}

void partyPopper(QPainter& p, int v, Rng& rng)
{
    // The cone points up and to the right at -65, -45 or -25 degrees for v % 3 of 0, 1 and 2.
    // Everything below is derived from this angle, so the whole popper turns with it.
    const double aim = -45 + (v % 3 - 1) * 20;
    const QPointF tip(150, 470);
    const QPointF mouth = polar(tip, 200, aim);
    // A vector and not a position: 70 long and square to the aim. Added to and taken from the
    // mouth it gives a cone 140 wide at the open end and 200 long.
    const QPointF across = polar(QPointF(0, 0), 70, aim + 90);
    // Confetti and curly streamers fly out of the cone's mouth.
    for (int i = 0; i < 3; ++i) {
        const double a = aim + (i - 1) * 28;
        QList<QPointF> line;
        QList<double> widths;
        for (int k = 0; k <= 16; ++k) {
            const double t = k / 16.0;
            // Each streamer starts 40 beyond the mouth and runs on to 340, while the sine pushes
            // it up to 30 to either side. It makes nearly two full swings, and i shifts the phase
            // so that the three streamers do not wave in step.
            line.append(polar(mouth, 40 + 300 * t, a) + polar(QPointF(0, 0), 30 * std::sin(t * 12 + i), a + 90));
            // ribbonPath gets one width for each point, so both lists must grow together.
            widths.append(14);
        }
        inked(p, ribbonPath(line, widths), brightColor(v + i * 2), 3);
    }
    for (int i = 0; i < 30; ++i)
        confettiPiece(p, polar(mouth, rng.range(60, 330), aim + rng.range(-50, 50)), rng.integer(0, 2),
                      brightColor(rng.integer(0, 7)), rng);
    // Painted after the streamers and confetti, so the cone hides whatever falls behind its mouth.
    QPainterPath cone;
    cone.moveTo(tip);
    cone.lineTo(mouth + across);
    cone.lineTo(mouth - across);
    cone.closeSubpath();
    inked(p, cone, brightColor(v + 4), 5);
    p.save();
    // The stripes are 1.2 times as wide as the mouth, far wider than the cone near its tip. The
    // clip trims them to its sides, and the restore lifts it before the rim, which has to reach
    // past the cone.
    p.setClipPath(cone);
    for (int k = 1; k < 5; ++k) {
        QPainterPath stripe;
        const QPointF c = tip + (mouth - tip) * (k / 5.0);
        // Stripe centres lie at 40, 80, 120 and 160 along the cone. Shifting one end back and the
        // other forward by 10 slants the stripe a little.
        stripe.moveTo(c + across * 1.2 - (mouth - tip) * 0.05);
        stripe.lineTo(c - across * 1.2 + (mouth - tip) * 0.05);
        strokePath(p, stripe, brightColor(v + 1), 16);
    }
    p.restore();
    QPainterPath rim;
    // The ellipse is built for an aim of 0, narrow along the cone and tall across it, and then
    // turned to the real aim. Its half height of 72 just exceeds the mouth's 70, so it covers the
    // cone's open edge.
    rim.addEllipse(mouth, 22, 72);
    inked(p, rotated(rim, mouth, aim), shade(brightColor(v + 4), 0.7), 4);
}

void fireworks(QPainter& p, int v, Rng& rng)
{
    const int bursts = 1 + v % 3;
    for (int b = 0; b < bursts; ++b) {
        // A lone burst fills the field with radius 250. Several shrink to 170, 145 and 120 and sit
        // at x near 160, 310 and 460, with the middle one 160 lower so that they stagger.
        const double r = bursts == 1 ? 250 : 170 - b * 25;
        const QPointF at = bursts == 1 ? centre : QPointF(160 + b * 150 + rng.range(-20, 20), 200 + (b % 2) * 160);
        const QColor color = brightColor(v + b * 3);
        // 12 or 18 rays, which puts them 30 or 20 degrees apart.
        const int rays = 12 + (v % 2) * 6;
        for (int i = 0; i < rays; ++i) {
            const double a = 360.0 * i / rays;
            QPainterPath ray;
            ray.moveTo(polar(at, r * 0.25, a));
            ray.lineTo(polar(at, r * 0.85, a));
            inkedStroke(p, ray, color, 9, 3);
            QPainterPath dot;
            dot.addEllipse(polar(at, r, a), 10, 10);
            inked(p, dot, shade(color, 1.3), 3);
        }
        // Painted after the rays so that it covers the bare space they leave in the middle, from
        // which they start at a quarter of the radius.
        inked(p, sparklePath(at, r * 0.5), QColor(255, 250, 210), 3);
    }
    if (v % 2 == 0) { // the rocket's trail
        QPainterPath trail;
        trail.moveTo(centre.x() - 30, 590);
        trail.quadTo(centre.x() + 20, 480, centre.x(), 420);
        QPen pen(ink(), 6, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(trail);
    }
}

void partyBalloons(QPainter& p, int v, Rng& rng)
{
    const int count = 3 + v % 3;
    const QPointF knot(300, 600);
    QList<QPointF> tops;
    // The balloons are 110 apart and balanced about x = 300. Dividing by 2.0 keeps the half steps:
    // four balloons get offsets of -165, -55, 55 and 165. The outer ones hang lower, here by 60
    // against 20, which gives the bunch a rounded top.
    for (int i = 0; i < count; ++i)
        tops.append(QPointF(300 + (i - (count - 1) / 2.0) * 110 + rng.range(-15, 15), 190 + rng.range(-50, 50) +
                                                                                    std::abs(i - (count - 1) / 2.0) * 40));
    // The strings are drawn in a loop of their own before any balloon, so no string crosses the
    // front of a neighbouring balloon. The positions are kept in tops because both loops need the
    // same random places.
    for (const QPointF& top : tops) {
        QPainterPath string;
        // The string begins 110 below the balloon's middle, which is inside the tie (100 to 122
        // below), so its upper end is hidden once the tie is painted.
        string.moveTo(top + QPointF(0, 110));
        string.cubicTo(top + QPointF(-30, 220), knot + QPointF(30, -120), knot);
        strokePath(p, string, ink(), 4);
    }
    for (int i = 0; i < count; ++i) {
        const QColor color = brightColor(v + i * 3);
        const QPointF c = tops[i];
        QPainterPath balloon;
        balloon.moveTo(c + QPointF(0, 105));
        balloon.cubicTo(c + QPointF(-110, 70), c + QPointF(-95, -105), c + QPointF(0, -105));
        balloon.cubicTo(c + QPointF(95, -105), c + QPointF(110, 70), c + QPointF(0, 105));
        QPainterPath tie;
        tie.moveTo(c + QPointF(0, 100));
        tie.lineTo(c + QPointF(-14, 122));
        tie.lineTo(c + QPointF(14, 122));
        tie.closeSubpath();
        inkedPieces(p, {balloon, tie}, color, 4.5);
        shine(p, c + QPointF(-38, -50), 18, 30, 25);
    }
    // A bow where the strings meet.
    for (double side : {-1.0, 1.0}) {
        QPainterPath loop;
        loop.moveTo(knot);
        // The curve leaves the knot and comes back to it, with both control points on one side,
        // which forms a closed loop without a closing line.
        loop.cubicTo(knot + QPointF(side * 60, -50), knot + QPointF(side * 70, 40), knot);
        inked(p, loop, brightColor(v + 1), 4);
    }
}

void streamers(QPainter& p, int v, Rng& rng)
{
    const int count = 3 + v % 3;
    for (int s = 0; s < count; ++s) {
        QList<QPointF> line;
        QList<double> widths;
        // The streamers share out the span from x = 80 to 520. The count is at least 3, so the
        // divisor is never zero.
        const double x0 = 80 + s * (440.0 / (count - 1));
        // Phase and curl are drawn once per streamer, because the ribbon and its shading below
        // must follow the same curve.
        const double phase = rng.range(0, 6.28);
        const double curl = rng.range(50, 80);
        for (int i = 0; i <= 40; ++i) {
            const double t = i / 40.0;
            // A falling curl: a helix seen from the side.
            line.append(QPointF(x0 + std::sin(phase + t * 14) * curl * 0.6, 40 + t * 520));
            // The ribbon turns edge-on where the curl swings across: narrow there, wide at the sides.
            widths.append(5 + 22 * std::abs(std::cos(phase + t * 14)));
        }
        inked(p, ribbonPath(line, widths), brightColor(v + s * 2), 3);
        // The back of the ribbon shows on every other half turn.
        p.save();
        // The shading is made of plain rectangles reaching curl to either side, wider than the
        // ribbon. Clipping to the same ribbon path keeps them from darkening the transparent
        // background.
        p.setClipPath(ribbonPath(line, widths));
        for (int i = 0; i < 40; ++i) {
            const double t = (i + 0.5) / 40.0;
            if (std::sin(phase + t * 14) * std::cos(phase + t * 14) < 0) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0, 0, 0, 45));
                // One slice per step of the curve: 520 / 40 = 13 high, plus 1 so that no gap opens
                // between neighbouring slices.
                p.drawRect(QRectF(x0 - curl, 40 + (t - 0.5 / 40) * 520, curl * 2, 520.0 / 40 + 1));
            }
        }
        p.restore();
    }
}

void rainbow(QPainter& p, int v, Rng& rng)
{
    const QPointF base(300, 420);
    const int bands = 5 + v % 3;
    const double outer = 270, width = 24;
    QPainterPath arcOutline;
    arcOutline.moveTo(base + QPointF(-outer, 0));
    // Qt counts arc angles anticlockwise, so starting at 180 and sweeping -180 runs from the left
    // end over the top to the right. The moveTo has to match the arc's start, or a connecting line
    // would be added.
    arcOutline.arcTo(QRectF(base.x() - outer, base.y() - outer, outer * 2, outer * 2), 180, -180);
    // One wide ink stroke lies behind the bands and shows 5 units beyond them on both edges: five
    // bands of 24 take 120 and the stroke is 130 wide. Flat caps stop the ends level with the
    // base.
    strokePath(p, arcOutline, ink(), width * bands + 10, Qt::FlatCap);
    // Bands centred on the outlined arc, red outermost.
    for (int i = 0; i < bands; ++i) {
        // The radii are balanced about 270. With five bands they run 318, 294, 270, 246 and 222,
        // so neighbouring bands touch without overlapping.
        const double rr = outer + width * (bands - 1) / 2.0 - width * i;
        QPainterPath arc;
        arc.moveTo(base + QPointF(-rr, 0));
        arc.arcTo(QRectF(base.x() - rr, base.y() - rr, rr * 2, rr * 2), 180, -180);
        // The hues are spread over 300 degrees and not 360, since a full circle would lead back to
        // red. Five bands get 0, 60, 120, 180 and 240.
        strokePath(p, arc, hsv(i * (300.0 / bands), 0.75, 1.0), width, Qt::FlatCap);
    }
    // The clouds come after the bands because they hide the flat cut ends of the arch.
    for (double side : {-1.0, 1.0})
        shadedPuffs(p, puffCircles(QRectF(base.x() + side * outer - 110, base.y() - 50, 220, 130), 6, 34, 58, rng),
                    v % 2 ? QColor(255, 255, 255) : hsv(200, 0.08, 1.0), 4);
    switch (v % 4) {
    case 1: // the sun that made it
        inked(p, starPath(base + QPointF(outer * 0.55, -outer * 0.95), 70, 46, 12, 0), hsv(45, 0.8, 1.0), 4);
        break;
    case 2: // twinkles under the arch
        for (int i = 0; i < 4; ++i)
            inked(p, sparklePath(base + QPointF(rng.range(-140, 140), rng.range(-170, -40)), rng.range(40, 70)), Qt::white, 3);
        break;
    case 3: // hearts floating by
        for (int i = 0; i < 3; ++i)
            inked(p, heartPath(base + QPointF(-120 + i * 120, -120 - (i % 2) * 50), 50), hsv(345, 0.6, 1.0), 3);
        break;
    default:
        break;
    }
}

void shootingStar(QPainter& p, int v, Rng& rng)
{
    // The flight gets steeper with v, from -25 down to -60 degrees. The tail always starts at
    // (120, 480), and the star is 420 away from there.
    const double angle = -25 - v * 5;
    const QPointF head = polar(QPointF(120, 480), 420, angle);
    // The tail: a fan of tapering coloured bands behind the star.
    const int bands = 3;
    // Counted downwards so that band 0 is painted last and lies on top where the bands merge.
    for (int b = bands - 1; b >= 0; --b) {
        QList<QPointF> line;
        QList<double> widths;
        for (int i = 0; i <= 10; ++i) {
            const double t = i / 10.0;
            // At t = 0 the point is 420 behind the star and the three bands are 40 apart; at t = 1
            // both terms vanish and they meet at the star. The width grows from 6 to 46 on the
            // way, so the tail is thin at its far end. The star is painted later and covers the
            // join.
            line.append(head + polar(QPointF(0, 0), 420 * (1 - t), angle + 180) +
                        polar(QPointF(0, 0), (b - 1) * 40 * (1 - t), angle + 90));
            widths.append(6 + 40 * t);
        }
        inked(p, ribbonPath(line, widths), v % 2 ? brightColor(b * 2 + v) : hsv(50 - b * 15, 0.7, 1.0), 3);
    }
    inked(p, starPath(head, 120, 55, 5, angle + 90 + rng.range(-10, 10)), hsv(50, 0.8, 1.0), 6);
    shine(p, head + QPointF(-30, -30), 20, 11);
}

void glitter(QPainter& p, int v, Rng& rng)
{
    // Slot 0 is gold for odd v and silvery for even v. As i % 3 also picks the shape, the dots
    // always take slot 0 and the sparkles take the other two.
    const QColor tones[3] = {v % 2 ? QColor(255, 215, 80) : QColor(230, 235, 250), brightColor(v), Qt::white};
    const int count = 28 + v * 3;
    for (int i = 0; i < count; ++i) {
        // An exponent of 0.7 lies between an even spread (0.5) and one crowded at the middle (1).
        // A value of 0.25 gives a radius of about 102, where 0.5 would give 135.
        const QPointF at = polar(centre, 270 * std::pow(rng.uniform(), 0.7), rng.range(0, 360));
        // Pieces shrink away from the middle. The farthest possible sum of x and y distance is
        // about 382, on a diagonal, which still leaves a factor of about 0.56, so the size stays
        // positive.
        const double size = rng.range(20, 70) * (1.2 - (at - centre).manhattanLength() / 600);
        if (i % 3 == 0) {
            QPainterPath dot;
            dot.addEllipse(at, size * 0.18, size * 0.18);
            inked(p, dot, tones[i % 3], 2);
        } else {
            inked(p, sparklePath(at, size, 0.2, rng.range(-15, 15)), tones[i % 3], 2.5);
        }
    }
    inked(p, sparklePath(centre, 220, 0.16), tones[0], 5);
}

void happySun(QPainter& p, int v, Rng& rng)
{
    const QColor sun = hsv(45 - v * 3, 0.8, 1.0);
    const QColor rays = hsv(30 - v * 2, 0.85, 1.0);
    if (v < 4)
        inked(p, starPath(centre, 280, 185, 10 + v % 4, rng.range(0, 20)), rays, 5);
    else // soft, wavy rays
        inked(p, cloudPath(QRectF(30, 30, 540, 540), 12 + v % 4, 0.15, rng), rays, 5);
    QPainterPath disc;
    disc.addEllipse(centre, 175, 175);
    inked(p, disc, sun, 5);
    // A happy face in one of four moods.
    const int face = v % 4;
    for (double side : {-1.0, 1.0}) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 120, 110, 170));
        // The cheeks come before the test for sunglasses, so each mood gets them; only the eyes
        // are skipped.
        p.drawEllipse(centre + QPointF(side * 105, 35), 32, 20);
        if (face == 3)
            continue;
        const QPointF eye = centre + QPointF(side * 60, -30);
        // Mood 2 has both eyes open. Mood 1 opens only the right one, and only in the second half
        // of the ways: v = 5 winks, while v = 1 has both eyes closed in arcs.
        if (face == 2 || (face == 1 && side > 0 && v >= 4)) {
            QPainterPath open;
            open.addEllipse(eye, 16, 24);
            inked(p, open, ink(), 0);
            shine(p, eye + QPointF(-5, -9), 6, 6, 0);
        } else {
            QPainterPath closed;
            closed.moveTo(eye + QPointF(-30, 10));
            closed.quadTo(eye + QPointF(0, -32), eye + QPointF(30, 10));
            strokePath(p, closed, ink(), 10);
        }
    }
    if (face == 3) { // sunglasses
        QPainterPath glasses;
        glasses.addRoundedRect(QRectF(centre.x() - 125, centre.y() - 65, 110, 70), 24, 24);
        glasses.addRoundedRect(QRectF(centre.x() + 15, centre.y() - 65, 110, 70), 24, 24);
        QPainterPath bridge;
        bridge.moveTo(centre + QPointF(-20, -45));
        bridge.lineTo(centre + QPointF(20, -45));
        // The bridge is drawn first and reaches 20 to either side, while the lenses begin at 15,
        // so its ends vanish under them.
        strokePath(p, bridge, ink(), 10);
        inked(p, glasses, QColor(40, 40, 60), 3);
        shine(p, centre + QPointF(-95, -45), 18, 8, -20);
        shine(p, centre + QPointF(45, -45), 18, 8, -20);
    }
    QPainterPath smile;
    smile.moveTo(centre + QPointF(-70, 40));
    // A quadratic curve gets only halfway to its control point. The mouth's lowest point is
    // therefore 90 below the centre for the open laugh and 75 for the plain smile.
    smile.quadTo(centre + QPointF(0, face == 1 ? 140 : 110), centre + QPointF(70, 40));
    if (face == 1) {
        smile.closeSubpath();
        inked(p, smile, QColor(200, 50, 60), 5);
    } else {
        strokePath(p, smile, ink(), 10);
    }
}

void wreath(QPainter& p, int v, Rng& rng)
{
    // 10, 12, 14 or 16 pieces. The count has to stay even, because hearts and stars alternate and
    // an odd count would put two alike side by side where the ring closes.
    const int count = 10 + v % 4 * 2;
    for (int i = 0; i < count; ++i) {
        // The shift of up to 4 degrees is small against the 22.5 degrees between pieces in the
        // fullest ring, so the pieces keep their order.
        const double a = 360.0 * i / count + rng.range(-4, 4);
        const QPointF at = polar(centre, 210, a);
        if ((i + v) % 2)
            inked(p, rotated(heartPath(at, 100), at, a + 90), hsv(345 + (i % 3) * 8, 0.6, 1.0), 4);
        else
            inked(p, starPath(at, 58, 26, 5, a), hsv(48, 0.75, 1.0), 4);
    }
}

void giftBox(QPainter& p, int v, Rng& rng)
{
    const QColor box = brightColor(v + 3), ribbon = brightColor(v + 1);
    const QRectF body(150, 300, 300, 240);
    // For odd v the lid flies 90 above the box, tilted by 14 degrees; for even v it sits closed.
    const double lidLift = v % 2 ? 90 : 0;
    const double lidTurn = v % 2 ? -14 : 0;
    // Painted before the box and lid so that the pieces seem to rise from behind them. They fan
    // over the upper side, from -150 to -30 degrees in steps of 24.
    if (v % 2) // surprise: sparkles and stars pop out
        for (int i = 0; i < 6; ++i)
            inked(p, (i % 2 ? sparklePath(polar(QPointF(300, 260), rng.range(120, 220), -150 + i * 24), 80)
                            : starPath(polar(QPointF(300, 260), rng.range(120, 220), -150 + i * 24), 40, 18, 5, 0)),
                  brightColor(i + v), 3.5);
    QPainterPath boxPath;
    boxPath.addRect(body);
    inked(p, boxPath, box, 5);
    QPainterPath band;
    band.addRect(QRectF(body.center().x() - 28, body.top(), 56, body.height()));
    inked(p, band, ribbon, 4);
    p.save();
    // The lid, its band and the bow are drawn round their own origin, the middle of the box's top
    // edge, so they lift and tilt as one. The move has to come before the turn, or the lift would
    // follow the tilt.
    p.translate(300, 300 - lidLift);
    p.rotate(lidTurn);
    QPainterPath lid;
    // The lid reaches 10 below the box's top edge, which hides the seam when closed, and juts out
    // 25 on both sides.
    lid.addRect(QRectF(-175, -60, 350, 70));
    inked(p, lid, shade(box, 1.1), 5);
    QPainterPath lidBand;
    lidBand.addRect(QRectF(-28, -60, 56, 70));
    inked(p, lidBand, ribbon, 4);
    for (double side : {-1.0, 1.0}) {
        QPainterPath loop;
        loop.moveTo(0, -60);
        loop.cubicTo(side * 120, -170, side * 150, -40, 0, -60);
        inked(p, loop, ribbon, 5);
    }
    QPainterPath knot;
    knot.addEllipse(QPointF(0, -62), 24, 20);
    inked(p, knot, shade(ribbon, 0.85), 4);
    p.restore();
}

void trophy(QPainter& p, int v, Rng& rng)
{
    // Gold, silver and bronze in turn.
    const QColor metal = v % 3 == 0 ? QColor(255, 200, 40) : v % 3 == 1 ? QColor(200, 205, 215) : QColor(220, 140, 70);
    QPainterPath cup;
    cup.moveTo(170, 110);
    cup.lineTo(430, 110);
    cup.cubicTo(430, 300, 360, 360, 300, 360);
    cup.cubicTo(240, 360, 170, 300, 170, 110);
    cup.closeSubpath();
    QList<QPainterPath> handles;
    for (double side : {-1.0, 1.0}) {
        QPainterPath handle;
        handle.addEllipse(QPointF(300 + side * 150, 190), 62, 70);
        QPainterPath hole;
        hole.addEllipse(QPointF(300 + side * 150, 190), 34, 42);
        // The hole is cut out of the handle and not painted over, so the background stays visible
        // through it.
        handles.append(handle.subtracted(hole));
    }
    QPainterPath stem;
    // The stem starts inside the cup, which ends at 360, and runs into the foot, which starts at
    // 420. These overlaps let inkedPieces join the parts without a gap.
    stem.addRect(QRectF(270, 350, 60, 80));
    QPainterPath foot;
    foot.addRoundedRect(QRectF(190, 420, 220, 60), 10, 10);
    // The gradient spans the cup's width in canvas coordinates and is shared by the pieces. The
    // handles reach beyond it and take its end colours there.
    QLinearGradient g(170, 0, 430, 0);
    g.setColorAt(0, shade(metal, 1.25));
    g.setColorAt(0.5, metal);
    g.setColorAt(1, shade(metal, 0.75));
    inkedPieces(p, QList<QPainterPath>{cup, stem, foot} + handles, QBrush(g), 5);
    inked(p, starPath(QPointF(300, 210), 62, 28, 5, 0), shade(metal, 1.35), 4);
    QPainterPath plate;
    plate.addRect(QRectF(240, 436, 120, 28));
    inked(p, plate, QColor(60, 50, 40), 3);
    for (int i = 0; i < 3 + v % 3; ++i)
        inked(p, sparklePath(polar(QPointF(300, 250), rng.range(220, 270), -170 + i * 45), rng.range(50, 80)), Qt::white, 3.5);
}

void crown(QPainter& p, int v, Rng& rng)
{
    const QColor gold = v % 2 ? QColor(255, 205, 50) : QColor(250, 180, 40);
    const int points = 3 + v % 3;
    QPainterPath c;
    c.moveTo(110, 440);
    c.lineTo(110, 200);
    for (int i = 0; i < points; ++i) {
        const double x0 = 110 + 380.0 * i / points;
        const double x1 = 110 + 380.0 * (i + 1) / points;
        c.lineTo((x0 + x1) / 2, 320);
        // Each step goes down to a valley at 320 and up to the next peak. Inner peaks alternate
        // between 150 and 190, and the last one is 200 to match the left corner. With three points
        // the heights are 200, 150, 190 and 200.
        c.lineTo(x1, i + 1 == points ? 200 : 150 + (i % 2) * 40);
    }
    c.lineTo(490, 440);
    c.closeSubpath();
    // The tilt stays on for the rest of the function, so band, jewels, pearls and sparkles turn
    // together with the crown.
    rotateAbout(p, centre, rng.range(-12, 12));
    inked(p, c, gold, 6);
    QPainterPath band;
    band.addRect(QRectF(110, 380, 380, 60));
    inked(p, band, shade(gold, 0.85), 5);
    for (int i = 0; i < 3; ++i) {
        const QPointF at(170 + i * 130, 410);
        // Round, square-cut or heart-shaped jewels.
        QPainterPath gem;
        if (v % 3 == 0)
            gem.addEllipse(at, 20, 16);
        else if (v % 3 == 1)
            gem = regularPolygon(at, 22, 4, 45);
        else
            gem = heartPath(at, 44);
        inked(p, gem, brightColor(v + i * 2), 3);
    }
    for (int i = 0; i <= points; ++i) {
        QPainterPath pearl;
        const double x = 110 + 380.0 * i / points;
        // Pearls sit 8 above the peaks at 200, 150 and 190. Pearl i belongs to the peak made in
        // step i - 1 of the outline loop, hence the (i - 1) % 2; i = 0 is caught by the first
        // test. Changing the heights in one place means changing them in both.
        pearl.addEllipse(QPointF(x, i == 0 || i == points ? 192 : 142 + ((i - 1) % 2) * 40), 16, 16);
        inked(p, pearl, QColor(255, 250, 240), 3);
    }
    shine(p, QPointF(170, 260), 18, 40, 0);
    if (v >= 4)
        for (int i = 0; i < 3; ++i)
            inked(p, sparklePath(QPointF(rng.range(100, 500), rng.range(60, 120)), 70), Qt::white, 3);
}

void cheerWord(QPainter& p, int v, Rng& rng)
{
    // Indexed straight by v, so v must stay within 0 to 7. joySticker guarantees that with its % 8
    // for numbers from 1 up.
    static const char* const words[8] = {"YAY!", "HOORAY!", "WOO-HOO!", "YES!", "WOW!", "HAPPY!", "FUN!", "WIN!"};
    const QColor back = brightColor(v + 5);
    if (v % 2)
        inked(p, burstPath(centre, 290, 220, 16, 0.22, rng), back, 6);
    else
        inked(p, starPath(centre, 300, 190, 8, rng.range(0, 20)), back, 6);
    badgeWord(p, words[v], QRectF(110, 220, 380, 160), QColor(255, 250, 230), rng, rng.range(-10, 10));
    for (int i = 0; i < 12; ++i)
        confettiPiece(p, polar(centre, rng.range(300, 340), rng.range(0, 360)), i, brightColor(i), rng);
}

using Kind = void (*)(QPainter&, int, Rng&);
// The order is part of the numbering: joySticker picks row (number - 1) % 16. Moving an entry
// changes which drawing a number gives, and adding one also means changing the 16s there.
const Kind joyKinds[16] = {shiningStar, starCluster, confetti, partyPopper, fireworks, partyBalloons, streamers, rainbow,
                           shootingStar, glitter,    happySun, wreath,      giftBox,   trophy,        crown,     cheerWord};

// ----- Comic Fun -------------------------------------------------------------------------

// An arrow head pointing from `from` to `tip`, for a shaft of the given width.
QPainterPath arrowHead(QPointF tip, QPointF from, double width)
{
    const QPointF d = tip - from;
    const double len = std::hypot(d.x(), d.y());
    // With both points equal the length is replaced by 1, so there is no division by zero; the
    // direction is then zero and the head shrinks to a single point.
    const QPointF u = d / (len > 0 ? len : 1);
    const QPointF n(-u.y(), u.x());
    QPainterPath h;
    // The given tip is the end of the shaft, not the sharp point, which lies 1.2 widths further
    // on. For width 50 that is 60 beyond, with the barbs 30 behind and 75 to either side. Lines
    // need that much room after their last point.
    h.moveTo(tip + u * width * 1.2);
    h.lineTo(tip - u * width * 0.6 + n * width * 1.5);
    h.lineTo(tip - u * width * 0.2);
    h.lineTo(tip - u * width * 0.6 - n * width * 1.5);
    h.closeSubpath();
    return h;
}

// A bold arrow along a centre line: a band and a head, inked as one shape.
void arrow(QPainter& p, const QList<QPointF>& line, double width, const QColor& fill, bool bothEnds = false)
{
    QList<double> widths(line.size(), width);
    // The head takes its direction from the point two steps before the end, which is steadier on a
    // curve than the last short step. The line must therefore have at least three points, and with
    // bothEnds its third point is read as well.
    QList<QPainterPath> pieces{ribbonPath(line, widths), arrowHead(line.last(), line[line.size() - 3], width)};
    if (bothEnds)
        pieces.append(arrowHead(line.first(), line[2], width));
    inkedPieces(p, pieces, fill, 5);
}

QList<QPointF> turned(const QList<QPointF>& points, double degrees)
{
    // The points are turned and not the painter, so the arrow heads are worked out from the turned
    // line.
    const QTransform t = rotationAbout(centre, degrees);
    QList<QPointF> out;
    for (const QPointF& q : points)
        out.append(t.map(q));
    return out;
}

void straightArrow(QPainter& p, int v, Rng& rng)
{
    // Ten ways in steps of 36 degrees go once round the circle. The eleventh way, v = 10, points
    // the same way as v = 0 apart from the random shift, but is 64 wide and not 50.
    const QList<QPointF> line = turned(cubicPoints({80, 300}, {200, 300}, {320, 300}, {450, 300}, 8), v * 36 + rng.range(-8, 8));
    arrow(p, line, 50 + (v % 3) * 14, brightColor(v), false);
}

void curvedArrow(QPainter& p, int v, Rng& rng)
{
    // The sign decides the side of the bow. For odd v a bend of 200 puts the control points at y =
    // 200, above the ends, so the arrow arches up; for even v it sags down.
    const double bend = (v % 2 ? 1 : -1) * rng.range(150, 260);
    const QList<QPointF> line =
        turned(cubicPoints({80, 380}, {180, 380 + bend * -0.9}, {400, 380 + bend * -0.9}, {480, 360}, 24), v * 36);
    arrow(p, line, 44, brightColor(v + 2));
}

void loopArrow(QPainter& p, int v, Rng& rng)
{
    // A prolate cycloid: the line runs forward, makes one loop and runs on.
    QList<QPointF> line;
    // d must stay above r * 1.3 = 67.6. Only then does x run backwards around t = 0, which makes
    // the loop; with a smaller d the line would merely wave.
    const double d = rng.range(95, 125), r = 52;
    for (int i = 0; i <= 80; ++i) {
        const double t = -M_PI + 3 * M_PI * i / 80.0;
        // Taking away M_PI / 2, the middle of the range of t, centres the run on x = 300. The sign
        // at the end flips the loop up or down for odd and even v.
        line.append(QPointF(300 + r * 1.3 * (t - M_PI / 2) - d * std::sin(t), 300 + d * std::cos(t) * (v % 2 ? 1 : -1)));
    }
    line = turned(line, v * 36);
    const QColor fill = brightColor(v + 4);
    const double width = 34;
    QPainterPath centreLine;
    centreLine.moveTo(line.first());
    for (const QPointF& q : line)
        centreLine.lineTo(q);
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    inkedPieces(p, {stroker.createStroke(centreLine), arrowHead(line.last(), line[line.size() - 3], width)}, fill, 5);

    // Where the line crosses itself, redraw the later pass over the earlier one, edges and all,
    // so the loop reads as going over and under.
    int over = 0;
    // This holds a squared distance, which is enough for comparing and needs no root.
    double nearest = 1e9;
    for (int i = 0; i < line.size(); ++i)
        for (int j = i + 12; j < line.size(); ++j) {
            const QPointF gap = line[j] - line[i];
            const double distance = QPointF::dotProduct(gap, gap);
            if (distance < nearest) {
                nearest = distance;
                over = j;
            }
        }
    QPainterPath pass;
    // A piece of the line from 8 steps before the crossing to 8 after it, held within the list at
    // both ends.
    pass.moveTo(line[std::max(0, over - 8)]);
    for (int i = std::max(0, over - 8) + 1; i <= std::min(int(line.size()) - 1, over + 8); ++i)
        pass.lineTo(line[i]);
    p.save();
    QPainterPath disc;
    disc.addEllipse(line[over], width * 1.5, width * 1.5);
    // The disc has a radius of 51 and the piece runs further than that on both sides, so its flat
    // ends are cut away and the redrawn part joins the band without a visible end.
    p.setClipPath(disc);
    // Ink first and then the colour, 10 narrower, which leaves an edge of 5 on both sides as on
    // the rest of the arrow.
    strokePath(p, pass, ink(), width + 10, Qt::FlatCap);
    strokePath(p, pass, fill, width, Qt::FlatCap);
    p.restore();
}

void zigzagArrow(QPainter& p, int v, Rng& rng)
{
    QList<QPointF> line;
    const int zigs = 3 + v % 3;
    for (int i = 0; i <= zigs; ++i) {
        // Corners alternate between y = 380 and y = 220, and the last one is pulled to 300 so that
        // the arrow ends on its middle line.
        const QPointF a(80 + i * 420.0 / zigs, 300 + (i % 2 ? -80 : 80) * (i == zigs ? 0 : 1));
        if (i > 0) // straight legs with a few points each, so the band keeps its width at the corners
            for (int k = 1; k < 4; ++k)
                line.append(line.last() + (a - line.last()) * (k / 4.0));
        line.append(a);
    }
    arrow(p, turned(line, v * 36 + rng.range(-10, 10)), 36, brightColor(v + 6));
}

void doubleArrow(QPainter& p, int v, Rng& rng)
{
    const double bend = v % 2 ? rng.range(-150, 150) : 0;
    // With a head at both ends a half turn looks like the start again, so the ten ways are only 18
    // degrees apart and together cover 180. Even v is straight and odd v bends up or down.
    arrow(p, turned(cubicPoints({100, 300}, {220, 300 - bend}, {380, 300 - bend}, {500, 300}, 20), v * 18), 40, brightColor(v + 1),
          true);
}

void sketchArrow(QPainter& p, int v, Rng& rng)
{
    // A quick hand-drawn arrow: a wobbly line and an open head, drawn with a marker.
    const QColor marker = v % 3 == 0 ? ink() : hsv(v * 36, 0.85, 0.85);
    QPainterPath line;
    const QPointF from(90, 420), to(490, 200);
    line.moveTo(from);
    line.cubicTo(QPointF(200, rng.range(150, 350)), QPointF(360, rng.range(250, 450)), to);
    // The line is turned before the tip is read from it, so the head fits the turned line without
    // being turned itself.
    line = rotated(line, centre, v * 36);
    const QPointF tip = line.pointAtPercent(1.0);
    const QPointF back = line.pointAtPercent(0.94);
    // The direction is taken over the last 6 percent of the line. The barbs leave it at 2.6
    // radians, about 149 degrees from forward, so they lie some 31 degrees off the shaft.
    const double a = std::atan2(tip.y() - back.y(), tip.x() - back.x());
    QPainterPath head;
    head.moveTo(tip + QPointF(std::cos(a + 2.6), std::sin(a + 2.6)) * 80);
    head.lineTo(tip);
    head.lineTo(tip + QPointF(std::cos(a - 2.6), std::sin(a - 2.6)) * 80);
    strokePath(p, line, marker, 14 + v % 3 * 3);
    strokePath(p, head, marker, 14 + v % 3 * 3);
}

void circleArrows(QPainter& p, int v, Rng& rng)
{
    const int count = 2 + v % 2;
    const double gap = 40;
    for (int i = 0; i < count; ++i) {
        const double start = rng.range(0, 20) + 360.0 * i / count;
        QList<QPointF> line;
        for (int k = 0; k <= 20; ++k)
            line.append(polar(centre, 200, start + (360.0 / count - gap) * k / 20.0));
        arrow(p, line, 40, brightColor(v + i * 3));
    }
}

void sealBadge(QPainter& p, int v, Rng& rng)
{
    const QColor fill = brightColor(v);
    inked(p, starPath(centre, 270, 240, 24, rng.range(0, 15)), fill, 5);
    QPainterPath ring;
    ring.addEllipse(centre, 200, 200);
    p.setPen(QPen(Qt::white, 8, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(ring);
    // The word is taken by v without wrapping. The box's corners are about 179 from the centre, so
    // the word stays inside the dashed ring of radius 200 even when tilted.
    badgeWord(p, badgeWords[v], QRectF(140, 220, 320, 160), Qt::white, rng, rng.range(-12, 4));
}

void rosette(QPainter& p, int v, Rng& rng)
{
    const QColor fill = brightColor(v + 3);
    // The tails come first and their upper ends cross behind the disc, which hides them.
    for (double side : {-1.0, 1.0}) {
        QPainterPath tail;
        tail.moveTo(300 + side * 30, 330);
        tail.lineTo(300 + side * 140, 570);
        tail.lineTo(300 + side * 95, 540);
        tail.lineTo(300 + side * 70, 590);
        tail.lineTo(300 - side * 40, 360);
        tail.closeSubpath();
        inked(p, tail, shade(fill, 0.85), 5);
    }
    const QPointF c(300, 250);
    inked(p, burstPath(c, 210, 210, 28, 0.12, rng), shade(fill, 1.2), 5);
    QPainterPath disc;
    disc.addEllipse(c, 140, 140);
    inked(p, disc, fill, 5);
    if (v % 2)
        inked(p, starPath(c, 90, 40, 5, 0), QColor(255, 230, 90), 4);
    else
        badgeWord(p, QString::number(v / 2 + 1), QRectF(220, 180, 160, 140), QColor(255, 240, 180), rng);
}

void starBadge(QPainter& p, int v, Rng& rng)
{
    const QColor fill = brightColor(v + 5);
    inked(p, starPath(centre, 290, 150, 5, rng.range(-8, 8)), fill, 6);
    // The box's corners are about 127 from its middle, less than the star's inner radius of 150,
    // so the word keeps to the solid part of the star.
    badgeWord(p, badgeWords[(v + 10) % badgeWords.size()], QRectF(185, 250, 230, 110), Qt::white, rng);
}

void shieldBadge(QPainter& p, int v, Rng& rng)
{
    QPainterPath shield;
    shield.moveTo(300, 50);
    shield.cubicTo(380, 90, 450, 90, 500, 80);
    shield.cubicTo(510, 330, 420, 480, 300, 560);
    shield.cubicTo(180, 480, 90, 330, 100, 80);
    shield.cubicTo(150, 90, 220, 90, 300, 50);
    shield.closeSubpath();
    const QColor fill = shade(brightColor(v + 2), rng.range(0.85, 1.1));
    // Turned before the save below, so the restore takes off only the clip and the emblem keeps
    // the shield's tilt.
    rotateAbout(p, centre, rng.range(-10, 10));
    inked(p, shield, fill, 6);
    p.save();
    // The stripe is a plain rectangle longer than the shield; the clip gives it the curved ends.
    p.setClipPath(shield);
    if (v % 2)
        p.fillRect(QRectF(250, 0, 100, 600), shade(fill, 1.35));
    else
        p.fillRect(QRectF(0, 220, 600, 90), shade(fill, 1.35));
    p.restore();
    // The emblem: a star, a heart, a lightning bolt or a ring.
    const QPointF at(300, 280);
    // Neighbouring ways share an emblem but differ in the stripe: v = 2 has a heart over a level
    // stripe and v = 3 a heart over an upright one. Ways 8 and 9 come back to the star.
    switch ((v / 2) % 4) {
    case 0:
        inked(p, starPath(at, 100, 44, 5, 0), QColor(255, 225, 80), 5);
        break;
    case 1:
        inked(p, heartPath(at, 170), QColor(255, 90, 120), 5);
        break;
    case 2:
        inked(p, boltPath(at + QPointF(30, -120), at + QPointF(-30, 130), 50, 2, rng), QColor(255, 225, 80), 5);
        break;
    default: {
        QPainterPath ring;
        ring.addEllipse(at, 90, 90);
        QPainterPath hole;
        hole.addEllipse(at, 50, 50);
        inked(p, ring.subtracted(hole), Qt::white, 5);
        break;
    }
    }
}

// A ribbon banner: the band, two notched ends folded behind it, an optional word.
void ribbonBanner(QPainter& p, int v, Rng& rng)
{
    const QColor fill = brightColor(v + 6);
    const double arch = (v % 3) * 30;
    const auto bend = [&](QPointF q) {
        // x from 60 to 540 becomes 0 to 1, and the lift is full in the middle and nil at both
        // ends. The clamp matters for the tails, which reach x = 10 and x = 590: there the sine
        // would turn negative and pull them down.
        const double t = (q.x() - 60) / 480;
        return QPointF(q.x(), q.y() - arch * std::sin(M_PI * std::clamp(t, 0.0, 1.0)));
    };
    for (double side : {-1.0, 1.0}) {
        QPainterPath end;
        const double x0 = side < 0 ? 60 : 540;
        end.moveTo(x0 - side * 40, 300);
        end.lineTo(x0 + side * 50, 300);
        end.lineTo(x0 + side * 20, 350);
        end.lineTo(x0 + side * 50, 400);
        end.lineTo(x0 - side * 40, 400);
        end.closeSubpath();
        inked(p, warped(end, bend), shade(fill, 0.78), 5);
        QPainterPath fold;
        fold.moveTo(x0 + side * 40, 270);
        fold.lineTo(x0 + side * 40, 300);
        fold.lineTo(x0 + side * 0, 300);
        fold.closeSubpath();
        inked(p, warped(fold, bend), shade(fill, 0.55), 4);
    }
    QPainterPath band;
    band.moveTo(100, 230);
    // The long edges are cut into steps of 40 so that bend has points to move; with the corners
    // alone there would be nothing in between to lift.
    for (int i = 1; i <= 10; ++i)
        band.lineTo(100 + 40 * i, 230);
    for (int i = 10; i >= 0; --i)
        band.lineTo(100 + 40 * i, 330);
    band.closeSubpath();
    band = warped(band, bend);
    inked(p, band, fill, 5);
    if (v % 2 == 0)
        badgeWord(p, badgeWords[(v + 4) % badgeWords.size()], QRectF(180, 240 - arch, 240, 80), Qt::white, rng);
}

void scrollBanner(QPainter& p, int v, Rng& rng)
{
    static const QColor papers[4] = {QColor(255, 240, 200), QColor(250, 250, 245), QColor(235, 222, 190),
                                     QColor(225, 240, 255)};
    const QColor paper = shade(papers[v % 4], rng.range(0.96, 1.04));
    const double w = rng.range(300, 400), h = rng.range(150, 230);
    rotateAbout(p, centre, rng.range(-8, 8));
    const QRectF sheetRect(300 - w / 2, 300 - h / 2, w, h);
    QPainterPath sheet;
    sheet.addRect(sheetRect);
    inked(p, wobbly(sheet, 2.0, 8, rng), paper, 5);
    for (double side : {-1.0, 1.0}) {
        QPainterPath roll;
        // Each roll is 50 wide and overlaps the sheet by 10, which covers the sheet's wobbly side
        // edge.
        const double x = side < 0 ? sheetRect.left() - 40 : sheetRect.right() - 10;
        roll.addRoundedRect(QRectF(x, sheetRect.top() - 20, 50, h + 40), 25, 25);
        inked(p, roll, shade(paper, 0.85), 5);
        QPainterPath curl;
        curl.addEllipse(QPointF(x + 25, sheetRect.top() - 8), 18, 10);
        inked(p, curl, shade(paper, 0.7), 3);
    }
    if (v % 3 == 0) {
        badgeWord(p, badgeWords[(v + 7) % badgeWords.size()], sheetRect.adjusted(50, 30, -50, -30), shade(paper, 0.9), rng);
    } else {
        // Three lines fit a sheet 150 high and five fit one 230 high. In the tallest case the last
        // line is 168 below the top edge, so it stays on the sheet.
        const int lines = int(h / 34) - 1;
        for (int i = 0; i < lines; ++i) { // lines of writing
            QPainterPath lineOfText;
            const double y = sheetRect.top() + 40 + i * 32;
            lineOfText.moveTo(sheetRect.left() + 40, y);
            lineOfText.lineTo(sheetRect.right() - 40 - (i % 2) * 50, y);
            strokePath(p, lineOfText, shade(paper, 0.75), 6);
        }
    }
    if (v % 3 == 2) { // a wax seal with a ribbon
        // The seal sits on the lower right edge, half over it, and its ribbon tails are painted
        // first so that they hang out from under it.
        const QPointF seal(sheetRect.right() - 60, sheetRect.bottom() - 10);
        for (double side : {-1.0, 1.0}) {
            QPainterPath tail;
            tail.moveTo(seal);
            tail.lineTo(seal + QPointF(side * 30, 90));
            tail.lineTo(seal + QPointF(side * 10, 80));
            tail.closeSubpath();
            inked(p, tail, QColor(40, 90, 200), 3);
        }
        inked(p, burstPath(seal, 44, 44, 12, 0.12, rng), QColor(200, 30, 40), 4);
    }
}

void bunting(QPainter& p, int v, Rng& rng)
{
    const int flags = 5 + v % 3;
    const double sag = rng.range(60, 120);
    // 4t(1 - t) is 0 at both ends and 1 in the middle, so sag is exactly the depth of the cord at
    // its lowest point. String and flags both use this function, which keeps the flags hanging
    // from the cord.
    const auto cord = [&](double t) { return QPointF(40 + 520 * t, 150 + sag * 4 * t * (1 - t)); };
    QPainterPath string;
    string.moveTo(cord(0));
    for (int i = 1; i <= 30; ++i)
        string.lineTo(cord(i / 30.0));
    strokePath(p, string, ink(), 5);
    for (int i = 0; i < flags; ++i) {
        // Each flag takes the middle 76 percent of its share of the cord. With five flags the
        // first runs from t = 0.024 to 0.176, which leaves a gap before the next.
        const double t0 = (i + 0.12) / flags, t1 = (i + 0.88) / flags;
        const QPointF a = cord(t0), b = cord(t1);
        QPainterPath flag;
        flag.moveTo(a);
        flag.lineTo(b);
        if (v % 2)
            flag.lineTo((a + b) / 2 + QPointF(0, 140));
        else {
            flag.lineTo(b + QPointF(0, 120));
            flag.lineTo((a + b) / 2 + QPointF(0, 80));
            flag.lineTo(a + QPointF(0, 120));
        }
        flag.closeSubpath();
        inked(p, flag, brightColor(i + v), 4);
    }
}

void pennant(QPainter& p, int v, Rng& rng)
{
    // The tilt is about the foot of the pole, so the flag swings while the foot stays put.
    rotateAbout(p, QPointF(120, 560), rng.range(-8, 12));
    QPainterPath pole;
    pole.addRoundedRect(QRectF(110, 80, 22, 480), 10, 10);
    inked(p, pole, v % 2 ? QColor(150, 100, 60) : QColor(170, 176, 186), 4);
    const double wave = rng.range(15, 45);
    const double length = rng.range(330, 400);
    QPainterPath flag;
    // The cloth starts at x = 132, the right edge of the pole (110 + 22). In the first two shapes
    // the lower edge is the upper one moved down by 180 and walked backwards, so both edges wave
    // together.
    flag.moveTo(132, 100);
    if (v % 3 == 1) { // a swallowtail
        flag.cubicTo(132 + length * 0.35, 100 - wave, 132 + length * 0.7, 100 + wave, 132 + length, 100);
        flag.lineTo(132 + length * 0.8, 190);
        flag.lineTo(132 + length, 280);
        flag.cubicTo(132 + length * 0.7, 280 + wave, 132 + length * 0.35, 280 - wave, 132, 280);
    } else if (v % 3 == 2) { // a square banner
        flag.cubicTo(132 + length * 0.35, 100 - wave, 132 + length * 0.7, 100 + wave, 132 + length, 100);
        flag.lineTo(132 + length, 280);
        flag.cubicTo(132 + length * 0.7, 280 + wave, 132 + length * 0.35, 280 - wave, 132, 280);
    } else { // a long triangle
        flag.cubicTo(132 + length * 0.35, 100 - wave, 132 + length * 0.7, 140 + wave, 132 + length, 180);
        flag.cubicTo(132 + length * 0.7, 230 - wave, 132 + length * 0.35, 250 + wave, 132, 280);
    }
    flag.closeSubpath();
    const QColor fill = brightColor(v + 7);
    inked(p, flag, fill, 5);
    p.save();
    // The stripe is 400 long, the greatest length a flag can have, and the clip trims it to the
    // actual cloth.
    p.setClipPath(flag);
    if (v % 2)
        p.fillRect(QRectF(132, 160, 400, 40), shade(fill, 1.4));
    else
        inked(p, starPath(QPointF(132 + length * 0.35, 190), 50, 22, 5, 0), QColor(255, 240, 160), 3);
    p.restore();
    QPainterPath knob;
    knob.addEllipse(QPointF(121, 72), 20, 20);
    inked(p, knob, QColor(255, 210, 60), 4);
}

void tag(QPainter& p, int v, Rng& rng)
{
    QPainterPath label;
    label.moveTo(160, 170);
    label.lineTo(500, 170);
    label.lineTo(500, 430);
    label.lineTo(160, 430);
    label.lineTo(80, 300);
    label.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(QPointF(150, 300), 20, 20);
    const QColor fill = brightColor(v + 1);
    p.save();
    rotateAbout(p, centre, rng.range(-20, 20));
    QPainterPath string;
    string.moveTo(150, 300);
    string.cubicTo(80, 200, 40, 150, 60, 80);
    // The string starts in the middle of the hole and is painted before the label. As the hole is
    // really cut out of the label, the string shows through it and passes behind the rest.
    strokePath(p, string, QColor(180, 130, 90), 6);
    inked(p, label.subtracted(hole), fill, 5);
    strokePath(p, hole, ink(), 4);
    badgeWord(p, badgeWords[(v + 13) % badgeWords.size()], QRectF(200, 230, 260, 140), Qt::white, rng);
    p.restore();
}

void boldFrame(QPainter& p, int v, Rng& rng)
{
    // An empty frame: the middle stays transparent so a picture shows through.
    const double w = rng.range(400, 500), h = v % 2 ? rng.range(460, 520) : rng.range(320, 400);
    const QRectF outer(300 - w / 2, 300 - h / 2, w, h);
    const double thickness = 30 + (v % 3) * 10;
    // The corners change every three ways: 16 for v = 0 to 2, 60 for 3 to 5, and so on. As the
    // ornament follows v % 3, each ornament appears with both corner styles.
    const double corner = (v / 3) % 2 ? 60 : 16;
    QPainterPath frame;
    frame.addRoundedRect(outer, corner, corner);
    QPainterPath inner;
    inner.addRoundedRect(outer.adjusted(thickness, thickness, -thickness, -thickness), corner * 0.6, corner * 0.6);
    const QColor fill = brightColor(v + 2);
    inked(p, frame.subtracted(inner), fill, 5);
    // A dashed line along the middle of the border.
    QPainterPath middle;
    middle.addRoundedRect(outer.adjusted(thickness / 2, thickness / 2, -thickness / 2, -thickness / 2), corner * 0.8,
                          corner * 0.8);
    if (v % 2 == 0) {
        p.setPen(QPen(shade(fill, 1.5), 5, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(middle);
    }
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks left or right and the high bit top or bottom. The ornaments sit
        // on the middle line of the border, where they cover the dashed line.
        const QPointF at(i % 2 ? outer.right() - thickness / 2 : outer.left() + thickness / 2,
                         i / 2 ? outer.bottom() - thickness / 2 : outer.top() + thickness / 2);
        switch (v % 3) {
        case 0:
            inked(p, starPath(at, thickness * 0.8, thickness * 0.36, 5, rng.range(-10, 10)), QColor(255, 230, 90), 3);
            break;
        case 1:
            inked(p, heartPath(at, thickness * 1.4), QColor(255, 100, 140), 3);
            break;
        default: {
            QPainterPath dot;
            dot.addEllipse(at, thickness * 0.55, thickness * 0.55);
            inked(p, dot, Qt::white, 3);
            break;
        }
        }
    }
}

void photoFrame(QPainter& p, int v, Rng& rng)
{
    rotateAbout(p, centre, rng.range(-12, 12));
    const bool wide = v % 2;
    const QRectF cardRect = wide ? QRectF(70, 120, 460, 380) : QRectF(110, 70, 380, 450);
    const QRectF windowRect = wide ? QRectF(100, 150, 400, 260) : QRectF(140, 100, 320, 320);
    QPainterPath card;
    card.addRect(cardRect);
    QPainterPath window;
    window.addRect(windowRect);
    inked(p, card.subtracted(window), hsv(40, 0.05 + v * 0.01, 1.0), 4);
    // A doodle on the caption strip.
    const QPointF note((cardRect.left() + cardRect.right()) / 2, (windowRect.bottom() + cardRect.bottom()) / 2);
    if (v % 3 == 0)
        inked(p, heartPath(note, 50), QColor(240, 80, 110), 3);
    else if (v % 3 == 1)
        inked(p, starPath(note, 26, 12, 5, 0), QColor(255, 200, 40), 3);
    // One strip of tape at the left corner, or two for v = 2, 3, 6 and 7. The fill is partly
    // see-through, so the card's edge shows underneath.
    for (int i = 0; i < (v / 2) % 2 + 1; ++i) {
        const double side = i == 0 ? -1.0 : 1.0;
        const QPointF at(cardRect.center().x() + side * (cardRect.width() / 2 - 30), cardRect.top() + 10);
        QPainterPath tape;
        tape.addRect(QRectF(-60, -22, 120, 44));
        tape = rotated(tape.translated(at), at, side * 35 + rng.range(-8, 8));
        const QColor c = brightColor(v + i);
        p.setPen(QPen(QColor(0, 0, 0, 60), 2));
        p.setBrush(QColor(c.red(), c.green(), c.blue(), 170));
        p.drawPath(tape);
    }
}

void ornateFrame(QPainter& p, int v, Rng& rng)
{
    // A scalloped frame, oval or square, with curls on two sides.
    const QColor gold = v % 2 ? QColor(240, 190, 60) : brightColor(v + 4);
    const bool oval = (v / 2) % 2 == 0;
    const QRectF outerRect(60, 70, 480, 460);
    const QRectF windowRect(130, 140, 340, 320);
    QPainterPath outer = cloudPath(outerRect, 18 + v % 3 * 4, 0.12, rng);
    if (!oval) {
        // The path is started afresh, because adding to the scalloped one would keep both
        // outlines.
        outer = QPainterPath();
        outer.addRoundedRect(outerRect, 40, 40);
        outer = wobbly(outer, 6, 10, rng);
    }
    QPainterPath window;
    if (oval)
        window.addEllipse(windowRect);
    else
        window.addRoundedRect(windowRect, 20, 20);
    inked(p, outer.subtracted(window), gold, 5);
    QPainterPath bead;
    if (oval)
        bead.addEllipse(windowRect.adjusted(12, 12, -12, -12));
    else
        bead.addRoundedRect(windowRect.adjusted(-14, -14, 14, 14), 26, 26);
    strokePath(p, bead, shade(gold, 0.7), 6);
    const bool sides = v % 3 != 1;
    for (double side : {-1.0, 1.0}) {
        QPainterPath curl;
        const QPointF c = sides ? QPointF(300 + side * 250, 300) : QPointF(300, 300 + side * 240);
        const double start = sides ? (side > 0 ? 0 : 180) : (side > 0 ? 90 : 270);
        for (int i = 0; i <= 40; ++i) {
            const double t = i / 40.0;
            // The radius shrinks from 50 to 10 over 420 degrees, a little more than one turn. The
            // sign of side reverses the winding, so the two curls mirror each other, each starting
            // on its outward side.
            const QPointF q = polar(c, 50 * (1 - t * 0.8), start + side * 420 * t);
            i == 0 ? curl.moveTo(q) : curl.lineTo(q);
        }
        inkedStroke(p, curl, gold, 14, 4);
    }
}

void filmStrip(QPainter& p, int v, Rng& rng)
{
    const int frames = 2 + v % 2;
    const double length = 180.0 * frames + 40;
    const double bend = (v / 2) % 2 ? rng.range(40, 80) : 0;
    // The origin goes to the centre, is turned and then moved back by half the strip's size. The
    // strip can thus be laid out from (0, 0) and still turns about its own middle. The order of
    // the three calls matters.
    p.translate(centre);
    p.rotate(rng.range(-15, 15));
    p.translate(-length / 2, -110);
    QPainterPath strip;
    strip.addRect(QRectF(0, 0, length, 220));
    QPainterPath holes;
    // The condition keeps the last hole inside the strip: at length 400 the holes run from x = 16
    // to x = 376, eleven along each edge.
    for (double x = 16; x + 20 < length; x += 36) {
        holes.addRoundedRect(QRectF(x, 12, 20, 18), 4, 4);
        holes.addRoundedRect(QRectF(x, 190, 20, 18), 4, 4);
    }
    for (int i = 0; i < frames; ++i)
        holes.addRoundedRect(QRectF(30 + i * 180, 44, 160, 132), 8, 8);
    QPainterPath film = strip.subtracted(holes);
    // Some strips curl like a loose length of film.
    if (bend > 0)
        film = warped(densified(film, 12), [&](QPointF q) { return QPointF(q.x(), q.y() + bend * std::sin(M_PI * q.x() / length)); });
    inked(p, film, v % 3 == 2 ? QColor(90, 60, 40) : QColor(40, 38, 46), 3, QColor(10, 10, 14));
}

void stickyNote(QPainter& p, int v, Rng& rng)
{
    const QColor paper = hsv(55 + v * 30, 0.38, 1.0);
    rotateAbout(p, centre, rng.range(-10, 10));
    QPainterPath note;
    note.moveTo(100, 100);
    note.lineTo(500, 100);
    note.lineTo(500, 420);
    // The lower right corner is cut off here, and the darker flap painted later lies along this
    // cut.
    note.lineTo(420, 500);
    note.lineTo(100, 500);
    note.closeSubpath();
    inked(p, note, paper, 4);
    p.save();
    // The lines run the full width of the note; the clip stops them at the cut corner.
    p.setClipPath(note);
    if (v % 3 == 1) // ruled lines
        for (int y = 170; y < 500; y += 44)
            p.fillRect(QRectF(100, y, 400, 3), shade(paper, 0.8));
    else if (v % 3 == 2) // squared paper
        for (int k = 140; k < 500; k += 40) {
            p.fillRect(QRectF(100, k, 400, 2), shade(paper, 0.85));
            p.fillRect(QRectF(k, 100, 2, 400), shade(paper, 0.85));
        }
    p.restore();
    QPainterPath curl;
    curl.moveTo(500, 420);
    curl.lineTo(430, 430);
    curl.lineTo(420, 500);
    curl.closeSubpath();
    inked(p, curl, shade(paper, 0.82), 4);
    if ((v / 2) % 2) { // a push pin
        QPainterPath pin;
        pin.addEllipse(QPointF(300, 120), 28, 28);
        inked(p, pin, brightColor(v + 5), 4);
        shine(p, QPointF(290, 110), 9, 6);
    } else {
        QPainterPath tape;
        tape.addRect(QRectF(230, 70, 140, 56));
        p.setPen(QPen(QColor(0, 0, 0, 50), 2));
        p.setBrush(QColor(255, 255, 255, 150));
        // The tape is turned about its own middle, (300, 98), so it stays in place on the top
        // edge.
        p.drawPath(rotated(tape, QPointF(300, 98), rng.range(-8, 8)));
    }
}

// Same rule as for joyKinds: the row is (number - 1) % 21, so the order fixes which number shows
// what, and the table's length appears again in funSticker.
const Kind funKinds[21] = {straightArrow, curvedArrow, loopArrow, zigzagArrow,  doubleArrow, sketchArrow, circleArrows,
                           sealBadge,     rosette,     starBadge, shieldBadge,  ribbonBanner, scrollBanner, bunting,
                           pennant,       tag,         boldFrame, photoFrame,   ornateFrame, filmStrip,   stickyNote};

QImage drawSticker(Kind kind, int variant, Rng& rng)
{
    QImage image = transparentCanvas(800, 800);
    QPainter painter(&image);
    prepare(painter);
    // The 600 by 600 field sits inside a margin of 100 on each side, so coordinates from -100 to
    // 700 can be painted. Anything beyond is lost at the canvas edge.
    painter.translate(100, 100);
    kind(painter, variant, rng);
    // The painter is ended before the image is read, so that nothing is still painting on it when
    // it is cropped.
    painter.end();
    return cropToContent(image, 6);
}

}

QImage joySticker(int number, Rng& rng)
{
    // Numbers start at 1, and zero or less would index before the table. Number 20 gives index 19:
    // row 3, the party popper, in way 1. From 129 on the same kinds and ways come round again,
    // though with whatever the generator yields.
    const int index = number - 1;
    return drawSticker(joyKinds[index % 16], (index / 16) % 8, rng);
}

QImage funSticker(int number, Rng& rng)
{
    // 211 numbers for 21 kinds: the last one is an eleventh way of the first kind.
    const int index = number - 1;
    // The way is not wrapped here, so it grows with the number: 50 gives index 49, which is row 7
    // in way 2, a seal reading FUN!. Number 211 gives row 0 in way 10.
    return drawSticker(funKinds[index % 21], index / 21, rng);
}

}
