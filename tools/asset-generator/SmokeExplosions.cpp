// Smoke puffs, dust, fire and explosion bursts: fourteen kinds, each drawn seven times with its
// own palette, size and direction.

#include <QtMath>
#include <cmath>

#include "Generators.h"

namespace gen {

namespace {

// Turns a running number into a cropped picture of smoke, fire or a blast. smokeExplosion sets up
// a shifted canvas, picks a drawing function from the kinds table and hands it the painter, a
// variant v from 0 to 6 and the random source. The drawing functions work in 800-unit coordinates
// and paint back to front, so the order of their calls decides what covers what. They use v for
// tables, parities and counts, and the random source for jitter. The fire and smoke tables are
// constant; only the painter and the random source carry state from one call to the next.
struct FirePalette {
    QColor outer, middle, inner, core;
};

// Seven rows, one for each value of v. Functions that shift the index, such as fireball with (v +
// 2) % 7, wrap it at 7, so a change in the number of rows has to reach those expressions too.
const FirePalette firePalettes[7] = {
    {QColor(214, 40, 32), QColor(246, 122, 28), QColor(255, 208, 52), QColor(255, 250, 214)},
    {QColor(190, 24, 60), QColor(240, 84, 40), QColor(255, 178, 44), QColor(255, 244, 190)},
    {QColor(232, 72, 20), QColor(252, 150, 30), QColor(255, 226, 90), QColor(255, 255, 236)},
    {QColor(150, 30, 120), QColor(226, 60, 110), QColor(255, 150, 90), QColor(255, 236, 200)},
    {QColor(40, 80, 200), QColor(60, 160, 240), QColor(150, 230, 255), QColor(240, 255, 255)},
    {QColor(30, 140, 60), QColor(110, 210, 60), QColor(220, 250, 110), QColor(250, 255, 230)},
    {QColor(120, 40, 200), QColor(190, 90, 240), QColor(250, 170, 255), QColor(255, 240, 255)},
};

// Smoke tones from white steam to dark soot.
const QColor smokeTones[7] = {QColor(168, 172, 182), QColor(120, 124, 136), QColor(212, 214, 222), QColor(92, 94, 104),
                              QColor(186, 178, 170), QColor(146, 152, 170), QColor(70, 70, 78)};

// Short radiating strokes that read as speed and force around an impact.
void actionLines(QPainter& p, QPointF centre, double inner, double outer, int count, const QColor& color, double width,
                 Rng& rng)
{
    for (int i = 0; i < count; ++i) {
        // Strokes are spread evenly and then jittered by up to 6 degrees. With 24 strokes the
        // spacing is 15 degrees, so neighbours stay at least 3 degrees apart; beyond 30 strokes
        // they could swap places.
        const double a = 360.0 * i / count + rng.range(-6, 6);
        const double r0 = inner * rng.range(0.95, 1.15);
        // The length is added to the jittered start, so outer is a guide and not a limit. With
        // inner 304 and outer 432, a start at 349.6 can end at 477.6.
        const double r1 = r0 + (outer - inner) * rng.range(0.4, 1.0);
        QPainterPath line;
        const QPointF a0 = polar(centre, r0, a), a1 = polar(centre, r1, a);
        // A polar point around the origin serves as an offset at right angles to the stroke. Added
        // and subtracted at the inner end only, it gives a triangle that tapers to a point at a1.
        const QPointF n = polar(QPointF(0, 0), width * rng.range(0.6, 1.2), a + 90);
        line.moveTo(a0 - n);
        line.lineTo(a1);
        line.lineTo(a0 + n);
        line.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(line);
    }
}

// Chunks of rubble thrown out of a blast.
void debris(QPainter& p, QPointF centre, double from, double to, int count, const QColor& color, Rng& rng)
{
    for (int i = 0; i < count; ++i) {
        // The limits from and to apply to the chunk's centre, so its corners can reach up to 20
        // units further out.
        const QPointF c = polar(centre, rng.range(from, to), rng.range(0, 360));
        const double s = rng.range(8, 20);
        QPainterPath chunk = regularPolygon(c, s, rng.integer(3, 5), rng.range(0, 120));
        inked(p, chunk, color, 2.5);
    }
}

// Layered spiky bursts from the outer colour to a bright core.
void fireBurst(QPainter& p, QPointF c, double rx, double ry, const FirePalette& fire, int spikes, Rng& rng,
               double outline = 5)
{
    // The four layers share this base turn and add 7, 3 and 11 degrees, which keeps their spikes
    // from lining up exactly.
    const double turn = rng.range(0, 30);
    inked(p, burstPath(c, rx, ry, spikes, 0.32, rng, turn), fire.outer, outline);
    p.setPen(Qt::NoPen);
    p.setBrush(fire.middle);
    p.drawPath(burstPath(c, rx * 0.76, ry * 0.76, spikes, 0.3, rng, turn + 7));
    p.setBrush(fire.inner);
    // The two innermost layers lose 2 and 4 spikes, so spikes has to stay well above 4. The
    // callers ask for 10 or more, which leaves the core at least 6.
    p.drawPath(burstPath(c, rx * 0.52, ry * 0.52, spikes - 2, 0.28, rng, turn + 3));
    p.setBrush(fire.core);
    p.drawPath(burstPath(c, rx * 0.27, ry * 0.27, spikes - 4, 0.22, rng, turn + 11));
}

// A flame in three tones, one inside the other.
void layeredFlame(QPainter& p, QPointF base, double width, double height, const FirePalette& fire, Rng& rng)
{
    // The middle flame gets one tongue fewer, so at least 3, and the inner one has a fixed 3. All
    // three start from the same base point, so the brighter tones gather at the foot instead of
    // the centre.
    const int tongues = rng.integer(4, 6);
    inked(p, flamePath(base, width, height, tongues, rng), fire.outer, 4.5);
    p.setPen(Qt::NoPen);
    p.setBrush(fire.middle);
    p.drawPath(flamePath(base, width * 0.72, height * 0.74, tongues - 1, rng));
    p.setBrush(fire.inner);
    p.drawPath(flamePath(base, width * 0.44, height * 0.46, 3, rng));
}

void explosion(QPainter& p, int v, Rng& rng)
{
    const QPointF c(400, 400);
    // The upper limit of 320 matters for the canvas: the longest action line then ends about 478
    // units from the centre, and smokeExplosion leaves 500 on each side.
    const double r = rng.range(250, 320);
    actionLines(p, c, r * 0.95, r * 1.35, rng.integer(14, 22), ink(), 5, rng);
    fireBurst(p, c, r, r * rng.range(0.75, 0.95), firePalettes[v], rng.integer(11, 17), rng);
    if (v % 2)
        debris(p, c, r * 0.9, r * 1.2, 6, QColor(110, 90, 80), rng);
}

void smokePuff(QPainter& p, int v, Rng& rng)
{
    const QRectF area(200, 220, rng.range(380, 460), rng.range(300, 380));
    shadedPuffs(p, puffCircles(area, rng.integer(9, 14), 45, 120, rng), smokeTones[v], 4);
    // Variants 0, 3 and 6 get three single puffs of radius 26, 20 and 14, stepping up and to the
    // right from the cloud's top right corner.
    if (v % 3 == 0) // a few stray wisps
        for (int i = 0; i < 3; ++i)
            shadedPuffs(p, {{QPointF(area.right() + 20 + i * 30, area.top() + 40 - i * 40), 26.0 - i * 6}}, smokeTones[v], 3);
}

void dustCloud(QPainter& p, int v, Rng& rng)
{
    // A bank of dust rolling along the ground: big billows in the middle, small ones at the ends,
    // a second row of billows heaped on the first.
    const QColor dust = hsv(28 + v * 4, 0.28 + v * 0.02, 0.82 - v * 0.03);
    QList<Circle> circles;
    const int count = 7 + v % 3;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / (count - 1);
        // The sine is 0 at both ends, so the end billows have radius 40 whatever the jitter, while
        // one in the middle reaches 96 to 117.
        const double r = 40 + 70 * std::sin(M_PI * t) * rng.range(0.8, 1.1);
        // Raising the centre by 0.8 of the radius keeps the undersides nearly level: before jitter
        // they lie at 560 + 0.2r, which is 568 for radius 40 and 580 for radius 110.
        circles.append({QPointF(130 + t * 600, 560 - r * 0.8 + rng.range(-10, 10)), r});
    }
    // These go into the same list as the first row, so one shadedPuffs call handles the whole
    // bank.
    for (int i = 0; i < 2 + v % 3; ++i)
        circles.append({QPointF(rng.range(300, 560), rng.range(380, 430)), rng.range(55, 85)});
    shadedPuffs(p, circles, dust, 4);
    // Pebbles kicked up
    for (int i = 0; i < 5 + v; ++i)
        inked(p, regularPolygon(QPointF(rng.range(140, 720), rng.range(260, 340)), rng.range(5, 10), 5, rng.range(0, 60)),
              shade(dust, 0.6), 2);
}

void mushroomCloud(QPainter& p, int v, Rng& rng)
{
    // Odd variants use a plain smoke tone; even ones mix in the fire colour, and these are also
    // the ones that get the glow at the end.
    const QColor tone = v % 2 ? smokeTones[(v + 1) % 7] : mix(firePalettes[v].middle, smokeTones[0], 0.45);
    // The stem (narrowing upwards), the skirt of dust at its foot, a ring round its neck and the
    // billowing cap.
    QList<Circle> stem;
    // Centres climb from 650 to 320 in steps of 30 while the radius shrinks from about 58 to 34,
    // so neighbouring puffs overlap and leave no gaps in the stem.
    for (int i = 0; i < 12; ++i)
        stem.append({QPointF(400 + rng.range(-8, 8), 650 - i * 30), 58.0 - i * 2.2 + rng.range(-5, 5)});
    QList<Circle> base;
    for (int i = 0; i < 7; ++i) {
        const double t = i / 6.0;
        base.append({QPointF(220 + t * 360, 690 + rng.range(-10, 6)), 40 + 40 * std::sin(M_PI * t) + rng.range(-6, 6)});
    }
    // The stem comes first because later layers hide its ends: the skirt covers the foot, and the
    // cap, whose area reaches down to 380, covers the top at 320.
    shadedPuffs(p, stem, tone, 4);
    shadedPuffs(p, base, tone, 4);
    QList<Circle> ring;
    for (int i = 0; i < 6; ++i)
        ring.append({QPointF(310 + i * 36, 462 + std::sin(i * 0.9) * 6), 34.0 - std::abs(i - 2.5) * 3});
    shadedPuffs(p, ring, shade(tone, 1.1), 3.5);
    shadedPuffs(p, puffCircles(QRectF(200, 130, 400, 250), 13, 50, 105, rng), shade(tone, 1.05), 4.5);
    if (v % 2 == 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(firePalettes[v].inner.red(), firePalettes[v].inner.green(), firePalettes[v].inner.blue(), 150));
        p.drawEllipse(QPointF(400, 300), 90, 50);
    }
}

