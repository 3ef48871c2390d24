// Emotion marks drawn next to characters: sweat drops, anger marks, hearts, question and
// exclamation marks, tears, spirals, sparkles, gloom, sleep, ideas and more. Twenty-three kinds,
// each drawn ten ways (colour, count, arrangement, line weight).

#include <QtMath>
#include <cmath>

#include "Generators.h"

namespace gen {

namespace {

// Middle of the 600 by 600 area the marks are laid out in. emotionMark shifts the painter by 100,
// so this point lands at (400, 400), the middle of its 800 by 800 canvas.
const QPointF centre(300, 300);
// Opacity of the white gloss on drops, hearts and bulbs.
constexpr int glossAlpha = 215;

// A heavy glyph ("?", "!", "Z") as an inked mark with a little depth.
void glyphMark(QPainter& p, const QString& text, QPointF at, double height, const QColor& fill, double rotation,
               Rng& rng, double outline = 5)
{
    QFont font = Fonts::pick({"Bangers-Regular.ttf", "LilitaOne-Regular.ttf", "Boogaloo-Regular.ttf",
                              "Ranchers-Regular.ttf", "ConcertOne-Regular.ttf"},
                             200, &rng);
    QPainterPath glyph = textPath(text, font, QPointF(0, 0));
    const QRectF b = glyph.boundingRect();
    // Scales by the measured bounds of the glyph and not by font size, so a mark comes out
    // `height` tall whichever font was picked. Longer texts just get wider.
    const double s = height / b.height();
    // QTransform applies the last call first: the glyph is centred on the origin, scaled, rotated,
    // and only then moved to `at`. Another order would rotate it around some other point.
    QTransform t;
    t.translate(at.x(), at.y());
    t.rotate(rotation);
    t.scale(s, s);
    t.translate(-b.center().x(), -b.center().y());
    glyph = t.map(glyph);
    p.save();
    // The offset copy goes down first and the main glyph covers most of it, leaving an edge. With
    // an outline of 5 the shift is (4, 5.5).
    p.translate(outline * 0.8, outline * 1.1);
    inked(p, glyph, shade(fill, 0.5), outline);
    p.restore();
    inked(p, glyph, fill, outline);
}

// Short ink strokes fanning out from the centre between two radii, `count` of them
// `stepDegrees` apart: the lines that make a mark pop.
void popLines(QPainter& p, int count, double fromDegrees, double stepDegrees, double inner, double outer)
{
    for (int k = 0; k < count; ++k) {
        const double a = fromDegrees + k * stepDegrees;
        QPainterPath line;
        line.moveTo(polar(centre, inner, a));
        line.lineTo(polar(centre, outer, a));
        strokePath(p, line, ink(), 7);
    }
}

void sweatDrops(QPainter& p, int v, Rng& rng)
{
    const int count = 1 + v % 3;
    const QColor blue = hsv(200 + v * 3, 0.55 + (v % 2) * 0.2, 1.0);
    for (int i = 0; i < count; ++i) {
        const double size = (count == 1 ? 300 : 220) * (1.0 - i * 0.22);
        const double tilt = count == 1 ? rng.range(-20, 20) : -30 + i * 30;
        // Spreads the drops evenly about the centre, with the outer ones lower. Three drops sit at
        // x offsets -190, 0 and 190 and y offsets 60, 0 and 60; two sit at x offsets -95 and 95,
        // both 30 down.
        const QPointF at = centre + QPointF((i - (count - 1) / 2.0) * 190, std::abs(i - (count - 1) / 2.0) * 60);
        inked(p, dropPath(at, size, tilt), blue, 5);
        shine(p, at + QPointF(-size * 0.08, size * 0.12), size * 0.06, size * 0.1, tilt, glossAlpha);
    }
    if (v >= 5) // flying off: short motion marks
        for (int i = 0; i < 3; ++i) {
            QPainterPath line;
            const QPointF a = centre + QPointF(-200 + i * 30, -160 + i * 50);
            line.moveTo(a);
            line.lineTo(a + QPointF(-60, -30));
            strokePath(p, line, ink(), 6);
        }
}

void angerMark(QPainter& p, int v, Rng& rng)
{
    // Four bent bars around an empty middle, each bowing towards it: the popping vein.
    const QColor red = v % 3 == 2 ? QColor(255, 255, 255) : hsv(355 + v * 2, 0.85, 0.9);
    const double radius = 190;
    const double width = 38 + (v % 4) * 8;
    // The disc has to be painted before the bars, which would otherwise vanish under it.
    if (v % 3 == 2) { // white mark on a red disc
        QPainterPath disc;
        disc.addEllipse(centre, 250, 250);
        inked(p, disc, hsv(355, 0.85, 0.85), 5);
    }
    const double turn = rng.range(-15, 15) + (v >= 5 ? 20 : 0);
    for (int k = 0; k < 4; ++k) {
        const double a = 45 + 90 * k + turn;
        QPainterPath bar;
        bar.moveTo(polar(centre, radius, a - 32));
        // The control point at a quarter of the radius pulls the bar inwards. Its ends lie 190
        // from the centre while its middle comes to about 104, which leaves the centre empty. Each
        // bar spans 64 of its 90 degrees, so neighbours do not touch.
        bar.quadTo(polar(centre, radius * 0.25, a), polar(centre, radius, a + 32));
        inkedStroke(p, bar, red, width, 5);
    }
    // The lines start at radius 270, outside the disc of radius 250 that v = 5 also draws.
    if (v % 2)
        popLines(p, 3, -70, 22, 270, 320);
}

void bigHeart(QPainter& p, int v, Rng& rng)
{
    // Indexed directly by v, so v must stay within 0 to 9.
    static const QColor fills[10] = {QColor(232, 34, 60),  QColor(255, 105, 160), QColor(200, 20, 90),
                                     QColor(255, 80, 80),  QColor(255, 150, 190), QColor(180, 30, 140),
                                     QColor(250, 60, 110), QColor(255, 120, 120), QColor(220, 50, 50),
                                     QColor(255, 175, 205)};
    const double size = 440;
    const QPainterPath heart = rotated(heartPath(centre, size), centre, rng.range(-14, 14));
    // The echoes are 1.12 and 1.24 times the heart, scaled about the centre. They are stroked
    // before the heart so that its fill lies on top.
    if (v % 2) { // a beat: echo outlines around it
        for (int i = 1; i <= 2; ++i) {
            QTransform t;
            t.translate(centre.x(), centre.y());
            t.scale(1 + i * 0.12, 1 + i * 0.12);
            t.translate(-centre.x(), -centre.y());
            strokePath(p, t.map(heart), shade(fills[v], 1.2), 6);
        }
    }
    inked(p, heart, fills[v], 6);
    p.save();
    // Clipping to the heart turns the big off-centre ellipse into a shaded lower right side. The
    // restore must come before the gloss and the sparkle, because the sparkle reaches past the
    // heart's edge.
    p.setClipPath(heart);
    p.setPen(Qt::NoPen);
    p.setBrush(shade(fills[v], 0.78));
    p.drawEllipse(centre + QPointF(size * 0.25, size * 0.32), size * 0.55, size * 0.45);
    p.restore();
    shine(p, centre + QPointF(-size * 0.24, -size * 0.2), size * 0.08, size * 0.05, -35, glossAlpha);
    if (v >= 6)
        inked(p, sparklePath(centre + QPointF(size * 0.42, -size * 0.38), 110), QColor(255, 240, 140), 4);
}

void floatingHearts(QPainter& p, int v, Rng& rng)
{
    const int count = 3 + v % 4;
    for (int i = 0; i < count; ++i) {
        // Runs from 0 to 1 over the hearts. The count is at least 3, so the divisor is never zero.
        const double t = double(i) / (count - 1);
        const double size = 200 - t * 110 + rng.range(-15, 15);
        // The hearts climb from about (120, 470) to (480, 110) while their size falls from about
        // 200 to 90, each value with some random jitter.
        const QPointF at(120 + t * 360 + rng.range(-30, 30), 470 - t * 360 + rng.range(-30, 30));
        // The remainder keeps the hue between 340 and 379, a span of reds and pinks around the end
        // of the colour circle.
        const QColor fill = hsv(340 + (v * 9 + i * 12) % 40, 0.55 + 0.1 * (i % 3), 1.0);
        const QPainterPath heart = rotated(heartPath(at, size), at, rng.range(-25, 25));
        inked(p, heart, fill, v % 2 ? 4 : 0, shade(fill, 0.45));
        shine(p, at + QPointF(-size * 0.22, -size * 0.2), size * 0.08, size * 0.05, -35, glossAlpha);
    }
}

void brokenHeart(QPainter& p, int v, Rng& rng)
{
    const QColor fill = v % 2 ? QColor(150, 60, 200) : hsv(350 + v * 2, 0.8, 0.85);
    const QPainterPath heart = heartPath(centre, 460);
    // A zigzag crack from the notch to the point.
    QPainterPath left, right;
    QList<QPointF> crack;
    const int zigs = 4 + v % 3;
    for (int i = 0; i <= zigs; ++i) {
        const double t = double(i) / zigs;
        // The first and last points stay on the centre line, and those between swing left and
        // right by 18 to 34. With v = 0 there are five points, 90 apart, from y = 150 to y = 510.
        crack.append(QPointF(centre.x() + (i % 2 ? 1 : -1) * (i == 0 || i == zigs ? 0 : rng.range(18, 34)),
                             centre.y() - 150 + t * 360));
    }
    // Closes the crack into an area covering everything to its left, drawn far beyond the heart so
    // that only the crack line cuts it.
    left.moveTo(-100, -100);
    left.lineTo(crack.first().x(), -100);
    for (const QPointF& q : crack)
        left.lineTo(q);
    left.lineTo(crack.last().x(), 700);
    left.lineTo(-100, 700);
    left.closeSubpath();
    QPainterPath whole;
    whole.addRect(-100, -100, 800, 800);
    // Taking the rest of the same rectangle gives the right side exactly the same jagged edge, so
    // the two halves match along the crack.
    right = whole.subtracted(left);
    const double gap = 16 + v * 3;
    for (int side = 0; side < 2; ++side) {
        QPainterPath half = heart.intersected(side == 0 ? left : right);
        // Each half turns about a point near the heart's tip, so the tops move most, and is then
        // pushed sideways. At v = 0 that is 6 degrees and 16 units a side, at v = 9 it is 15
        // degrees and 43 units.
        half = rotated(half, QPointF(centre.x(), centre.y() + 200), side == 0 ? -6 - v : 6 + v)
                   .translated(side == 0 ? -gap : gap, 0);
        inked(p, half, fill, 6);
    }
    if (v >= 5) // a falling tear of sadness beside it
        inked(p, dropPath(centre + QPointF(240, 160), 90, 0), QColor(120, 200, 255), 4);
}

void questionMarks(QPainter& p, int v, Rng& rng)
{
    const int count = 1 + v % 3;
    const QColor fill = v >= 5 ? hsv(210 + v * 12, 0.6, 1.0) : hsv(45 + v * 5, 0.8, 1.0);
    for (int i = 0; i < count; ++i) {
        // A lone mark is 440 tall. In a group the heights step down as 330, 260 and 190.
        const double h = count == 1 ? 440 : 330 - i * 70;
        glyphMark(p, "?", centre + QPointF((i - (count - 1) / 2.0) * 180, i * 40 - 20), h, fill,
                  (i - (count - 1) / 2.0) * 18 + rng.range(-8, 8), rng);
    }
}

void exclamationMarks(QPainter& p, int v, Rng& rng)
{
    const int count = 1 + v % 3;
    const QColor fill = v >= 5 ? hsv(0 + v * 4, 0.85, 1.0) : hsv(50, 0.9, 1.0);
    // Only v = 3 and v = 7 get the burst. It is drawn before the marks so they stand on top of it.
    if (v % 4 == 3) // a small burst behind
        inked(p, burstPath(centre, 260, 260, 12, 0.3, rng), QColor(255, 255, 255), 5);
    // In a group of three the middle mark is 440 tall and the outer two 360, leaning apart by
    // about 14 degrees each.
    for (int i = 0; i < count; ++i)
        glyphMark(p, "!", centre + QPointF((i - (count - 1) / 2.0) * 130, 0), 440 - std::abs(i - (count - 1) / 2.0) * 80,
                  fill, (i - (count - 1) / 2.0) * 14 + rng.range(-6, 6), rng);
}

void interrobang(QPainter& p, int v, Rng& rng)
{
    static const char* const marks[10] = {"?!", "!?", "!!?", "?!?", "?!", "!?!", "?\?!", "!?", "?!!", "?!"};
    glyphMark(p, marks[v], centre, 380, hsv(20 + v * 31, 0.75, 1.0), rng.range(-14, 14), rng);
    if (v % 2)
        popLines(p, 4, -150, 40, 250, 310);
}

void tears(QPainter& p, int v, Rng& rng)
{
    const QColor blue = hsv(198 + v * 2, 0.5, 1.0);
    if (v % 2 == 0) {
        // Two streams gushing sideways and down, as from crying eyes.
        const double spread = rng.range(120, 230);
        const double fall = rng.range(280, 400);
        const double thickness = rng.range(20, 34);
        for (double side : {-1.0, 1.0}) {
            QList<QPointF> line;
            QList<double> widths;
            for (int i = 0; i <= 10; ++i) {
                const double t = i / 10.0;
                // The sideways move grows evenly with t but the fall with its square, so the
                // stream leaves nearly level and then bends down, as thrown water does.
                line.append(QPointF(300 + side * (40 + spread * t), 120 + fall * t * t));
                widths.append(thickness + 40 * t);
            }
            inked(p, ribbonPath(line, widths), blue, 4);
            // Loose drops continue from the end of the stream, one for v = 0 and 2, two for 4 and
            // 6, three for 8, with sizes 70, 55 and 40.
            for (int k = 0; k <= v / 4; ++k)
                inked(p, dropPath(line.last() + QPointF(side * (30 + k * 40), 70 + k * 50), 70 - k * 15, 0), blue, 3.5);
        }
    } else {
        // Tear drops falling in a row, some already splashed into a puddle.
        QPainterPath puddle;
        // The puddle is painted first so that drops overlapping it appear in front.
        puddle.addEllipse(QPointF(300, 520), 220, 44);
        inked(p, puddle, blue, 4);
        for (int i = 0; i < 3 + v % 3; ++i) {
            const QPointF at(150 + i * 90 + rng.range(-15, 15), 140 + (i % 2) * 110 + rng.range(-20, 20));
            inked(p, dropPath(at, rng.range(90, 130), 0), blue, 4);
            shine(p, at + QPointF(-10, 12), 8, 12, -35, glossAlpha);
        }
    }
}

// Radius and angle both grow evenly with t, so the windings are equally spaced. `turns` must be at
// least 1/48, or the step count is zero and the division by it has no usable result.
QPainterPath spiral(QPointF c, double radius, double turns, double startDegrees)
{
    QPainterPath path;
    // 48 straight segments per turn, 7.5 degrees each, are fine enough to look round; 3.2 turns
    // make 153 steps.
    const int steps = int(turns * 48);
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const QPointF q = polar(c, radius * t, startDegrees + 360 * turns * t);
        i == 0 ? path.moveTo(q) : path.lineTo(q);
    }
    return path;
}

void dizzySpiral(QPainter& p, int v, Rng& rng)
{
    const QColor color = v % 3 == 0 ? QColor(255, 255, 255) : hsv(v * 36, 0.65, 1.0);
    // Even variants get one large spiral, odd ones a pair side by side like two eyes, each with
    // its own random starting angle.
    if (v % 2 == 0) {
        inkedStroke(p, spiral(centre, 250, 3.2, rng.range(0, 360)), color, 24, 6);
    } else {
        inkedStroke(p, spiral(centre + QPointF(-130, 0), 140, 2.6, rng.range(0, 360)), color, 18, 5);
        inkedStroke(p, spiral(centre + QPointF(130, 0), 140, 2.6, rng.range(0, 360)), color, 18, 5);
    }
}

void dizzyStars(QPainter& p, int v, Rng& rng)
{
    // Little stars and birds circling on an orbit.
    const double ry = 70 + v * 6;
    QPainterPath orbit;
    orbit.addEllipse(centre, 250, ry);
    QPen dash(ink(), 5, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    p.drawPath(orbit);
    const int count = 3 + v % 3;
    const double phase = rng.range(0, 360);
    for (int i = 0; i < count; ++i) {
        // Equal angles around the orbit from a shared random phase, so the stars keep their
        // spacing however the ring is turned.
        const double a = phase + 360.0 * i / count;
        const QPointF at(centre.x() + 250 * std::cos(qDegreesToRadians(a)), centre.y() + ry * std::sin(qDegreesToRadians(a)));
        // Y grows downwards, so a sine of 1 is the bottom of the orbit. Stars are 90 there and 60
        // at the top, which makes the lower ones seem nearer.
        const double size = 60 + 30 * (std::sin(qDegreesToRadians(a)) + 1) / 2;
        inked(p, starPath(at, size, size * 0.45, 5, rng.range(-20, 20)), hsv(50 + (v % 2) * 150 + i * 8, 0.8, 1.0), 4);
    }
}

void sparkles(QPainter& p, int v, Rng& rng)
{
    const int count = 3 + v % 4;
    for (int i = 0; i < count; ++i) {
        const double size = i == 0 ? 320 : rng.range(90, 170);
        // The first sparkle is the large main one near the centre. The others circle it at 170 to
        // 240 units, 70 degrees apart with a little jitter.
        const QPointF at = i == 0 ? centre + QPointF(-40, 20) : polar(centre + QPointF(-40, 20), rng.range(170, 240), -160 + i * 70 + rng.range(-15, 15));
        const QColor fill = v >= 5 ? hsv(v * 40 + i * 20, 0.35, 1.0) : hsv(48, 0.65 - i * 0.05, 1.0);
        inked(p, sparklePath(at, size, 0.18 + (v % 3) * 0.05, rng.range(-10, 10)), fill, 4);
    }
}

void gloom(QPainter& p, int v, Rng& rng)
{
    // A small dark cloud with gloomy vertical lines hanging from it.
    const QColor cloud = hsv(230 + v * 4, 0.2, 0.35 + v * 0.03);
    const int lines = 5 + v % 3;
    for (int i = 0; i < lines; ++i) {
        QPainterPath line;
        // Spreads the lines evenly from x = 130 to x = 470. There are at least five of them, so
        // the divisor cannot be zero.
        const double x = 130 + i * (340.0 / (lines - 1));
        line.moveTo(x, 240);
        const double end = rng.range(430, 560);
        if (v % 2)
            line.cubicTo(x - 14, 320, x + 14, 400, x, end);
        else
            line.lineTo(x, end);
        strokePath(p, line, hsv(240, 0.3, 0.3), 7);
    }
    // The cloud comes last because the lines start at y = 240, inside its box from 90 to 290, and
    // their upper ends should be hidden.
    shadedPuffs(p, puffCircles(QRectF(80, 90, 440, 200), 9, 45, 85, rng), cloud, 4);
}

void sleepZ(QPainter& p, int v, Rng& rng)
{
    const int count = 3 + v % 2;
    const QColor fill = hsv(205 + v * 12, 0.45, 1.0);
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / (count - 1);
        // The letters rise from (130, 470) at height 120 to (460, 130) at height 280. glyphMark
        // scales to the measured height, so the small "z" of the later variants is as tall as the
        // capital.
        glyphMark(p, v >= 6 ? "z" : "Z", QPointF(130 + t * 330, 470 - t * 340), 120 + t * 160, fill, rng.range(-20, 10), rng);
    }
    if (v % 3 == 0) { // a sleep bubble
        QPainterPath bubble;
        bubble.addEllipse(QPointF(150, 520), 60, 50);
        inked(p, bubble, QColor(220, 240, 255, 220), 4);
        shine(p, QPointF(130, 500), 14, 9, -35, glossAlpha);
    }
}

void fuming(QPainter& p, int v, Rng& rng)
{
    // Two clouds of steam blown out to the sides, as from an angry head, with the blast lines
    // that shot them there.
    const QColor puff = v % 2 ? QColor(250, 250, 252) : hsv(0, 0.12 + v * 0.02, 1.0);
    for (double side : {-1.0, 1.0}) {
        const QPointF cloud(300 + side * 200, 230 + rng.range(-20, 20));
        for (int k = 0; k < 2; ++k) {
            QPainterPath blast;
            const QPointF from(300 + side * (30 + k * 40), 430 - k * 20);
            blast.moveTo(from);
            // The blast lines end within the cloud's box, on the side facing the middle. The puffs
            // are drawn afterwards and go over those ends, so the lines seem to feed the steam.
            blast.quadTo(from + QPointF(side * 20, -120), cloud + QPointF(-side * 80, 40 + k * 30));
            strokePath(p, blast, ink(), 7);
        }
        shadedPuffs(p, puffCircles(QRectF(cloud.x() - 120, cloud.y() - 90, 240, 180), 6 + v % 3, 40, 70, rng), puff, 4);
    }
    if (v >= 4)
        inked(p, starPath(QPointF(300, 170), 60, 24, 4 + v % 3, rng.range(0, 30)), hsv(0, 0.85, 0.95), 4);
}

void idea(QPainter& p, int v, Rng& rng)
{
    // A lit bulb with rays.
    const QColor glow = hsv(52 - v * 2, 0.75, 1.0);
    const QPointF bulb(300, 260);
    // Nine rays at 22.5 degree steps fill a half circle including both ends. They start at radius
    // 175, clear of the glass at 130, and alternate between reaching 230 and 260.
    for (int k = 0; k < 9; ++k) {
        QPainterPath ray;
        const double a = -180 + k * 22.5;
        ray.moveTo(polar(bulb, 175, a));
        ray.lineTo(polar(bulb, 230 + (k % 2) * 30, a));
        inkedStroke(p, ray, glow, 12, 4);
    }
    QPainterPath glass;
    glass.addEllipse(bulb, 130, 130);
    QPainterPath neck;
    neck.moveTo(bulb + QPointF(-80, 90));
    neck.lineTo(bulb + QPointF(-55, 180));
    neck.lineTo(bulb + QPointF(55, 180));
    neck.lineTo(bulb + QPointF(80, 90));
    neck.closeSubpath();
    // Joining the two shapes first gives a single outline. Inked separately, they would show a
    // line where the neck enters the bulb.
    inked(p, glass.united(neck), glow, 6);
    QPainterPath screw;
    screw.addRoundedRect(QRectF(bulb.x() - 60, bulb.y() + 180, 120, 70), 14, 14);
    inked(p, screw, QColor(160, 168, 180), 5);
    for (int i = 0; i < 2; ++i) {
        QPainterPath thread;
        thread.moveTo(bulb.x() - 58, bulb.y() + 205 + i * 22);
        thread.lineTo(bulb.x() + 58, bulb.y() + 200 + i * 22);
        strokePath(p, thread, ink(), 5);
    }
    QPainterPath filament;
    filament.moveTo(bulb + QPointF(-40, 80));
    for (int i = 0; i < 4; ++i)
        filament.lineTo(bulb + QPointF(-30 + i * 20, i % 2 ? 10 : 40));
    filament.lineTo(bulb + QPointF(40, 80));
    strokePath(p, filament, hsv(25, 0.9, 0.9), 7);
    shine(p, bulb + QPointF(-60, -60), 26, 16, -35, glossAlpha);
    if (v % 2)
        inked(p, sparklePath(bulb + QPointF(170, -150), 90), Qt::white, 4);
    // This variant uses no randomness, but the parameter must stay because every function in the
    // `kinds` table has the same signature.
    Q_UNUSED(rng);
}

QPainterPath noteHead(QPointF at, double size)
{
    QPainterPath head;
    head.addEllipse(QPointF(0, 0), size * 0.62, size * 0.44);
    return rotated(head.translated(at), at, -24);
}

void musicNotes(QPainter& p, int v, Rng& rng)
{
    const QColor fill = v % 3 == 0 ? ink() : hsv(v * 36 + 10, 0.7, 0.95);
    const QColor edge = v % 3 == 0 ? ink() : shade(fill, 0.45);
    const int notes = 1 + v % 3;
    for (int i = 0; i < notes; ++i) {
        const double s = 110 - i * 18;
        const QPointF at(140 + i * 150 + rng.range(-20, 20), 470 - i * 110 + rng.range(-20, 20));
        // Beamed pairs and single flagged notes alternate within a picture, and the parity of v
        // decides which comes first. With v = 2 the three are beamed, flagged, beamed.
        const bool beamed = (i + v) % 2 == 0;
        const QPointF stemTop = at + QPointF(s * 0.55, -s * 2.6);
        QPainterPath stem;
        stem.moveTo(at + QPointF(s * 0.55, -s * 0.1));
        stem.lineTo(stemTop);
        if (beamed) {
            // Two notes joined by a thick beam.
            const QPointF second = at + QPointF(s * 1.6, -s * 0.4);
            stem.moveTo(second + QPointF(s * 0.55, -s * 0.1));
            // The second stem ends as far above its own head as the first does, so the stems are
            // equal in length and the beam runs parallel to the line between the heads.
            stem.lineTo(stemTop + QPointF(s * 1.6, -s * 0.4));
            strokePath(p, stem, edge, 14);
            QPainterPath beam;
            beam.moveTo(stemTop);
            beam.lineTo(stemTop + QPointF(s * 1.6, -s * 0.4));
            // Square caps carry the beam half its width, 15 units, past both stem tops and give it
            // blunt corners.
            strokePath(p, beam, edge, 30, Qt::SquareCap);
            inked(p, noteHead(second, s), fill, 3, edge);
        } else {
            strokePath(p, stem, edge, 14);
            QPainterPath flag;
            flag.moveTo(stemTop);
            flag.cubicTo(stemTop + QPointF(20, 60), stemTop + QPointF(90, 60), stemTop + QPointF(60, 150));
            strokePath(p, flag, edge, 16);
        }
        // The head is inked after the stem so that it covers the stem's lower end.
        inked(p, noteHead(at, s), fill, 3, edge);
    }
}

void blush(QPainter& p, int v, Rng& rng)
{
    // Rosy cheek ovals with hatch lines, one for each cheek.
    const QColor pink = hsv(350 + v * 2, 0.35 + (v % 3) * 0.1, 1.0);
    for (double side : {-1.0, 1.0}) {
        const QPointF at(300 + side * 150, 300);
        QPainterPath cheek;
        cheek.addEllipse(at, 110, 64);
        p.setPen(Qt::NoPen);
        p.setBrush(pink);
        p.drawPath(cheek);
        const int hatches = 3 + v % 3;
        for (int i = 0; i < hatches; ++i) {
            QPainterPath hatch;
            // Places the hatches evenly over 120 units; three of them are 60 apart. The count
            // never drops below 3, which keeps the divisor above zero.
            const double x = at.x() - 60 + i * (120.0 / (hatches - 1));
            hatch.moveTo(x + 16, at.y() - 34);
            hatch.lineTo(x - 16, at.y() + 34);
            strokePath(p, hatch, shade(pink, 0.55), 8);
        }
    }
    if (v >= 5)
        inked(p, heartPath(QPointF(300, 150), 90), QColor(255, 90, 130), 4);
    Q_UNUSED(rng);
}

void shockLines(QPainter& p, int v, Rng& rng)
{
    // Spiky lines bursting around an empty centre: a surprised or startled face goes there.
    const int count = 10 + v;
    for (int i = 0; i < count; ++i) {
        const double a = 360.0 * i / count + rng.range(-5, 5);
        QPainterPath spike;
        const double r0 = 150 + rng.range(0, 30);
        const double r1 = 260 + rng.range(0, 40);
        // Each spike is a thin triangle with a base 6 degrees wide and its tip outwards. No base
        // lies closer than 150 to the centre, which leaves room for the "!" of height 200 drawn
        // there from v = 5.
        spike.moveTo(polar(centre, r0, a - 3));
        spike.lineTo(polar(centre, r1, a));
        spike.lineTo(polar(centre, r0, a + 3));
        spike.closeSubpath();
        // Even variants are solid ink with an outline width of 0, odd ones are yellow with an
        // outline of 3.
        inked(p, spike, v % 2 ? hsv(50, 0.9, 1.0) : ink(), v % 2 ? 3 : 0);
    }
    if (v >= 5)
        glyphMark(p, "!", centre + QPointF(0, 0), 200, hsv(0, 0.85, 1.0), 0, rng);
}

void scribble(QPainter& p, int v, Rng& rng)
{
    // A tangled scribble cloud: grumbling, frustration.
    QPainterPath path;
    QPointF at = centre;
    path.moveTo(at);
    const int loops = 18 + v * 2;
    for (int i = 0; i < loops; ++i) {
        const QPointF next = centre + QPointF(rng.range(-170, 170), rng.range(-110, 110));
        // The control points are random around each end and are not lined up with the previous
        // curve. The path therefore stays connected but turns sharply at the joints, which gives
        // the tangle.
        const QPointF c1 = at + QPointF(rng.range(-120, 120), rng.range(-120, 120));
        const QPointF c2 = next + QPointF(rng.range(-120, 120), rng.range(-120, 120));
        path.cubicTo(c1, c2, next);
        at = next;
    }
    const QColor color = v % 2 ? ink() : hsv(v * 30, 0.8, 0.7);
    // The remainder and the product bind before the sum, so the widths are 8, 10 and 12.
    strokePath(p, path, color, 8 + v % 3 * 2);
    if (v >= 6) // a spark of temper flying off it
        inked(p, starPath(centre + QPointF(210, -150), 50, 20, 5, 10), hsv(50, 0.9, 1.0), 4);
}

void stormCloud(QPainter& p, int v, Rng& rng)
{
    const QColor cloud = hsv(220, 0.15, 0.4 + v * 0.03);
    shadedPuffs(p, puffCircles(QRectF(70, 70, 460, 230), 10, 50, 95, rng), cloud, 5);
    const int bolts = 1 + v % 2;
    for (int i = 0; i < bolts; ++i) {
        const double x = bolts == 1 ? 300 : 220 + i * 160;
        // The bolts start at y = 240, inside the cloud's box that ends at 300, and are drawn after
        // the cloud, so they come out in front of it.
        inked(p, boltPath(QPointF(x, 240), QPointF(x + rng.range(-40, 40), 540), 40, 3, rng), hsv(52, 0.85, 1.0), 5);
    }
    if (v >= 4)
        for (int i = 0; i < 6; ++i) {
            QPainterPath drop;
            const double x = 120 + i * 70;
            drop.moveTo(x, 300);
            drop.lineTo(x - 14, 360);
            strokePath(p, drop, hsv(205, 0.6, 0.9), 7);
        }
}

QPainterPath flower(QPointF at, double size, int petals, double turn)
{
    QPainterPath path;
    // Neighbouring petals overlap. With the default odd-even rule the overlaps would be left
    // unpainted; the winding rule fills them.
    path.setFillRule(Qt::WindingFill);
    for (int i = 0; i < petals; ++i)
        path.addEllipse(polar(at, size * 0.3, turn + 360.0 * i / petals), size * 0.26, size * 0.26);
    return path;
}

void blossoms(QPainter& p, int v, Rng& rng)
{
    // Little flowers popping up around a happy character.
    const int count = 3 + v % 4;
    for (int i = 0; i < count; ++i) {
        const double size = i == 0 ? 240 : rng.range(100, 160);
        const QPointF at = i == 0 ? centre : polar(centre, rng.range(190, 240), 360.0 * i / count + rng.range(-10, 10));
        const QColor petal = hsv(v * 36 + i * 50, 0.5, 1.0);
        const int petals = 5 + (v + i) % 2;
        // Drawn once and kept, because the outlines below and the filled flower must use the same
        // turn to line up.
        const double turn = rng.range(0, 72);
        p.setPen(QPen(ink(), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // Each petal is outlined on its own with an 8 wide pen, and the flower is then filled over
        // them. The fill hides the inner half of the lines and those crossing other petals,
        // leaving an outer edge of about 4.
        for (int k = 0; k < petals; ++k)
            p.drawEllipse(polar(at, size * 0.3, turn + 360.0 * k / petals), size * 0.26, size * 0.26);
        p.setPen(Qt::NoPen);
        p.setBrush(petal);
        p.drawPath(flower(at, size, petals, turn));
        QPainterPath middle;
        // The petals stop short of the flower's centre, with a radius of 0.26 against a distance
        // of 0.3. This disc of 0.17 covers the gap.
        middle.addEllipse(at, size * 0.17, size * 0.17);
        inked(p, middle, hsv(45, 0.85, 1.0), 3);
    }
}

void speechless(QPainter& p, int v, Rng& rng)
{
    // Three dots of an awkward silence, with a sweat drop when it gets really awkward.
    const QColor fill = v % 2 ? ink() : hsv(v * 40, 0.6, 0.9);
    for (int i = 0; i < 3; ++i) {
        QPainterPath dot;
        // From v = 5 the row climbs to the right, with the dots at y = 330, 300 and 270.
        dot.addEllipse(QPointF(130 + i * 150, 330 + (v >= 5 ? -i * 30 : 0)), 44, 44);
        inked(p, dot, fill, 4);
    }
    if (v % 3 != 1)
        inked(p, dropPath(QPointF(500, 160), 150, 20), QColor(130, 205, 255), 5);
    Q_UNUSED(rng);
}

using Kind = void (*)(QPainter&, int, Rng&);
// The position in this table decides which mark a number stands for, so reordering or inserting
// entries changes existing numbers. The length must match the 23 used in emotionMark.
const Kind kinds[23] = {sweatDrops,  angerMark, bigHeart, floatingHearts, brokenHeart, questionMarks,
                        exclamationMarks, interrobang, tears, dizzySpiral, dizzyStars, sparkles,
                        gloom,       sleepZ,    fuming,   idea,           musicNotes,  blush,
                        shockLines,  scribble,  stormCloud, blossoms,     speechless};

}

// Numbers start at 1; zero or less would index outside the table. They run through all kinds
// before moving to the next variant: 1 is the first kind with v = 0, 24 the same kind with v = 1,
// and 230 the last kind with v = 9. The final remainder keeps v within 0 to 9, which the ten-entry
// tables rely on.
QImage emotionMark(int number, Rng& rng)
{
    const int index = number - 1;
    QImage image = transparentCanvas(800, 800);
    QPainter painter(&image);
    prepare(painter);
    // Leaves a border of 100 around the layout area for parts that reach outside it. The crop at
    // the end removes whatever stays empty.
    painter.translate(100, 100);
    kinds[index % 23](painter, (index / 23) % 10, rng);
    painter.end();
    return cropToContent(image, 6);
}

}