void smokeTrail(QPainter& p, int v, Rng& rng)
{
    // Puffs growing along a curve, as left behind by something zooming past.
    const double angle = -30 + v * 40;
    // The sideways shift peaks at 120 * 0.5 = 60 units halfway along and falls to 0 at both ends,
    // apart from the small jitter. The sign decides which way the trail bows.
    const double bend = rng.range(-0.5, 0.5);
    const QColor tone = smokeTones[(v + 2) % 7];
    QList<Circle> circles;
    const int count = 13;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / (count - 1);
        const QPointF along = polar(QPointF(0, 0), 560 * t - 280, angle);
        const QPointF across = polar(QPointF(0, 0), 120 * bend * std::sin(M_PI * t) + rng.range(-8, 8), angle + 90);
        // The radius grows mostly with the square of t: 16 at the start, about 43 halfway and 98
        // to 118 at the end.
        circles.append({QPointF(400, 400) + along + across, 16 + 80 * t * t * rng.range(0.85, 1.1) + 14 * t});
    }
    shadedPuffs(p, circles, tone, 3.5);
    // Speed lines behind the smallest puff.
    for (int i = -1; i <= 1; ++i) {
        QPainterPath line;
        // This relies on the loop above adding the smallest puff first. The three lines start 22
        // units apart, across the direction of travel.
        const QPointF start = circles.first().centre + polar(QPointF(0, 0), 22 * i, angle + 90);
        line.moveTo(start - polar(QPointF(0, 0), 30, angle));
        // The middle line runs from 30 to 110 units behind the puff, the outer two only from 30 to
        // 80.
        line.lineTo(start - polar(QPointF(0, 0), 110 - std::abs(i) * 30, angle));
        strokePath(p, line, ink(), 5);
    }
}

void impactStar(QPainter& p, int v, Rng& rng)
{
    const QPointF c(400, 400);
    const int points = 7 + v;
    const double r = rng.range(240, 290);
    static const QColor fills[7] = {QColor(255, 236, 60), Qt::white, QColor(255, 120, 160), QColor(120, 220, 255),
                                    QColor(255, 170, 40), QColor(180, 255, 120), QColor(255, 255, 255)};
    actionLines(p, c, r * 0.9, r * 1.4, 24, v == 6 ? QColor(214, 40, 32) : ink(), 4, rng);
    // A double outline: a coloured ring between the ink and the fill.
    const QPainterPath star = burstPath(c, r, r * 0.82, points, 0.45, rng, rng.range(0, 40));
    inked(p, star, v == 1 ? QColor(255, 60, 60) : ink(), 6);
    // The same path is drawn again at 82 percent so that its spikes match the outer star; a new
    // burstPath call would draw new random ones. Moving c to the origin and back keeps the centre
    // fixed: a tip 250 units out lands at 205. The restore is needed so that the highlight below
    // is placed at full scale.
    p.save();
    p.translate(c);
    p.scale(0.82, 0.82);
    p.translate(-c);
    inked(p, star, fills[v], 4, v == 1 ? ink() : shade(fills[v], 0.6));
    p.restore();
    if (v >= 3) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 190));
        p.drawEllipse(c + QPointF(-r * 0.2, -r * 0.2), r * 0.16, r * 0.1);
    }
}

void fireball(QPainter& p, int v, Rng& rng)
{
    const FirePalette& fire = firePalettes[(v + 2) % 7];
    if (v % 2) {
        // A campfire-like flame with a couple of little ones beside it.
        layeredFlame(p, QPointF(400, 620), 330, 480, fire, rng);
        layeredFlame(p, QPointF(230, 640), 130, 180, fire, rng);
        layeredFlame(p, QPointF(570, 640), 150, 220, fire, rng);
    } else {
        // A fireball flying with its flames trailing back.
        p.save();
        // Only even variants get here, so the tilt is -60, -10, 40 or 90 degrees. The restore
        // afterwards keeps the drops below upright and in their usual area.
        rotateAbout(p, QPointF(400, 400), -60 + v * 25);
        layeredFlame(p, QPointF(400, 560), 300, 460, fire, rng);
        p.restore();
    }
    for (int i = 0; i < 7; ++i)
        inked(p, dropPath(QPointF(rng.range(220, 580), rng.range(120, 280)), rng.range(14, 26), rng.range(-30, 30)),
              fire.inner, 2.5);
}

void shockwave(QPainter& p, int v, Rng& rng)
{
    const QPointF c(400, 520);
    const QColor ring = v % 2 ? QColor(140, 200, 255) : QColor(255, 220, 120);
    for (int i = 0; i < 3; ++i) {
        // The half-widths are 140, 250 and 360, and the height is 28 to 40 percent of the width
        // depending on v, so the circles look as if they lie on the ground.
        const double rx = 140 + i * 110, ry = rx * (0.28 + v * 0.02);
        QPainterPath band;
        band.addEllipse(c, rx, ry);
        // The ink goes under a colour stroke that is 8 units narrower (22 and 14, 18 and 10, 14
        // and 6), which leaves a 4-unit ink edge on both sides of the band.
        strokePath(p, band, ink(), 22 - i * 4);
        strokePath(p, band, i == 0 ? Qt::white : ring, 14 - i * 4);
    }
    // Ground dust at the centre and a flash above it.
    shadedPuffs(p, puffCircles(QRectF(270, 430, 260, 140), 8, 30, 60, rng), smokeTones[(v + 4) % 7], 3.5);
    inked(p, starPath(QPointF(400, 330), 120, 40, 8, rng.range(0, 20)), firePalettes[v].inner, 4);
    inked(p, starPath(QPointF(400, 330), 60, 22, 8, rng.range(0, 20)), firePalettes[v].core, 0);
}

void smokeColumn(QPainter& p, int v, Rng& rng)
{
    // Thick smoke rising and widening, drifting with the wind.
    const double drift = rng.range(-160, 160);
    const QColor tone = smokeTones[(v + 3) % 7];
    QList<Circle> circles;
    for (int i = 0; i < 12; ++i) {
        const double t = i / 11.0;
        // The puffs grow from 36 to 116 as the column rises from 700 to 180. The drift in the loop
        // below uses t squared, so halfway up only a quarter of it shows and the foot stays in
        // place.
        const double r = 36 + 80 * t;
        for (int k = 0; k < 2; ++k)
            circles.append({QPointF(400 + drift * t * t + rng.range(-r * 0.5, r * 0.5), 700 - t * 520 + rng.range(-12, 12)),
                            r * rng.range(0.75, 1.0)});
    }
    shadedPuffs(p, circles, tone, 4);
    // The flame is painted after the smoke, so it stands in front of the column's foot. Here v / 2
    // runs from 0 to 3 and picks one of the first four palettes.
    if (v % 2 == 0)
        layeredFlame(p, QPointF(400, 760), 150, 170, firePalettes[(v / 2) % 7], rng);
}

void poof(QPainter& p, int v, Rng& rng)
{
    // A ring of puffs around an empty middle, as when something vanishes.
    const QPointF c(400, 400);
    const int count = 9 + v % 3;
    QList<Circle> circles;
    // With centres at least 150 out and radii up to 85, the middle stays open to about 65 units,
    // which is where the small dots below go.
    for (int i = 0; i < count; ++i)
        circles.append({polar(c, rng.range(150, 175), 360.0 * i / count + rng.range(-8, 8)), rng.range(60, 85)});
    const QColor tone = v % 2 ? QColor(240, 240, 246) : hsv(200 + v * 30, 0.12, 0.98);
    shadedPuffs(p, circles, tone, 4);
    for (int i = 0; i < 4 + v % 3; ++i)
        inked(p, sparklePath(polar(c, rng.range(220, 300), rng.range(0, 360)), rng.range(40, 70)),
              hsv(45 + v * 40, 0.7, 1.0), 3);
    for (int i = 0; i < 5; ++i) {
        QPainterPath dot;
        dot.addEllipse(polar(c, rng.range(0, 60), rng.range(0, 360)), 9, 9);
        inked(p, dot, Qt::white, 2.5);
    }
}

void smokyExplosion(QPainter& p, int v, Rng& rng)
{
    // Fire in the middle, smoke boiling up around it.
    const QColor tone = smokeTones[(v + 5) % 7];
    shadedPuffs(p, puffCircles(QRectF(120, 100, 560, 420), 16, 60, 120, rng), tone, 4.5);
    fireBurst(p, QPointF(400, 470), 230, 190, firePalettes[(v + 1) % 7], rng.integer(10, 14), rng);
    // These puffs are drawn after the fire and hide its lower edge, which reaches to around 660.
    QList<Circle> ground;
    for (int i = 0; i < 8; ++i)
        ground.append({QPointF(150 + i * 72, 640 + rng.range(-15, 10)), rng.range(50, 75)});
    shadedPuffs(p, ground, shade(tone, 1.08), 4);
    debris(p, QPointF(400, 400), 320, 360, 5 + v % 3, QColor(90, 80, 76), rng);
}

void electricBlast(QPainter& p, int v, Rng& rng)
{
    const QPointF c(400, 400);
    const QColor glow = v % 2 ? QColor(255, 230, 60) : QColor(120, 220, 255);
    const QColor deep = v % 2 ? QColor(240, 130, 20) : QColor(60, 90, 230);
    inked(p, burstPath(c, 220, 200, 10 + v, 0.42, rng, rng.range(0, 30)), deep, 5);
    inked(p, burstPath(c, 140, 126, 8 + v, 0.35, rng, rng.range(0, 30)), glow, 0);
    QPainterPath core;
    core.addEllipse(c, 50, 50);
    inked(p, core, Qt::white, 0);
    const int bolts = 5 + v % 3;
    for (int i = 0; i < bolts; ++i) {
        // With 5 to 7 bolts the spacing is 72 to 51 degrees, so a jitter of 15 each way cannot
        // make two bolts start at the same angle.
        const double a = 360.0 * i / bolts + rng.range(-15, 15);
        inked(p, boltPath(polar(c, 150, a), polar(c, rng.range(300, 360), a + rng.range(-10, 10)), 26, 3, rng), glow, 3.5);
    }
}

void steam(QPainter& p, int v, Rng& rng)
{
    // Wisps rising from a vent, widening as they climb and ending in a soft curl, in pale
    // blue-white.
    const QColor tone = mix(QColor(255, 255, 255), hsv(195 + v * 8, 0.5, 0.95), 0.18 + v * 0.04);
    const QColor line = hsv(205, 0.45, 0.55);
    // The number of wisps, 2 to 4, also sets the width of the vent, the spread of the cloud and
    // its number of puffs, so the parts stay in proportion.
    const int wisps = 2 + v % 3;
    // The vent: a dark opening in the ground.
    QPainterPath vent;
    vent.addEllipse(QPointF(400, 680), 60 + wisps * 45, 34);
    inked(p, vent, v % 2 ? QColor(70, 74, 84) : QColor(110, 86, 70), 4);
    QPainterPath rim;
    rim.addEllipse(QPointF(400, 672), 48 + wisps * 45, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 36));
    p.drawPath(rim);
    // Thin wisps leave the vent, sway, widen and gather into a cloud of steam above it.
    const double top = rng.range(260, 330);
    for (int w = 0; w < wisps; ++w) {
        // The 2.0 keeps the fraction: two wisps start at 360 and 440, three at 320, 400 and 480.
        // Integer division would push two wisps off centre.
        const double x0 = 400 + (w - (wisps - 1) / 2.0) * 80;
        const double phase = rng.range(0, 6.28);
        QList<QPointF> centre;
        QList<double> widths;
        for (int i = 0; i <= 12; ++i) {
            const double t = i / 12.0;
            // Both the sway and the outward lean are scaled by t, so a wisp begins exactly at x0
            // inside the vent. One starting at 480 leans to 520 at the top, give or take the sway.
            centre.append(QPointF(x0 + std::sin(phase + t * 5.0) * 26 * t + (x0 - 400) * t * 0.5, 660 - t * (660 - top)));
            widths.append(8 + 60 * t * t);
        }
        inked(p, ribbonPath(centre, widths), tone, 3, line);
    }
    // A continuous row of puffs over the wisps' tops, heaped higher in the middle.
    const double spread = 90 + wisps * 55;
    QList<Circle> cloud;
    const int row = 4 + wisps;
    for (int i = 0; i < row; ++i) {
        const double t = double(i) / (row - 1);
        cloud.append({QPointF(400 - spread + 2 * spread * t, top - 10 + rng.range(-10, 10)), rng.range(48, 62)});
    }
    cloud.append(puffCircles(QRectF(400 - spread * 0.8, top - 130, spread * 1.6, 170), 3 + wisps, 45, 75, rng));
    shadedPuffs(p, cloud, tone, 3, line);
}

void magicSmoke(QPainter& p, int v, Rng& rng)
{
    // Coloured clouds: toxic green, magic purple and friends, with bubbles or sparkles.
    static const QColor tones[7] = {QColor(150, 220, 90), QColor(180, 120, 230), QColor(250, 150, 200), QColor(110, 200, 210),
                                    QColor(240, 200, 90), QColor(120, 160, 250), QColor(200, 240, 120)};
    const QColor tone = tones[v];
    shadedPuffs(p, puffCircles(QRectF(180, 240, 440, 340), 12, 45, 105, rng), tone, 4, shade(tone, 0.35));
    // A swirl over the cloud.
    QPainterPath swirl;
    // The 61 points turn 10 degrees a step, 600 in all, while the radius grows from 20 to 140: a
    // spiral of one and two thirds turns.
    for (int i = 0; i <= 60; ++i) {
        const double t = i / 60.0;
        const QPointF q = polar(QPointF(400, 410), 20 + 120 * t, t * 600 + v * 50);
        // The first point has to be a moveTo, or the path would begin with a line from the origin.
        i == 0 ? swirl.moveTo(q) : swirl.lineTo(q);
    }
    strokePath(p, swirl, shade(tone, 0.55), 7);
    for (int i = 0; i < 6; ++i) {
        const QPointF at(rng.range(220, 580), rng.range(120, 240));
        if (v % 2) {
            inked(p, sparklePath(at, rng.range(30, 56)), shade(tone, 1.5), 2.5, shade(tone, 0.35));
        } else {
            QPainterPath bubble;
            const double r = rng.range(10, 24);
            bubble.addEllipse(at, r, r);
            inked(p, bubble, shade(tone, 1.3), 2.5, shade(tone, 0.35));
        }
    }
}

using Kind = void (*)(QPainter&, int, Rng&);
// The position in this table decides which numbers draw which kind, so reordering changes existing
// pictures. The 14 also appears in smokeExplosion's remainder and division and has to change with
// the table.
const Kind kinds[14] = {explosion, smokePuff, dustCloud,      mushroomCloud, smokeTrail, impactStar, fireball,
                        shockwave, smokeColumn, poof, smokyExplosion, electricBlast, steam,    magicSmoke};

}

// Numbers count from 1; 0 would give a negative table index. Number 15 gives index 14, so kind 0
// with v = 1, and 98 gives the last kind with v = 6. From 99 on the kinds and variants repeat.
QImage smokeExplosion(int number, Rng& rng)
{
    // Drawn on an 800-pixel square with room around it for lines and debris that fly further.
    QImage image = transparentCanvas(1000, 1000);
    QPainter painter(&image);
    prepare(painter);
    // After this shift the drawing functions can use coordinates from -100 to 900 before anything
    // is cut off.
    painter.translate(100, 100);
    const int index = number - 1;
    kinds[index % 14](painter, (index / 14) % 7, rng);
    // Painting has to be finished before cropToContent reads the image, so the painter is ended
    // here and not left to its destructor.
    painter.end();
    return cropToContent(image, 6);
}

}
