// The sixteen original scenes: flat-colour illustrations, 1600 by 1200 pixels, each showing
// what its name says.

#include <QHash>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>

#include "Generators.h"
#include "SceneKit.h"

namespace gen {

using namespace scenes;

namespace {

// The scenes below place nearly everything in absolute pixels of this canvas, so changing these
// numbers crops or uncovers the pictures and does not scale them. Several fills and lines use W
// and H to reach the right and bottom edges.
constexpr int W = 1600;
constexpr int H = 1200;

void segment(QPainter& p, QPointF a, QPointF b, const QColor& color, double width)
{
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    strokePath(p, path, color, width);
}

// An apron over a standing person's front.
void apron(QPainter& p, const Person& person, const QColor& color)
{
    const double h = person.height;
    // Repeats the hip of jointsOf for the poses that leave it at 0.42, and does not look at the
    // pose itself. It fits standing, waving, holding, arms up and pointing, while a sitting or
    // jumping person would wear it in the wrong place. Callers paint the person first, so the bib
    // lies over the body.
    const QPointF hip = person.feet + QPointF(0, -0.42 * h);
    QPainterPath bib = polygonPath({hip + QPointF(-0.08 * h, -0.27 * h), hip + QPointF(0.08 * h, -0.27 * h),
                                hip + QPointF(0.13 * h, 0.2 * h), hip + QPointF(-0.13 * h, 0.2 * h)});
    shape(p, bib, color);
    shape(p, rect(QRectF(hip.x() - 0.06 * h, hip.y() - 0.05 * h, 0.12 * h, 0.08 * h), 6), shade(color, 0.85), 2);
}

void cup(QPainter& p, QPointF base, double size, const QColor& color, bool steaming)
{
    shape(p, ellipse(base + QPointF(0, 0), size * 0.75, size * 0.16), QColor(250, 250, 250));
    // Two strokes of different width make an outlined ring. At size 60 the ink is 7.2 wide and the
    // colour 3.6, which leaves 1.8 of ink along each side. The body comes next and hides the inner
    // part of the ring.
    strokePath(p, ellipse(base + QPointF(size * 0.48, -size * 0.45), size * 0.18, size * 0.2), ink(), size * 0.12);
    strokePath(p, ellipse(base + QPointF(size * 0.48, -size * 0.45), size * 0.18, size * 0.2), color, size * 0.06);
    QPainterPath body = polygonPath({base + QPointF(-size * 0.45, -size * 0.8), base + QPointF(size * 0.45, -size * 0.8),
                                 base + QPointF(size * 0.35, -size * 0.05), base + QPointF(-size * 0.35, -size * 0.05)});
    shape(p, body, color);
    shape(p, ellipse(base + QPointF(0, -size * 0.8), size * 0.45, size * 0.1), QColor(120, 70, 40), 2);
    if (steaming) {
        steamCurl(p, base + QPointF(-size * 0.12, -size * 1.0), size * 0.9);
        steamCurl(p, base + QPointF(size * 0.15, -size * 1.05), size * 0.7);
    }
}

// ----- 01 Cafe Friends ---------------------------------------------------------------------

void cafeFriends(QPainter& p, Rng& rng)
{
    // The room is laid down from the back: wall, lower panel, floor, then the window and the
    // furniture. Later fills cover the ones before them, so a new object belongs where its depth
    // puts it in this list.
    p.fillRect(QRectF(0, 0, W, 860), QColor(250, 232, 200));
    p.fillRect(QRectF(0, 640, W, 220), QColor(196, 128, 88));
    segment(p, QPointF(0, 640), QPointF(W, 640), QColor(150, 92, 60), 8);
    // Wooden floor.
    p.fillRect(QRectF(0, 860, W, 340), QColor(176, 120, 78));
    for (int y = 900; y < H; y += 60)
        segment(p, QPointF(0, y), QPointF(W, y), QColor(150, 98, 62), 3);
    // The big window onto the street.
    const QRectF window(110, 110, 640, 460);
    fillBackground(p, window, QColor(150, 205, 250), QColor(220, 240, 255));
    p.save();
    // The street reaches past the window: the houses and the tree stand on y = 600 while the glass
    // ends at 570. The clip cuts them off there, and it is lifted again before the frame is drawn.
    p.setClipRect(window);
    building(p, QRectF(140, 300, 200, 300), QColor(220, 150, 120), QColor(120, 170, 210), rng, 3);
    building(p, QRectF(360, 240, 180, 360), QColor(160, 180, 210), QColor(250, 230, 160), rng, 2);
    building(p, QRectF(560, 320, 220, 280), QColor(230, 200, 140), QColor(120, 170, 210), rng, 3);
    cloud(p, QPointF(300, 190), 200, rng);
    roundTree(p, QPointF(660, 600), 260, QColor(90, 170, 90), rng);
    p.restore();
    // Drawn after the clip is gone, because half of the 22 pixel stroke lies outside the window
    // rectangle and would be cut away.
    strokePath(p, rect(window), QColor(110, 70, 46), 22);
    segment(p, QPointF(window.center().x(), window.top()), QPointF(window.center().x(), window.bottom()), QColor(110, 70, 46), 14);
    segment(p, QPointF(window.left(), 330), QPointF(window.right(), 330), QColor(110, 70, 46), 14);
    shape(p, rect(QRectF(300, 20, 260, 80), 10), QColor(60, 120, 110), 4);
    signText(p, "CAFE", QRectF(330, 32, 200, 56), QColor(255, 245, 220), rng);
    // Menu board.
    shape(p, rect(QRectF(1130, 120, 340, 400), 10), QColor(40, 60, 52), 5);
    signText(p, "MENU", QRectF(1200, 150, 200, 70), QColor(250, 250, 240), rng);
    for (int i = 0; i < 5; ++i) {
        segment(p, QPointF(1180, 260 + i * 50), QPointF(1340 - (i % 2) * 40, 260 + i * 50), QColor(240, 240, 230), 6);
        segment(p, QPointF(1380, 260 + i * 50), QPointF(1420, 260 + i * 50), QColor(250, 210, 120), 6);
    }
    // Pendant lamps.
    for (double x : {560.0, 1040.0}) {
        segment(p, QPointF(x, 0), QPointF(x, 170), ink(), 4);
        glow(p, QPointF(x, 240), 260, QColor(255, 220, 140), 0.45);
        shape(p, polygonPath({QPointF(x - 30, 170), QPointF(x + 30, 170), QPointF(x + 80, 240), QPointF(x - 80, 240)}),
              QColor(60, 120, 110));
        shape(p, ellipse(QPointF(x, 244), 26, 12), QColor(255, 240, 190), 2);
    }
    // A plant in the corner.
    shape(p, polygonPath({QPointF(40, 880), QPointF(180, 880), QPointF(160, 1010), QPointF(60, 1010)}), QColor(210, 110, 70));
    for (int i = 0; i < 7; ++i) {
        // The leaves turn about one point at the pot's rim, from -70 to 68 degrees in steps of 23.
        // Each ellipse reaches 10 pixels beyond that point, so the fan has no gap at its root.
        const QPointF base(110, 880);
        shape(p, rotated(ellipse(base + QPointF(0, -90), 30, 100), base, -70 + i * 23), QColor(70, 150, 80));
    }

    // The friend across the table, then the table, then the two at its sides.
    Person middle = castMember(1, QPointF(820, 1010), 430, Pose::sitting, 1);
    // Replaces the facing and the feet handed to castMember. The index alone picks the looks, so
    // these can be set afterwards, as long as it happens before drawPerson.
    middle.facing = -1;
    middle.feet = QPointF(780, 950);
    middle.mouth = Mouth::open;
    drawPerson(p, middle);
    shape(p, rect(QRectF(785, 860, 30, 300)), QColor(90, 60, 40));
    shape(p, ellipse(QPointF(800, 1160), 140, 24), QColor(90, 60, 40));
    // The lower, darker ellipse shows up to 18 pixels below the upper one and reads as the edge of
    // the table top. Both cover the lap of the friend painted before, whose hip is at about y =
    // 834.
    shape(p, ellipse(QPointF(800, 850), 360, 70), QColor(150, 96, 60), 4);
    shape(p, ellipse(QPointF(800, 838), 360, 64), QColor(196, 134, 86), 4);
    cup(p, QPointF(680, 850), 60, QColor(230, 90, 80), true);
    cup(p, QPointF(930, 850), 60, QColor(80, 150, 220), true);
    cup(p, QPointF(800, 870), 54, QColor(250, 200, 70), false);
    // A slice of cake on a plate.
    shape(p, ellipse(QPointF(1030, 830), 70, 16), Qt::white);
    shape(p, polygonPath({QPointF(985, 825), QPointF(1075, 825), QPointF(1060, 765)}), QColor(250, 220, 170));
    shape(p, polygonPath({QPointF(1060, 765), QPointF(985, 825), QPointF(990, 800)}), QColor(240, 130, 150), 2);
    shape(p, ellipse(QPointF(1050, 760), 12, 12), QColor(220, 40, 60), 2);

    for (int side = 0; side < 2; ++side) {
        const double x = side == 0 ? 360 : 1240;
        const int facing = side == 0 ? 1 : -1;
        // Chair back behind the sitter.
        shape(p, rect(QRectF(x - facing * 150 - 20, 700, 40, 460), 8), QColor(120, 76, 50));
        // The seat rectangle is not mirrored by the facing, so it is shifted instead: it covers
        // 170 to 390 on the left and 1130 to 1350 on the right.
        shape(p, rect(QRectF(x - 150, 1010, 220, 26).translated(side ? 40 : -40, 0), 6), QColor(120, 76, 50));
        Person friendOnSide = castMember(side ? 4 : 2, QPointF(x + facing * 70, 1160), 440, Pose::sitting, facing);
        friendOnSide.mouth = side ? Mouth::grin : Mouth::smile;
        drawPerson(p, friendOnSide);
    }
}

// ----- 02 Skatepark Jump -------------------------------------------------------------------

void skateboard(QPainter& p, QPointF centre, double length, double turn)
{
    // Works in coordinates centred on the deck, so the turn spins the board about its own middle,
    // and the restore gives the caller's coordinates back. For length 220 the wheels sit at -70.4
    // and 70.4, and the deck painted after them covers their tops.
    p.save();
    p.translate(centre);
    p.rotate(turn);
    for (double x : {-length * 0.32, length * 0.32})
        shape(p, ellipse(QPointF(x, length * 0.09), length * 0.06, length * 0.06), QColor(250, 200, 60));
    shape(p, rect(QRectF(-length / 2, -length * 0.04, length, length * 0.08), length * 0.04), QColor(220, 60, 70));
    p.restore();
}

void skateparkJump(QPainter& p, Rng& rng)
{
    fillBackground(p, QRectF(0, 0, W, H), QColor(90, 170, 240), QColor(200, 230, 255));
    sun(p, QPointF(1380, 170), 80);
    cloud(p, QPointF(350, 160), 280, rng);
    cloud(p, QPointF(950, 110), 220, rng);
    for (int i = 0; i < 6; ++i)
        roundTree(p, QPointF(80 + i * 300, 600), rng.range(220, 300), hsv(110 + i * 6, 0.45, 0.65), rng);
    // A graffiti wall.
    shape(p, rect(QRectF(-10, 520, 960, 340)), QColor(200, 196, 190), 4);
    for (int y = 540; y < 860; y += 40)
        segment(p, QPointF(0, y), QPointF(950, y), QColor(180, 176, 170), 2);
    shape(p, cloudPath(QRectF(60, 560, 420, 240), 12, 0.2, rng), QColor(120, 220, 200), 4);
    shape(p, burstPath(QPointF(700, 680), 160, 120, 12, 0.3, rng), QColor(250, 120, 180), 4);
    // The word is fitted into a straight box first and turned afterwards about (450, 680), the
    // centre of that box, so it stays in place while it tilts.
    const QPainterPath tag = fitInto(textPath("SKATE", Fonts::display(120, rng), QPointF(0, 0)), QRectF(100, 600, 700, 160));
    inked(p, rotated(tag, QPointF(450, 680), -6), QColor(255, 220, 60), 6);
    for (int i = 0; i < 5; ++i)
        inked(p, starPath(QPointF(rng.range(60, 900), rng.range(560, 820)), 26, 11, 5, 0), Qt::white, 3);
    // Concrete ground and the ramps.
    p.fillRect(QRectF(0, 860, W, 340), QColor(196, 198, 204));
    for (int x = 0; x < W; x += 200)
        segment(p, QPointF(x, 860), QPointF(x - 120, H), QColor(176, 178, 186), 3);
    // A quarter pipe: the curve leaves the floor flat and ends almost upright at (1460, 700). The
    // shape runs on to x = 1620, beyond the canvas, so its right outline stays out of the picture.
    QPainterPath quarter;
    quarter.moveTo(1000, 1200);
    quarter.cubicTo(1300, 1200, 1450, 1000, 1460, 700);
    quarter.lineTo(1620, 700);
    quarter.lineTo(1620, 1200);
    quarter.closeSubpath();
    shape(p, quarter, QColor(160, 166, 178), 4);
    segment(p, QPointF(1450, 700), QPointF(1620, 700), QColor(120, 120, 130), 16);
    QPainterPath kicker;
    kicker.moveTo(420, 1060);
    kicker.cubicTo(560, 1060, 680, 1000, 760, 900);
    kicker.lineTo(760, 1060);
    kicker.closeSubpath();
    shape(p, kicker, QColor(150, 156, 170), 4);
    // The jump: a teen in the air over the ramp, a board under the feet, a shadow below.
    p.setPen(Qt::NoPen);
    // The shadow lies on the ground at y = 1120 while the rider's feet are at 720, and that
    // distance is what makes the jump look high. It is painted without an outline, hence the pen
    // switched off above.
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawEllipse(QPointF(1000, 1120), 140, 20);
    // Speed lines trailing back towards the ramp it flew off.
    for (int i = 0; i < 4; ++i)
        segment(p, QPointF(850 - i * 36, 780 + i * 30), QPointF(760 - i * 36, 860 + i * 30), QColor(90, 90, 110), 8);
    Person rider;
    // In the jumping pose the feet end up 36 to 40 pixels above this point, close to the board,
    // which is centred at y = 700 and painted first so that the shoes overlap it. Moving the rider
    // means moving the board and the shadow too.
    rider.feet = QPointF(1000, 720);
    rider.height = 400;
    rider.pose = Pose::jumping;
    rider.top = QColor(250, 170, 40);
    rider.bottom = QColor(60, 80, 140);
    rider.hairStyle = Hair::cap;
    rider.hat = QColor(40, 160, 200);
    rider.skin = skinTone(2);
    rider.mouth = Mouth::open;
    skateboard(p, QPointF(1000, 700), 220, -12);
    drawPerson(p, rider);
    // Friends cheering at the side.
    drawPerson(p, castMember(3, QPointF(200, 1120), 330, Pose::armsUp, 1));
    drawPerson(p, castMember(5, QPointF(340, 1150), 310, Pose::cheering, 1));
}

// ----- 03 Family Baking --------------------------------------------------------------------

void familyBaking(QPainter& p, Rng& rng)
{
    // Back to front: wall, tiles, cabinets, window, oven, people, counter, and last the things on
    // the counter. The people are painted at full length and the counter then hides them below y =
    // 740.
    p.fillRect(QRectF(0, 0, W, H), QColor(214, 240, 228));
    // Tiles behind the counter.
    p.fillRect(QRectF(0, 430, W, 330), QColor(250, 250, 246));
    for (int y = 430; y < 760; y += 40)
        segment(p, QPointF(0, y), QPointF(W, y), QColor(200, 214, 210), 2);
    for (int x = 0; x < W; x += 40)
        segment(p, QPointF(x, 430), QPointF(x, 760), QColor(200, 214, 210), 2);
    // Upper cabinets and a window with curtains.
    for (int i = 0; i < 4; ++i) {
        // Two cabinets on each side leave the middle free for the window: they start at 40 and
        // 300, then at 1040 and 1300. The knobs sit at the inner edges, so each pair looks like
        // double doors.
        const double x = i < 2 ? 40 + i * 260 : 1040 + (i - 2) * 260;
        shape(p, rect(QRectF(x, 60, 240, 300), 6), QColor(250, 210, 140), 4);
        shape(p, ellipse(QPointF(x + (i % 2 ? 30 : 210), 300), 10, 10), QColor(150, 110, 70), 2);
    }
    const QRectF window(600, 70, 400, 290);
    fillBackground(p, window, QColor(140, 200, 250), QColor(210, 235, 255));
    p.save();
    p.setClipRect(window);
    sun(p, QPointF(900, 150), 50);
    roundTree(p, QPointF(700, 400), 260, QColor(90, 170, 90), rng);
    p.restore();
    strokePath(p, rect(window), QColor(255, 255, 255), 18);
    for (double side : {-1.0, 1.0}) {
        QPainterPath curtain;
        // Mirrors one curtain for both sides: side is -1 on the left, so subtracting side times a
        // width moves towards the middle from either edge. On the left x0 is 570 and the curtain's
        // top runs to 680; on the right it goes from 1030 to 920.
        const double x0 = side < 0 ? window.left() - 30 : window.right() + 30;
        curtain.moveTo(x0, 50);
        curtain.lineTo(x0 - side * 110, 50);
        curtain.quadTo(x0 - side * 40, 200, x0 - side * 60, 380);
        curtain.lineTo(x0, 380);
        curtain.closeSubpath();
        shape(p, curtain, QColor(240, 110, 110));
    }
    // Oven.
    shape(p, rect(QRectF(1200, 760, 340, 440), 8), QColor(220, 224, 230), 4);
    shape(p, rect(QRectF(1240, 880, 260, 200), 12), QColor(60, 50, 50), 4);
    glow(p, QPointF(1370, 980), 140, QColor(255, 150, 50), 0.7);
    shape(p, rect(QRectF(1300, 1010, 140, 40), 8), QColor(200, 120, 60), 2);
    for (int i = 0; i < 4; ++i)
        shape(p, ellipse(QPointF(1250 + i * 80, 820), 16, 16), QColor(90, 90, 100), 2);

    // The family behind the counter: a parent with the bowl, a child on a stool throwing up
    // flour, the youngest pointing at the cake.
    Person parent = castMember(6, QPointF(420, 1080), 660, Pose::holding, 1);
    // Index 6 would give short hair, so the style is replaced before drawing. With the feet at y =
    // 1080 and the hip at about 803, the counter at 740 leaves the upper body in view.
    parent.hairStyle = Hair::bun;
    drawPerson(p, parent);
    apron(p, parent, QColor(250, 250, 250));
    // The child stands higher than the parent, with the feet at 870. The hip comes to about y =
    // 689 and the raised hands to about 406, in the middle of the flour painted further down.
    Person child = castMember(2, QPointF(930, 870), 430, Pose::armsUp, -1);
    child.mouth = Mouth::open;
    drawPerson(p, child);
    apron(p, child, QColor(250, 200, 80));
    Person little = castMember(9, QPointF(1130, 930), 400, Pose::pointing, -1);
    little.mouth = Mouth::grin;
    drawPerson(p, little);
    for (int i = 0; i < 3; ++i)
        cloud(p, QPointF(900 + i * 50, 340 - i * 60), 130 + i * 20, rng, QColor(255, 255, 255));
    for (int i = 0; i < 14; ++i)
        shape(p, ellipse(QPointF(rng.range(780, 1080), rng.range(240, 520)), 6, 6), Qt::white, 1);

    // Counter top and cupboards.
    p.fillRect(QRectF(0, 780, 1200, 420), QColor(120, 170, 190));
    for (int i = 0; i < 4; ++i) {
        shape(p, rect(QRectF(30 + i * 295, 830, 265, 340), 8), QColor(140, 190, 206), 3);
        shape(p, rect(QRectF(140 + i * 295, 860, 50, 12), 6), QColor(90, 100, 110), 2);
    }
    shape(p, rect(QRectF(-10, 740, 1220, 46), 6), QColor(200, 150, 100), 4);
    // On the counter: a bowl with a whisk, flour, eggs, a rolling pin and the cake.
    const QPointF bowl(560, 745);
    // The whisk goes in first, so the bowl painted over it hides its lower end and it seems to
    // stand in the batter.
    segment(p, bowl + QPointF(30, -80), bowl + QPointF(110, -190), QColor(160, 160, 170), 10);
    QPainterPath bowlPath;
    bowlPath.moveTo(bowl + QPointF(-120, -90));
    bowlPath.lineTo(bowl + QPointF(120, -90));
    bowlPath.quadTo(bowl + QPointF(110, 0), bowl);
    bowlPath.quadTo(bowl + QPointF(-110, 0), bowl + QPointF(-120, -90));
    shape(p, bowlPath, QColor(120, 180, 230));
    shape(p, ellipse(bowl + QPointF(0, -90), 120, 22), QColor(250, 236, 200));
    shape(p, rect(QRectF(90, 560, 140, 185), 20), QColor(245, 235, 215));
    signText(p, "FLOUR", QRectF(105, 620, 110, 40), QColor(160, 100, 60), rng);
    for (int i = 0; i < 3; ++i)
        shape(p, ellipse(QPointF(270 + i * 46, 720), 22, 28), QColor(250, 240, 225));
    shape(p, rect(QRectF(1000, 705, 200, 30), 15), QColor(220, 170, 110));
    // A layer cake with candles.
    const QPointF cake(800, 740);
    shape(p, ellipse(cake, 150, 24), Qt::white);
    shape(p, rect(QRectF(cake.x() - 110, cake.y() - 160, 220, 150), 14), QColor(250, 190, 210));
    shape(p, rect(QRectF(cake.x() - 110, cake.y() - 100, 220, 24)), QColor(250, 240, 240), 2);
    QPainterPath icing;
    icing.moveTo(cake.x() - 112, cake.y() - 160);
    // Each further round adds one drip 28 pixels wide, from the left edge at -112 to the right
    // edge at 112. The control point is 30 below the ends, so a drip hangs 15 pixels down. The
    // first round starts and ends at the same x and just shapes the left corner.
    for (int i = 0; i <= 8; ++i)
        icing.quadTo(cake.x() - 112 + i * 28 - 14, cake.y() - 120, cake.x() - 112 + i * 28, cake.y() - 150);
    icing.lineTo(cake.x() + 112, cake.y() - 170);
    icing.lineTo(cake.x() - 112, cake.y() - 170);
    icing.closeSubpath();
    shape(p, icing, QColor(255, 250, 250), 2);
    for (int i = 0; i < 3; ++i) {
        const double x = cake.x() - 60 + i * 60;
        // The candles reach down to 168 above the plate, 2 pixels under the icing's top edge at
        // 170, so no gap shows. Flame and glow use the same x and start just above the candle's
        // top at 230.
        shape(p, rect(QRectF(x - 7, cake.y() - 230, 14, 62), 4), hsv(i * 120 + 200, 0.5, 1.0), 2);
        inked(p, flamePath(QPointF(x, cake.y() - 232), 22, 40, 1, rng), QColor(255, 190, 60), 2);
        glow(p, QPointF(x, cake.y() - 250), 60, QColor(255, 200, 90), 0.5);
    }
}

// ----- 04 Garden Lantern -------------------------------------------------------------------

void paperLantern(QPainter& p, QPointF top, double size)
{
    segment(p, top, top + QPointF(0, size * 0.3), ink(), 4);
    const QPointF c = top + QPointF(0, size * 0.8);
    // Two lights with different jobs: this wide one, painted before the paper, spreads into the
    // night, and the small one at the end brightens the paper itself. At size 100 their radii are
    // 400 and 60.
    glow(p, c, size * 4, QColor(255, 200, 110), 0.55);
    shape(p, ellipse(c, size * 0.55, size * 0.5), QColor(255, 170, 70), 4);
    for (double k : {-0.3, 0.0, 0.3})
        strokePath(p, ellipse(c, size * 0.55 * std::abs(k) + 1, size * 0.5), QColor(220, 110, 40), 3);
    shape(p, rect(QRectF(c.x() - size * 0.2, c.y() - size * 0.6, size * 0.4, size * 0.12), 3), QColor(120, 60, 40), 2);
    shape(p, rect(QRectF(c.x() - size * 0.2, c.y() + size * 0.48, size * 0.4, size * 0.12), 3), QColor(120, 60, 40), 2);
    glow(p, c, size * 0.6, QColor(255, 250, 200), 0.8);
}

void gardenLantern(QPainter& p, Rng& rng)
{
    // The night sky fills the whole canvas, and moon, trees, fence, hedges and lawn are stacked
    // over it from far to near. The lights of lantern and fireflies come late, so they brighten
    // what is already there.
    fillBackground(p, QRectF(0, 0, W, H), QColor(16, 22, 60), QColor(70, 60, 120));
    for (int i = 0; i < 60; ++i) {
        const QPointF at(rng.range(0, W), rng.range(0, 560));
        inked(p, sparklePath(at, rng.range(8, 22)), QColor(255, 250, 220), 0);
    }
    // The moon.
    glow(p, QPointF(1300, 200), 260, QColor(255, 250, 210), 0.3);
    shape(p, ellipse(QPointF(1300, 200), 100, 100), QColor(255, 248, 220));
    for (int i = 0; i < 3; ++i)
        shape(p, ellipse(QPointF(1270 + i * 30, 180 + (i % 2) * 40), 14 - i * 2, 14 - i * 2), QColor(235, 228, 200), 2);
    // Trees, hedge and a fence.
    for (int i = 0; i < 5; ++i)
        roundTree(p, QPointF(100 + i * 360, 700), rng.range(380, 460), QColor(30, 70, 60), rng);
    // Pickets are 60 wide and stand 90 apart, starting at -20 so that the left edge cuts through
    // one. The rail comes after them, and the lawn from y = 880 hides their lowest 20 pixels.
    for (int x = -20; x < W; x += 90) {
        shape(p, polygonPath({QPointF(x, 760), QPointF(x + 30, 720), QPointF(x + 60, 760), QPointF(x + 60, 900), QPointF(x, 900)}),
              QColor(150, 130, 120));
    }
    segment(p, QPointF(0, 800), QPointF(W, 800), QColor(120, 100, 90), 14);
    shadedPuffs(p, puffCircles(QRectF(-100, 740, 700, 200), 12, 50, 90, rng), QColor(40, 90, 60), line);
    shadedPuffs(p, puffCircles(QRectF(1100, 740, 600, 200), 12, 50, 90, rng), QColor(40, 90, 60), line);
    // The lawn and flowers.
    p.fillRect(QRectF(0, 880, W, 320), QColor(40, 100, 60));
    for (int i = 0; i < 5; ++i)
        flowerPatch(p, QPointF(150 + i * 320, 960 + (i % 2) * 60), 90, rng, 5);
    // A stepping-stone path.
    for (int i = 0; i < 5; ++i)
        shape(p, ellipse(QPointF(1200 - i * 120, 1170 - i * 50), 70 - i * 6, 26 - i * 2), QColor(160, 160, 170));

    // The child holding up a lantern, the dog looking up at it.
    Person child = castMember(4, QPointF(700, 1110), 420, Pose::holding, 1);
    child.mouth = Mouth::o;
    child.top = QColor(90, 150, 230);
    // Read after feet, height and pose are fixed, since the lantern's place is computed from it.
    // The front hand is at about (792, 858), so the stick ends near (942, 688) and the lantern
    // hangs from there. The offset (150, -170) appears twice below and has to stay the same in
    // both places.
    const auto hands = handsOf(child);
    drawPerson(p, child);
    QPainterPath stick;
    stick.moveTo(hands.first);
    stick.lineTo(hands.first + QPointF(150, -170));
    strokePath(p, stick, QColor(120, 80, 50), 10);
    paperLantern(p, hands.first + QPointF(150, -170), 100);
    Dog dog;
    dog.feet = QPointF(1080, 1120);
    dog.size = 190;
    dog.facing = -1;
    dog.pose = DogPose::sitting;
    dog.fur = QColor(230, 190, 120);
    drawDog(p, dog);
    // Fireflies.
    for (int i = 0; i < 24; ++i) {
        const QPointF at(rng.range(100, 1500), rng.range(500, 1050));
        glow(p, at, 30, QColor(240, 255, 140), 0.7);
        shape(p, ellipse(at, 5, 5), QColor(250, 255, 170), 0);
    }
}

// ----- 05 Coastal Road Trip ----------------------------------------------------------------

void car(QPainter& p, QPointF at, double length, const QColor& paint, Rng& rng)
{
    // A convertible seen from the side, facing right, with its passengers.
    const double h = length * 0.3;
    // at is the point on the road under the middle of the car. The other sizes follow from length,
    // so for 480 the unit h is 144.
    for (int i = 0; i < 3; ++i) {
        Person rider = castMember(i + 3, at + QPointF(-length * 0.1 - i * length * 0.22 + length * 0.2, -h * 0.2), length * 0.48,
                                  i == 1 ? Pose::armsUp : (i == 2 ? Pose::waving : Pose::holding), 1);
        rider.mouth = i == 1 ? Mouth::open : Mouth::smile;
        // Overrides the feet passed above. The front passenger sits at 0.2 of the length and the
        // next ones 0.22 further back each: 96, -10 and -115 pixels for a length of 480. The hips
        // come to about 140 above the road point, just under the top of the door at 144, so the
        // body painted later hides the thighs.
        rider.feet = at + QPointF(length * 0.2 - i * length * 0.22, -h * 0.3);
        drawPerson(p, rider);
    }
    // A surfboard strapped on the back.
    shape(p, rotated(ellipse(at + QPointF(-length * 0.42, -h * 1.4), length * 0.08, length * 0.36), at + QPointF(-length * 0.42, -h * 1.4), -20),
          QColor(80, 200, 220));
    QPainterPath body;
    body.moveTo(at + QPointF(-length * 0.5, -h * 0.3));
    body.lineTo(at + QPointF(-length * 0.48, -h * 1.0));
    body.lineTo(at + QPointF(length * 0.25, -h * 1.0));
    body.lineTo(at + QPointF(length * 0.45, -h * 0.8));
    body.quadTo(at + QPointF(length * 0.53, -h * 0.6), at + QPointF(length * 0.5, -h * 0.3));
    body.closeSubpath();
    shape(p, body, paint, 4);
    shape(p, polygonPath({at + QPointF(length * 0.18, -h * 1.0), at + QPointF(length * 0.26, -h * 1.5), at + QPointF(length * 0.3, -h * 1.5),
                      at + QPointF(length * 0.26, -h * 1.0)}),
          QColor(190, 230, 250, 200), 3);
    segment(p, at + QPointF(-length * 0.45, -h * 0.62), at + QPointF(length * 0.4, -h * 0.62), shade(paint, 0.7), 4);
    shape(p, ellipse(at + QPointF(length * 0.47, -h * 0.7), 14, 10), QColor(255, 240, 160), 2);
    for (double x : {-length * 0.3, length * 0.3}) {
        shape(p, ellipse(at + QPointF(x, -h * 0.25), h * 0.36, h * 0.36), QColor(40, 40, 46), 3);
        shape(p, ellipse(at + QPointF(x, -h * 0.25), h * 0.16, h * 0.16), QColor(200, 200, 210), 2);
    }
    Q_UNUSED(rng);
}

void coastalRoadTrip(QPainter& p, Rng& rng)
{
    fillBackground(p, QRectF(0, 0, W, 600), QColor(120, 190, 250), QColor(255, 220, 180));
    sun(p, QPointF(420, 420), 110, QColor(255, 200, 90));
    cloud(p, QPointF(1100, 160), 300, rng);
    cloud(p, QPointF(250, 130), 200, rng);
    for (int i = 0; i < 4; ++i) { // gulls
        QPainterPath gull;
        const QPointF g(700 + i * 90, 150 + (i % 2) * 60);
        gull.moveTo(g + QPointF(-30, 0));
        gull.quadTo(g + QPointF(-15, -18), g);
        gull.quadTo(g + QPointF(15, -18), g + QPointF(30, 0));
        strokePath(p, gull, ink(), 5);
    }
    // The sea with its waves and a far island.
    fillBackground(p, QRectF(0, 560, W, 640), QColor(40, 150, 210), QColor(20, 90, 170));
    shape(p, ellipse(QPointF(250, 565), 180, 40), QColor(90, 150, 110), 3);
    for (int i = 0; i < 30; ++i) {
        const QPointF w(rng.range(0, 1000), rng.range(600, 1150));
        QPainterPath wave;
        wave.moveTo(w);
        wave.quadTo(w + QPointF(20, -12), w + QPointF(40, 0));
        wave.quadTo(w + QPointF(60, -12), w + QPointF(80, 0));
        strokePath(p, wave, QColor(220, 240, 255), 4);
    }
    // The headland, a lighthouse on it, and the coast road curving down to the front.
    QPainterPath land;
    // The land runs to 1620 and 1220, past the canvas, so its outline appears along the coast and
    // the skyline and not at the right or bottom edge.
    land.moveTo(700, 600);
    land.cubicTo(900, 480, 1300, 420, 1620, 440);
    land.lineTo(1620, 1220);
    land.lineTo(560, 1220);
    land.cubicTo(700, 1000, 600, 800, 700, 600);
    shape(p, land, QColor(120, 180, 90), 4);
    QPainterPath cliff;
    cliff.moveTo(560, 1220);
    // The same curve as the last one of land, so the cliff face follows the coastline exactly.
    // Changing one without the other would pull the two edges apart.
    cliff.cubicTo(700, 1000, 600, 800, 700, 600);
    cliff.lineTo(760, 640);
    cliff.cubicTo(680, 820, 780, 1000, 660, 1220);
    cliff.closeSubpath();
    shape(p, cliff, QColor(190, 150, 110), 3);
    const QPointF tower(1420, 450);
    shape(p, polygonPath({tower + QPointF(-30, 0), tower + QPointF(30, 0), tower + QPointF(20, -180), tower + QPointF(-20, -180)}),
          Qt::white);
    // The stripes are centred on the tower and narrow with it. Their widths of 56, 50 and 44
    // follow the wall, which tapers from 60 at the foot to 40 at the top.
    for (int i = 0; i < 3; ++i)
        shape(p, rect(QRectF(tower.x() - 28 + i * 3, tower.y() - 40 - i * 60, 56 - i * 6, 22)), QColor(220, 60, 60), 2);
    shape(p, rect(QRectF(tower.x() - 24, tower.y() - 220, 48, 40), 6), QColor(255, 230, 120));
    // The road narrows as it winds away over the headland.
    QList<QPointF> roadLine = cubicPoints(QPointF(1110, 490), QPointF(860, 640), QPointF(900, 860), QPointF(1120, 930), 20);
    // mid(1) drops the second curve's first point, which would repeat the joint at (1120, 930)
    // where the two curves meet.
    roadLine += cubicPoints(QPointF(1120, 930), QPointF(1300, 980), QPointF(1450, 1010), QPointF(1720, 1050), 10).mid(1);
    QList<double> roadWidths;
    // One width per point, so the two lists stay the same length. The width grows from 24 at the
    // far end through 124 at point 11 to 224 from point 22 on, where min holds it. Dividing by
    // 22.0 keeps the fraction; whole numbers would give 0 until the cap.
    for (int i = 0; i < roadLine.size(); ++i)
        roadWidths.append(24 + 200 * std::min(1.0, i / 22.0));
    shape(p, ribbonPath(roadLine, roadWidths), QColor(110, 110, 120), 4);
    QPainterPath road;
    road.moveTo(roadLine.first());
    for (const QPointF& q : roadLine)
        road.lineTo(q);
    // The centre marking needs a dashed pen, so it is painted directly. The brush has to be off,
    // because drawPath would otherwise fill the area that this open line bends around.
    p.setPen(QPen(QColor(255, 230, 120), 7, Qt::DashLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(road);
    // A sign, palms of grass and the car.
    shape(p, rect(QRectF(1500, 760, 14, 160)), QColor(120, 120, 130));
    shape(p, polygonPath({QPointF(1440, 700), QPointF(1580, 700), QPointF(1600, 730), QPointF(1580, 760), QPointF(1440, 760)}),
          QColor(40, 130, 80));
    signText(p, "COAST", QRectF(1455, 710, 110, 40), Qt::white, rng);
    car(p, QPointF(1100, 960), 480, QColor(230, 60, 60), rng);
}

// ----- 06 Classroom Volcano ----------------------------------------------------------------

void classroomVolcano(QPainter& p, Rng& rng)
{
    p.fillRect(QRectF(0, 0, W, 880), QColor(255, 240, 196));
    p.fillRect(QRectF(0, 880, W, 320), QColor(200, 205, 210));
    for (int x = 0; x < W; x += 100)
        segment(p, QPointF(x, 880), QPointF(x, H), QColor(180, 186, 192), 2);
    for (int y = 880; y < H; y += 100)
        segment(p, QPointF(0, y), QPointF(W, y), QColor(180, 186, 192), 2);
    // Chalkboard with a volcano diagram.
    shape(p, rect(QRectF(60, 90, 600, 430), 8), QColor(46, 90, 70), 10);
    const QColor chalk(240, 240, 230);
    QPainterPath sketch = polygonPath({QPointF(110, 460), QPointF(210, 290), QPointF(250, 290), QPointF(350, 460)});
    strokePath(p, sketch, chalk, 5);
    for (int i = 0; i < 3; ++i)
        segment(p, QPointF(230, 280), polar(QPointF(230, 280), 60, -130 + i * 40), chalk, 5);
    segment(p, QPointF(380, 400), QPointF(470, 400), chalk, 5);
    segment(p, QPointF(450, 385), QPointF(470, 400), chalk, 5);
    segment(p, QPointF(450, 415), QPointF(470, 400), chalk, 5);
    signText(p, "SCIENCE!", QRectF(110, 120, 320, 90), chalk, rng);
    signText(p, "BOOM?", QRectF(480, 365, 150, 70), QColor(250, 200, 200), rng);
    // A clock and a planet poster.
    shape(p, ellipse(QPointF(1200, 170), 70, 70), Qt::white, 5);
    segment(p, QPointF(1200, 170), QPointF(1200, 120), ink(), 6);
    segment(p, QPointF(1200, 170), QPointF(1235, 185), ink(), 6);
    shape(p, rect(QRectF(1320, 90, 220, 300)), QColor(30, 40, 80), 4);
    shape(p, ellipse(QPointF(1430, 200), 60, 60), QColor(240, 170, 80));
    strokePath(p, rotated(ellipse(QPointF(1430, 200), 100, 22), QPointF(1430, 200), -15), QColor(250, 220, 160), 6);
    shape(p, ellipse(QPointF(1370, 330), 22, 22), QColor(90, 160, 230));
    // A window.
    const QRectF window(1200, 420, 340, 300);
    fillBackground(p, window, QColor(140, 200, 250), QColor(220, 240, 255));
    p.save();
    p.setClipRect(window);
    roundTree(p, QPointF(1300, 760), 300, QColor(90, 170, 90), rng);
    p.restore();
    strokePath(p, rect(window), Qt::white, 16);

    // Teacher and children around the table.
    Person teacher = castMember(8, QPointF(1320, 1130), 560, Pose::pointing, -1);
    // The teacher stands to the right of the table, and the pointing hand ends at about (1107,
    // 738), just short of the table's end at 1080.
    teacher.glasses = true;
    teacher.hairStyle = Hair::bun;
    teacher.top = QColor(120, 90, 160);
    drawPerson(p, teacher);
    Person back = castMember(0, QPointF(470, 960), 380, Pose::armsUp, 1);
    back.glasses = true;
    back.mouth = Mouth::open;
    drawPerson(p, back);

    // The table and the volcano erupting.
    shape(p, rect(QRectF(380, 800, 700, 36), 6), QColor(180, 130, 90), 4);
    shape(p, rect(QRectF(420, 836, 26, 300)), QColor(150, 105, 70));
    shape(p, rect(QRectF(1014, 836, 26, 300)), QColor(150, 105, 70));
    // top is the middle of the crater, and lava, foam, drops and smoke are placed from it. The
    // cone widens from 80 pixels there to 340 on the table at y = 800.
    const QPointF top(730, 560);
    shape(p, polygonPath({QPointF(560, 800), top + QPointF(-40, 0), top + QPointF(40, 0), QPointF(900, 800)}), QColor(140, 100, 70));
    // Foam lava running down and spurting up.
    QPainterPath lava;
    // The outline starts and ends 4 below the crater's edge, at -44 and 44, runs down the slope in
    // tongues and closes straight across the opening. The lowest tongues end near y = 760 and 790,
    // above the table at 800.
    lava.moveTo(top + QPointF(-44, 4));
    lava.cubicTo(top + QPointF(-90, 80), top + QPointF(-60, 140), top + QPointF(-100, 200));
    lava.quadTo(top + QPointF(-70, 220), top + QPointF(-50, 140));
    lava.cubicTo(top + QPointF(-20, 120), top + QPointF(10, 200), top + QPointF(30, 130));
    lava.cubicTo(top + QPointF(60, 180), top + QPointF(70, 240), top + QPointF(100, 230));
    lava.cubicTo(top + QPointF(80, 150), top + QPointF(60, 60), top + QPointF(44, 4));
    lava.closeSubpath();
    shape(p, lava, QColor(240, 80, 50));
    QList<Circle> foam;
    for (int i = 0; i < 12; ++i)
        foam.append({top + QPointF(rng.range(-70, 70), -rng.range(20, 200)), rng.range(24, 46)});
    shadedPuffs(p, foam, QColor(250, 120, 70), line);
    // polar with a zero centre gives a plain offset, which is added to the crater point. The drops
    // fly 220 to 330 pixels out, farther than the centres of the foam puffs.
    for (int i = 0; i < 10; ++i)
        inked(p, dropPath(top + polar(QPointF(0, 0), rng.range(220, 330), rng.range(-160, -20)), rng.range(26, 40), rng.range(-40, 40)),
              QColor(250, 150, 60), 2.5);
    cloud(p, top + QPointF(40, -290), 220, rng, QColor(220, 220, 230));

    for (int i = 0; i < 2; ++i) {
        Person kid = castMember(i * 4 + 2, QPointF(i == 0 ? 280 : 1120, 1180), 400, i == 0 ? Pose::cheering : Pose::armsUp,
                                i == 0 ? 1 : -1);
        kid.glasses = true;
        kid.mouth = Mouth::open;
        drawPerson(p, kid);
    }
}

// ----- 07 City Courier ---------------------------------------------------------------------

void bicycle(QPainter& p, QPointF ground, double size, const QColor& frame)
{
    // ground is the point on the road between the wheels. The wheel centres lie one radius above
    // it, so the rims meet the road at any size. For 560 the radius is about 101.
    const double r = size * 0.18;
    const QPointF back = ground + QPointF(-size * 0.28, -r), front = ground + QPointF(size * 0.36, -r);
    for (const QPointF& wheel : {back, front}) {
        strokePath(p, ellipse(wheel, r, r), ink(), 12);
        strokePath(p, ellipse(wheel, r, r), QColor(70, 70, 80), 6);
        for (int k = 0; k < 6; ++k)
            segment(p, wheel, polar(wheel, r, k * 60 + 15), QColor(150, 150, 160), 2);
    }
    const QPointF crank = ground + QPointF(size * 0.02, -size * 0.15);
    const QPointF seat = ground + QPointF(-size * 0.06, -size * 0.42);
    const QPointF bar = ground + QPointF(size * 0.3, -size * 0.56);
    // Each pair is one tube, drawn by the same call. Two of them end at the same point, 0.04 of
    // the size behind the handlebar and 0.1 below it, so the frame closes there.
    for (auto [a, b] : {std::pair{back, crank}, std::pair{crank, seat}, std::pair{seat, back}, std::pair{seat, bar + QPointF(-size * 0.04, size * 0.1)},
                        std::pair{crank, bar + QPointF(-size * 0.04, size * 0.1)}, std::pair{bar, front}})
        inkedStroke(p, [&] { QPainterPath s; s.moveTo(a); s.lineTo(b); return s; }(), frame, 10, 2);
    shape(p, rect(QRectF(seat.x() - 30, seat.y() - 12, 60, 14), 6), ink(), 1);
    segment(p, bar, bar + QPointF(size * 0.06, -size * 0.04), ink(), 10);
}

void deliveryRobot(QPainter& p, QPointF ground, double size, Rng& rng)
{
    for (int i = 0; i < 3; ++i)
        shape(p, ellipse(ground + QPointF(-size * 0.35 + i * size * 0.35, -size * 0.1), size * 0.1, size * 0.1), QColor(50, 50, 56));
    shape(p, rect(QRectF(ground.x() - size * 0.5, ground.y() - size * 0.75, size, size * 0.6), size * 0.08), QColor(240, 240, 245), 4);
    shape(p, rect(QRectF(ground.x() - size * 0.3, ground.y() - size * 0.66, size * 0.6, size * 0.3), size * 0.05), QColor(30, 40, 60));
    for (double side : {-1.0, 1.0}) // happy screen eyes
        strokePath(p, [&] { QPainterPath e; e.moveTo(ground + QPointF(side * size * 0.13 - size * 0.06, -size * 0.5));
                            e.quadTo(ground + QPointF(side * size * 0.13, -size * 0.58), ground + QPointF(side * size * 0.13 + size * 0.06, -size * 0.5));
                            return e; }(), QColor(120, 230, 255), 6);
    shape(p, rect(QRectF(ground.x() - size * 0.35, ground.y() - size * 1.0, size * 0.7, size * 0.25), 4), QColor(200, 150, 100));
    segment(p, ground + QPointF(0, -size), ground + QPointF(0, -size * 0.88), QColor(150, 100, 70), 6);
    segment(p, ground + QPointF(size * 0.42, -size * 0.75), ground + QPointF(size * 0.42, -size * 1.25), ink(), 5);
    shape(p, polygonPath({ground + QPointF(size * 0.42, -size * 1.25), ground + QPointF(size * 0.62, -size * 1.18), ground + QPointF(size * 0.42, -size * 1.1)}),
          QColor(250, 120, 60), 2);
    Q_UNUSED(rng);
}

void cityCourier(QPainter& p, Rng& rng)
{
    fillBackground(p, QRectF(0, 0, W, H), QColor(130, 200, 250), QColor(220, 240, 255));
    cloud(p, QPointF(1200, 130), 260, rng);
    const QColor walls[6] = {QColor(200, 120, 100), QColor(120, 150, 200), QColor(230, 190, 120), QColor(150, 190, 170),
                             QColor(190, 160, 210), QColor(220, 140, 120)};
    double x = -30;
    // The loop ends when x passes the right edge, so the number of houses depends on the random
    // widths; i picks the wall colour and wraps after six. The houses all stand on y = 820, the
    // top of the pavement, whatever their height.
    for (int i = 0; x < W; ++i) {
        const double w = rng.range(200, 320);
        const double top = rng.range(120, 380);
        building(p, QRectF(x, top, w, 820 - top), walls[i % 6], QColor(170, 210, 240), rng);
        x += w + 10;
    }
    // A shop front with an awning.
    shape(p, rect(QRectF(980, 560, 420, 260)), QColor(250, 240, 220), 4);
    for (int i = 0; i < 7; ++i)
        shape(p, polygonPath({QPointF(970 + i * 63, 540), QPointF(1033 + i * 63, 540), QPointF(1033 + i * 63, 610), QPointF(970 + i * 63, 610)}),
              i % 2 ? Qt::white : QColor(40, 160, 120), 2);
    signText(p, "BAKERY", QRectF(1060, 640, 260, 70), QColor(40, 120, 100), rng);
    // Street furniture: a traffic light and a tree in a planter.
    shape(p, rect(QRectF(300, 480, 16, 400)), QColor(70, 70, 80));
    shape(p, rect(QRectF(270, 400, 76, 180), 12), QColor(50, 50, 56));
    // The three lamps are listed from top to bottom. The third is the bright one, and the glow
    // below is centred on it at 432 + 2 * 56 = 544.
    const QColor lamps[3] = {QColor(90, 40, 40), QColor(90, 80, 40), QColor(80, 240, 120)};
    for (int i = 0; i < 3; ++i)
        shape(p, ellipse(QPointF(308, 432 + i * 56), 20, 20), lamps[i], 2);
    glow(p, QPointF(308, 544), 60, QColor(80, 240, 120), 0.5);
    // Pavement and road.
    p.fillRect(QRectF(0, 820, W, 80), QColor(210, 205, 200));
    // The pavement strip just painted covers the traffic light's pole from 820 down, so the light
    // seems to stand at the foot of the houses.
    segment(p, QPointF(0, 900), QPointF(W, 900), QColor(150, 150, 150), 8);
    p.fillRect(QRectF(0, 904, W, 300), QColor(90, 92, 100));
    for (int x2 = 40; x2 < W; x2 += 220)
        p.fillRect(QRectF(x2, 1040, 120, 14), QColor(250, 250, 250));
    roundTree(p, QPointF(140, 840), 340, QColor(80, 170, 90), rng);
    shape(p, rect(QRectF(80, 800, 120, 50), 6), QColor(180, 120, 90));

    // Speed lines behind the courier, the bike, the rider, the robot keeping pace.
    for (int i = 0; i < 5; ++i)
        segment(p, QPointF(280 - i * 20, 800 + i * 40), QPointF(460 - i * 20, 800 + i * 40), QColor(255, 255, 255), 7);
    const QPointF ground(720, 1110);
    const double size = 560;
    // Bicycle and rider share ground, with a shift of 11 pixels, so that the figure meets the
    // machine: with these sizes the hip is about 30 pixels left of ground and the saddle 34.
    // Changing size or the height of 480 alone breaks that match.
    Person rider = castMember(2, ground + QPointF(-size * 0.02, 0), 480, Pose::cycling, 1);
    rider.hairStyle = Hair::cap;
    rider.hat = QColor(250, 200, 40);
    rider.top = QColor(40, 170, 150);
    rider.mouth = Mouth::grin;
    // The messenger bag behind the back.
    shape(p, rect(QRectF(ground.x() - 190, ground.y() - 380, 110, 90), 10), QColor(230, 100, 60));
    bicycle(p, ground, size, QColor(230, 60, 70));
    drawPerson(p, rider);
    segment(p, ground + QPointF(-150, -375), ground + QPointF(-60, -300), QColor(120, 60, 40), 8);
    deliveryRobot(p, QPointF(1180, 1130), 220, rng);
}

// ----- 08 Rainy Bus Stop -------------------------------------------------------------------

void umbrella(QPainter& p, QPointF handle, double size, double tilt, const QColor& color)
{
    p.save();
    // The hand becomes the origin, so the tilt swings shaft and canopy about the grip. Up is
    // negative y in here, and the restore at the end gives the caller's coordinates back.
    p.translate(handle);
    p.rotate(tilt);
    segment(p, QPointF(0, 0), QPointF(0, -size * 0.9), ink(), 8);
    QPainterPath canopy;
    canopy.moveTo(-size * 0.7, -size * 0.8);
    canopy.cubicTo(-size * 0.6, -size * 1.4, size * 0.6, -size * 1.4, size * 0.7, -size * 0.8);
    // The rim is closed from right to left in four scallops of 0.35 of the size, which add up to
    // the canopy's width of 1.4. Their control points lie above the rim, so they curve inwards.
    for (int i = 0; i < 4; ++i) {
        const double x0 = size * 0.7 - i * size * 0.35;
        canopy.quadTo(x0 - size * 0.175, -size * 0.9, x0 - size * 0.35, -size * 0.8);
    }
    canopy.closeSubpath();
    shape(p, canopy, color, 4);
    for (int i = 1; i < 4; ++i)
        segment(p, QPointF(0, -size * 1.25), QPointF(size * 0.7 - i * size * 0.35, -size * 0.82), shade(color, 0.7), 3);
    QPainterPath hook;
    hook.moveTo(0, 0);
    hook.quadTo(0, size * 0.12, -size * 0.08, size * 0.08);
    strokePath(p, hook, ink(), 8);
    p.restore();
}

void rainyBusStop(QPainter& p, Rng& rng)
{
    fillBackground(p, QRectF(0, 0, W, H), QColor(110, 130, 160), QColor(180, 190, 205));
    for (int i = 0; i < 4; ++i)
        cloud(p, QPointF(200 + i * 400, 90 + (i % 2) * 40), 420, rng, QColor(150, 160, 180));
    double x = -20;
    for (int i = 0; x < W; ++i) {
        const double w = rng.range(220, 300);
        building(p, QRectF(x, rng.range(250, 400), w, 600), hsv(215 + i * 8, 0.15, 0.6), QColor(250, 220, 140), rng);
        x += w + 20;
    }
    // Road with a bus coming, then the pavement.
    p.fillRect(QRectF(0, 760, W, 120), QColor(80, 84, 96));
    shape(p, rect(QRectF(80, 640, 360, 170), 20), QColor(240, 180, 40), 4);
    for (int i = 0; i < 4; ++i)
        shape(p, rect(QRectF(110 + i * 80, 665, 60, 60), 6), QColor(180, 210, 230), 2);
    for (double wx : {150.0, 370.0})
        shape(p, ellipse(QPointF(wx, 810), 30, 30), QColor(40, 40, 46));
    glow(p, QPointF(430, 770), 70, QColor(255, 240, 170), 0.8);
    p.fillRect(QRectF(0, 880, W, 320), QColor(150, 156, 168));
    segment(p, QPointF(0, 880), QPointF(W, 880), QColor(120, 124, 134), 8);
    // Puddles with rings.
    for (int i = 0; i < 4; ++i) {
        const QPointF at(200 + i * 380, 1040 + (i % 2) * 80);
        shape(p, ellipse(at, 130, 28), QColor(120, 150, 190), 2);
        strokePath(p, ellipse(at, 50, 10), QColor(220, 235, 255), 3);
        strokePath(p, ellipse(at + QPointF(40, 4), 24, 5), QColor(220, 235, 255), 3);
    }
    // The shelter: roof, glass, bench, and the stop sign.
    const QRectF shelter(820, 480, 640, 560);
    // Posts, glass and roof are measured from the shelter rectangle. The roof overhangs it by 40
    // on both sides and slopes: its upper edge is at 510 on the left and at 470 on the right. The
    // bench and the sign use fixed numbers and do not move with it.
    shape(p, rect(QRectF(shelter.left(), shelter.top(), 20, shelter.height())), QColor(70, 80, 90));
    shape(p, rect(QRectF(shelter.right() - 20, shelter.top(), 20, shelter.height())), QColor(70, 80, 90));
    // An alpha of 90 lets the street show through the glass, so this has to follow what stands
    // behind the shelter.
    p.fillRect(QRectF(shelter.left() + 20, shelter.top() + 40, shelter.width() - 40, 400), QColor(200, 230, 250, 90));
    shape(p, polygonPath({QPointF(shelter.left() - 40, shelter.top() + 30), QPointF(shelter.right() + 40, shelter.top() - 10),
                      QPointF(shelter.right() + 40, shelter.top() + 30), QPointF(shelter.left() - 40, shelter.top() + 60)}),
          QColor(60, 110, 150), 4);
    shape(p, rect(QRectF(1000, 820, 380, 30), 6), QColor(150, 100, 70));
    shape(p, rect(QRectF(1020, 850, 16, 120)), QColor(70, 80, 90));
    shape(p, rect(QRectF(1344, 850, 16, 120)), QColor(70, 80, 90));
    shape(p, rect(QRectF(1492, 420, 16, 600)), QColor(90, 96, 110));
    shape(p, ellipse(QPointF(1500, 420), 60, 60), QColor(230, 60, 60), 4);
    signText(p, "BUS", QRectF(1460, 395, 80, 50), Qt::white, rng);

    // The dog in a raincoat on the bench's end, the friend sharing the umbrella with it.
    Dog dog;
    dog.feet = QPointF(1150, 1060);
    dog.size = 180;
    dog.facing = -1;
    dog.pose = DogPose::sitting;
    dog.fur = QColor(160, 110, 80);
    dog.raincoat = true;
    drawDog(p, dog);
    Person friendWithUmbrella = castMember(7, QPointF(860, 1110), 500, Pose::holding, 1);
    friendWithUmbrella.top = QColor(250, 210, 40);
    friendWithUmbrella.shoes = QColor(60, 150, 80);
    // The front hand is at (970, 810). The umbrella is painted over the person, held there and
    // tilted 24 degrees to the right. A point 300 pixels up the tilted line is at about x = 1092,
    // right over the dog's head at 1096.
    const QPointF hand = handsOf(friendWithUmbrella).first;
    drawPerson(p, friendWithUmbrella);
    umbrella(p, hand, 300, 24, QColor(60, 170, 200));
    // The rain over everything.
    p.setPen(QPen(QColor(230, 240, 255, 150), 3, Qt::SolidLine, Qt::RoundCap));
    // Runs last so that the drops cross everything. The pen is set once for the 260 lines, and a
    // drop falls 50 pixels while drifting 14 to the left.
    for (int i = 0; i < 260; ++i) {
        const QPointF a(rng.range(-100, W), rng.range(-40, H));
        p.drawLine(a, a + QPointF(-14, 50));
    }
}

// ----- 09 Library Mystery ------------------------------------------------------------------

void bookshelf(QPainter& p, const QRectF& r, Rng& rng)
{
    shape(p, rect(r), QColor(120, 76, 50), 4);
    // The height is split into equal shelves of at least 170: 860 gives five of 172, 420 gives two
    // of 210. Under 170 the count is 0, the loop does not run and the case stays empty.
    const int shelves = int(r.height() / 170);
    for (int s = 0; s < shelves; ++s) {
        const double bottom = r.top() + (s + 1) * (r.height() / shelves);
        double x = r.left() + 16;
        p.fillRect(QRectF(r.left() + 12, bottom - 150, r.width() - 24, 140), QColor(70, 44, 30));
        // An upright book starts more than 40 before the right edge and is at most 38 wide, so it
        // stays inside the case.
        while (x < r.right() - 40) {
            const double w = rng.range(20, 38), h = rng.range(90, 135);
            const QColor color = hsv(rng.range(0, 360), rng.range(0.4, 0.7), rng.range(0.55, 0.85));
            // chance comes first in the condition, so the draw is taken for each book, with or
            // without room to lean. A leaning book needs 80 free pixels: turned by 18 degrees
            // about its lower right corner, the top of one 135 tall moves about 42 to the right.
            if (rng.chance(0.08) && x < r.right() - 80) { // a leaning book
                shape(p, rotated(rect(QRectF(x, bottom - 10 - h, w, h), 3), QPointF(x + w, bottom - 10), 18), color, 2);
                x += w + 34;
                continue;
            }
            shape(p, rect(QRectF(x, bottom - 10 - h, w, h), 3), color, 2);
            segment(p, QPointF(x + 4, bottom - h + 10), QPointF(x + w - 4, bottom - h + 10), shade(color, 1.4), 3);
            x += w + 2;
        }
        // The board follows the books and covers the feet of the row, which end 2 pixels below its
        // upper edge.
        shape(p, rect(QRectF(r.left(), bottom - 12, r.width(), 16)), QColor(150, 100, 64), 3);
    }
}

void libraryMystery(QPainter& p, Rng& rng)
{
    p.fillRect(QRectF(0, 0, W, H), QColor(90, 56, 46));
    // An arched window with the night outside.
    QPainterPath arch;
    arch.moveTo(640, 460);
    arch.lineTo(640, 200);
    // The arc's box is centred on y = 200, the height the left side has reached, so wall and arch
    // join without a step. Sweeping -180 from 180 goes over the top to (960, 200).
    arch.arcTo(QRectF(640, 60, 320, 280), 180, -180);
    arch.lineTo(960, 460);
    arch.closeSubpath();
    shape(p, arch, QColor(30, 40, 90), 10);
    shape(p, ellipse(QPointF(860, 170), 40, 40), QColor(255, 248, 220), 2);
    segment(p, QPointF(800, 70), QPointF(800, 460), QColor(90, 56, 46), 10);
    bookshelf(p, QRectF(40, 60, 520, 860), rng);
    bookshelf(p, QRectF(1040, 60, 520, 860), rng);
    bookshelf(p, QRectF(600, 500, 400, 420), rng);
    // A rolling ladder against the right shelf.
    for (double lx : {1100.0, 1220.0})
        segment(p, QPointF(lx + 80, 120), QPointF(lx, 1000), QColor(170, 120, 70), 14);
    // The rungs split the ladder into nine equal parts. The rails move 80 pixels to the left over
    // 880 down, and both rung ends use the same t, so they stay on the rails.
    for (int i = 1; i < 9; ++i) {
        const double t = i / 9.0;
        segment(p, QPointF(1180 - t * 80, 120 + t * 880), QPointF(1300 - t * 80, 120 + t * 880), QColor(170, 120, 70), 10);
    }
    // Floor and rug with footprints leading off.
    p.fillRect(QRectF(0, 920, W, 280), QColor(140, 96, 64));
    shape(p, ellipse(QPointF(800, 1080), 700, 110), QColor(170, 50, 60), 4);
    strokePath(p, ellipse(QPointF(800, 1080), 620, 80), QColor(240, 190, 90), 6);
    for (int i = 0; i < 8; ++i) {
        const QPointF at(1500 - i * 110, 1010 + (i % 2) * 40 + i * 6);
        shape(p, rotated(ellipse(at, 22, 11), at, -8), QColor(50, 30, 26), 0);
        shape(p, ellipse(at + QPointF(26, 0), 8, 8), QColor(50, 30, 26), 0);
    }
    // The reading table with a lamp, a book and the clue.
    shape(p, rect(QRectF(980, 780, 480, 30), 6), QColor(110, 70, 44), 4);
    shape(p, rect(QRectF(1000, 810, 26, 220)), QColor(90, 56, 36));
    shape(p, rect(QRectF(1414, 810, 26, 220)), QColor(90, 56, 36));
    glow(p, QPointF(1380, 700), 260, QColor(255, 230, 150), 0.5);
    segment(p, QPointF(1380, 780), QPointF(1380, 700), QColor(200, 170, 80), 8);
    shape(p, polygonPath({QPointF(1320, 700), QPointF(1440, 700), QPointF(1420, 650), QPointF(1340, 650)}), QColor(40, 130, 80));
    shape(p, polygonPath({QPointF(1060, 780), QPointF(1160, 760), QPointF(1260, 780), QPointF(1160, 790)}), QColor(250, 245, 230));
    segment(p, QPointF(1160, 760), QPointF(1160, 790), ink(), 3);
    shape(p, rotated(rect(QRectF(1250, 730, 60, 44), 2), QPointF(1280, 752), 12), QColor(255, 240, 150), 2);
    signText(p, "?", QRectF(1266, 736, 28, 32), QColor(200, 50, 50), rng);

    // The young detective with a magnifying glass, a friend with a torch behind.
    Person pal = castMember(5, QPointF(420, 1080), 420, Pose::holding, 1);
    pal.mouth = Mouth::o;
    // The torch and its beam both start from this point. The beam is see-through and comes before
    // the detective, who therefore stands in front of it.
    const QPointF torch = handsOf(pal).first;
    drawPerson(p, pal);
    QPainterPath beam = polygonPath({torch, torch + QPointF(400, -120), torch + QPointF(420, 60)});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 250, 200, 90));
    p.drawPath(beam);
    shape(p, rotated(rect(QRectF(torch.x() - 10, torch.y() - 14, 60, 28), 6), torch, -10), QColor(60, 60, 70), 2);
    Person detective = castMember(3, QPointF(760, 1110), 460, Pose::pointing, 1);
    detective.hairStyle = Hair::cap;
    detective.hat = QColor(150, 110, 70);
    detective.top = QColor(190, 150, 100);
    detective.mouth = Mouth::o;
    // drawPerson returns the front hand, here about (935, 788), and the magnifying glass is built
    // from it. The handle ends at (60, -30) and the lens centre is at (110, -56), about 56 apart,
    // which is the lens radius, so the handle just touches the rim.
    const QPointF hand = drawPerson(p, detective);
    segment(p, hand, hand + QPointF(60, -30), QColor(120, 80, 50), 14);
    const QPointF lens = hand + QPointF(110, -56);
    shape(p, ellipse(lens, 56, 56), QColor(200, 230, 250, 150), 8);
    // A cat watching from a shelf.
    const QPointF cat(720, 480);
    shape(p, ellipse(cat, 60, 40), QColor(60, 60, 70));
    shape(p, ellipse(cat + QPointF(50, -40), 34, 30), QColor(60, 60, 70));
    for (double side : {-1.0, 1.0})
        shape(p, polygonPath({cat + QPointF(50 + side * 26, -58), cat + QPointF(50 + side * 12, -84), cat + QPointF(50 + side * 2, -64)}),
              QColor(60, 60, 70), 2);
    for (double side : {-1.0, 1.0})
        shape(p, ellipse(cat + QPointF(50 + side * 12, -42), 6, 8), QColor(250, 220, 90), 1);
}

// ----- 10 Band Rehearsal -------------------------------------------------------------------

void guitar(QPainter& p, QPointF body, double size, double turn, const QColor& color)
{
    p.save();
    // Local coordinates have the body at the origin and the neck along positive x. A turn of -24
    // points the neck up to the right, and 204, which is 180 plus 24, points it up to the left for
    // a player facing the other way.
    p.translate(body);
    p.rotate(turn);
    shape(p, rect(QRectF(size * 0.3, -size * 0.06, size * 1.1, size * 0.12), 4), QColor(120, 80, 50));
    shape(p, rect(QRectF(size * 1.35, -size * 0.1, size * 0.22, size * 0.2), 6), QColor(60, 40, 30));
    QPainterPath shell;
    shell.setFillRule(Qt::WindingFill);
    shell.addEllipse(QPointF(-size * 0.22, 0), size * 0.42, size * 0.38);
    shell.addEllipse(QPointF(size * 0.18, 0), size * 0.3, size * 0.28);
    inkedPieces(p, {ellipse(QPointF(-size * 0.22, 0), size * 0.42, size * 0.38), ellipse(QPointF(size * 0.18, 0), size * 0.3, size * 0.28)},
                color, line);
    shape(p, ellipse(QPointF(0, 0), size * 0.1, size * 0.1), ink(), 1);
    shape(p, rect(QRectF(-size * 0.4, -size * 0.12, size * 0.08, size * 0.24)), shade(color, 0.6), 2);
    for (int i = 0; i < 3; ++i)
        segment(p, QPointF(-size * 0.36, -size * 0.04 + i * size * 0.04), QPointF(size * 1.45, -size * 0.04 + i * size * 0.04),
                QColor(230, 230, 230), 1.5);
    p.restore();
}

void bandRehearsal(QPainter& p, Rng& rng)
{
    // A garage: brick wall, string lights, posters.
    p.fillRect(QRectF(0, 0, W, 900), QColor(160, 80, 70));
    for (int y = 0; y < 900; y += 44)
        for (int x = (y / 44) % 2 ? -50 : 0; x < W; x += 100)
            strokePath(p, rect(QRectF(x, y, 100, 44)), QColor(130, 60, 54), 3);
    for (int i = 0; i < 3; ++i) {
        const QRectF poster(120 + i * 520, 120 + (i % 2) * 40, 240, 320);
        shape(p, rotated(rect(poster), poster.center(), -4 + i * 4), hsv(40 + i * 110, 0.55, 0.95), 4);
        inked(p, starPath(poster.center() + QPointF(0, -40), 70, 30, 5, 0), Qt::white, 3);
        signText(p, i == 1 ? "ROCK!" : (i == 0 ? "LIVE" : "TOUR"), QRectF(poster.left() + 30, poster.bottom() - 110, 180, 70), ink(), rng);
    }
    // Eight spans of 200 pixels hang between points at y = 60. The controls are at 130, so the
    // wire sags half way to them, to 95.
    QPainterPath wire;
    wire.moveTo(0, 60);
    for (int i = 1; i <= 8; ++i)
        wire.quadTo(i * 200 - 100, 130, i * 200, 60);
    strokePath(p, wire, ink(), 4);
    for (int i = 0; i < 24; ++i) {
        // Takes 24 points along the finished wire, each in the middle of its share, so no bulb
        // sits at an end. Changing the wire moves the bulbs with it.
        const QPointF bulb = wire.pointAtPercent((i + 0.5) / 24);
        glow(p, bulb + QPointF(0, 16), 50, brightColor(i), 0.6);
        shape(p, ellipse(bulb + QPointF(0, 16), 10, 14), brightColor(i), 2);
    }
    // Floor and a rug.
    p.fillRect(QRectF(0, 900, W, 300), QColor(150, 150, 156));
    shape(p, ellipse(QPointF(800, 1060), 620, 110), QColor(60, 80, 150), 4);
    // Amps.
    for (double ax : {40.0, 1360.0}) {
        shape(p, rect(QRectF(ax, 640, 200, 300), 10), QColor(40, 40, 44), 4);
        for (int k = 0; k < 2; ++k)
            shape(p, ellipse(QPointF(ax + 100, 720 + k * 140), 64, 64), QColor(80, 80, 88), 3);
    }
    // The drummer behind the kit.
    Person drummer = castMember(1, QPointF(800, 930), 420, Pose::armsUp, 1);
    drummer.mouth = Mouth::grin;
    // The front hand comes first and is on the right, because the drummer faces right; the sticks'
    // offsets of 80 and -80 rely on that.
    const auto sticks = handsOf(drummer);
    drawPerson(p, drummer);
    segment(p, sticks.first, sticks.first + QPointF(80, -60), QColor(230, 200, 150), 8);
    segment(p, sticks.second, sticks.second + QPointF(-80, -60), QColor(230, 200, 150), 8);
    for (double cx : {560.0, 1040.0}) {
        segment(p, QPointF(cx, 620), QPointF(cx, 930), QColor(180, 180, 190), 6);
        shape(p, ellipse(QPointF(cx, 620), 110, 18), QColor(240, 200, 80), 3);
    }
    shape(p, ellipse(QPointF(680, 770), 80, 40), QColor(220, 60, 60), 3);
    shape(p, ellipse(QPointF(920, 770), 80, 40), QColor(220, 60, 60), 3);
    shape(p, ellipse(QPointF(800, 860), 150, 150), QColor(230, 60, 60), 4);
    shape(p, ellipse(QPointF(800, 860), 120, 120), QColor(250, 250, 245), 3);
    signText(p, "BAND", QRectF(710, 820, 180, 80), QColor(40, 40, 50), rng);
    // The guitarist, the singer at the microphone and the bass player.
    Person guitarist = castMember(2, QPointF(330, 1130), 500, Pose::holding, 1);
    guitarist.hairStyle = Hair::long_;
    drawPerson(p, guitarist);
    // The guitar lies over the player and is placed with fixed numbers, not from handsOf. Moving
    // the player means moving it too, and the same holds for the bass.
    guitar(p, QPointF(320, 860), 220, -24, QColor(250, 140, 40));
    Person singer = castMember(4, QPointF(1000, 1150), 500, Pose::cheering, -1);
    singer.mouth = Mouth::open;
    drawPerson(p, singer);
    segment(p, QPointF(900, 1150), QPointF(900, 800), QColor(60, 60, 66), 8);
    // The stand bends towards the singer and ends beside the microphone at (950, 750), level with
    // the mouth, which is at about y = 747.
    segment(p, QPointF(900, 800), QPointF(940, 760), QColor(60, 60, 66), 8);
    shape(p, ellipse(QPointF(950, 750), 20, 26), QColor(40, 40, 44), 2);
    Person bassist = castMember(8, QPointF(1320, 1160), 500, Pose::holding, -1);
    drawPerson(p, bassist);
    guitar(p, QPointF(1330, 890), 230, 204, QColor(60, 120, 220));
    // Notes in the air, in the gaps between the posters.
    for (int i = 0; i < 5; ++i) {
        // Even notes start between 420 and 570, odd ones between 960 and 1110. The posters cover
        // 120 to 360, 640 to 880 and 1160 to 1400, which is where these two ranges come from.
        const QPointF note((i % 2 ? 960 : 420) + rng.range(0, 150), 220 + i * 60 + rng.range(-20, 20));
        shape(p, rotated(ellipse(note, 24, 17), note, -24), ink(), 0);
        segment(p, note + QPointF(20, 0), note + QPointF(20, -80), ink(), 7);
        segment(p, note + QPointF(20, -80), note + QPointF(50, -50), ink(), 7);
    }
}

// ----- 11 Dog at the Beach -----------------------------------------------------------------

void dogBeach(QPainter& p, Rng& rng)
{
    // Sky to 560, sea from 540, foam from 760 and sand from 800: every strip begins no lower than
    // the end of the one before, so no gap can open between them.
    fillBackground(p, QRectF(0, 0, W, 560), QColor(90, 180, 250), QColor(200, 235, 255));
    sun(p, QPointF(1350, 160), 90);
    cloud(p, QPointF(400, 140), 300, rng);
    cloud(p, QPointF(900, 220), 200, rng);
    fillBackground(p, QRectF(0, 540, W, 260), QColor(40, 140, 210), QColor(60, 190, 220));
    for (int i = 0; i < 24; ++i) {
        const QPointF w(rng.range(0, W), rng.range(580, 760));
        QPainterPath wave;
        wave.moveTo(w);
        wave.quadTo(w + QPointF(25, -14), w + QPointF(50, 0));
        strokePath(p, wave, QColor(230, 250, 255), 5);
    }
    // Foam along the shore, then the sand.
    QPainterPath shore;
    shore.moveTo(0, 800);
    // The controls alternate between 770 and 790 while the ends stay at 790, so every second arc
    // bulges upwards and the ones between run flat. The last round ends at 1700, past the right
    // edge.
    for (int i = 0; i <= 16; ++i)
        shore.quadTo(i * 100 + 50, 770 + (i % 2) * 20, i * 100 + 100, 790);
    shore.lineTo(W, H);
    shore.lineTo(0, H);
    shore.closeSubpath();
    p.fillRect(QRectF(0, 760, W, 60), QColor(250, 250, 255));
    fillBackground(p, QRectF(0, 800, W, 400), QColor(250, 225, 160), QColor(240, 205, 140));
    strokePath(p, shore, QColor(255, 255, 255), 10);
    // Umbrella and towel.
    shape(p, rotated(rect(QRectF(1100, 1000, 340, 120), 10), QPointF(1270, 1060), -6), QColor(80, 160, 230));
    for (int i = 0; i < 4; ++i)
        shape(p, rotated(rect(QRectF(1100, 1010 + i * 26, 340, 12)), QPointF(1270, 1060), -6), Qt::white, 0);
    segment(p, QPointF(1300, 1020), QPointF(1260, 620), QColor(230, 230, 230), 10);
    // A striped parasol: a dome with a scalloped rim.
    QPainterPath canopy;
    canopy.moveTo(1040, 690);
    canopy.cubicTo(1070, 500, 1450, 500, 1480, 690);
    // Five scallops of 88 pixels lead back from 1480 to 1040, the start of the dome, so the path
    // closes without an extra line.
    for (int i = 0; i < 5; ++i)
        canopy.quadTo(1480 - i * 88 - 44, 660, 1480 - (i + 1) * 88, 690);
    canopy.closeSubpath();
    shape(p, canopy, QColor(240, 80, 80), 4);
    p.save();
    // The white bands are plain rectangles, and the clip trims them to the dome. They take bands
    // 0, 2 and 4 of the same 88 pixel grid as the scallops. They also paint over the inner half of
    // the outline, which is why it is stroked again after the restore.
    p.setClipPath(canopy);
    for (int i = 0; i < 5; i += 2)
        p.fillRect(QRectF(1040 + i * 88, 480, 88, 260), QColor(255, 255, 255));
    p.restore();
    strokePath(p, canopy, ink(), 4);
    // A sandcastle with a flag, and shells.
    shape(p, rect(QRectF(200, 960, 240, 120)), QColor(230, 190, 120));
    for (int i = 0; i < 3; ++i)
        shape(p, rect(QRectF(190 + i * 100, 880, 70, 90)), QColor(235, 196, 126));
    segment(p, QPointF(325, 880), QPointF(325, 800), ink(), 4);
    shape(p, polygonPath({QPointF(325, 800), QPointF(380, 815), QPointF(325, 830)}), QColor(240, 80, 80), 2);
    for (int i = 0; i < 6; ++i)
        shape(p, ellipse(QPointF(rng.range(100, 1500), rng.range(1120, 1180)), 16, 11), hsv(rng.range(0, 40), 0.3, 1.0), 2);
    // Paw prints leading to the leap.
    for (int i = 0; i < 6; ++i) {
        const QPointF print(520 + i * 70, 1130 - i * 20 + (i % 2) * 20);
        shape(p, ellipse(print, 12, 10), QColor(200, 170, 110), 0);
    }
    // The dog leaping for a frisbee.
    for (int i = 0; i < 4; ++i)
        segment(p, QPointF(700 - i * 30, 700 + i * 40), QPointF(820 - i * 30, 700 + i * 40), Qt::white, 7);
    Dog dog;
    // feet is the ground point under the leap. The jumping pose lifts the dog itself, which puts
    // the nose at about (1240, 643), at the edge of the frisbee painted next.
    dog.feet = QPointF(1000, 1060);
    dog.size = 250;
    dog.pose = DogPose::jumping;
    dog.fur = QColor(220, 160, 70);
    drawDog(p, dog);
    shape(p, rotated(ellipse(QPointF(1290, 640), 56, 16), QPointF(1290, 640), -20), QColor(240, 60, 120), 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QPointF(1000, 1120), 160, 22);
}

// ----- 12 Football Celebration -------------------------------------------------------------

void footballCelebration(QPainter& p, Rng& rng)
{
    fillBackground(p, QRectF(0, 0, W, 480), QColor(40, 60, 130), QColor(120, 110, 170));
    // Floodlights.
    for (double fx : {200.0, 1400.0}) {
        segment(p, QPointF(fx, 60), QPointF(fx, 360), QColor(160, 160, 170), 14);
        shape(p, rect(QRectF(fx - 90, 20, 180, 80), 8), QColor(200, 200, 210));
        for (int k = 0; k < 6; ++k)
            shape(p, ellipse(QPointF(fx - 60 + (k % 3) * 60, 45 + (k / 3) * 30), 16, 12), QColor(255, 255, 220), 2);
        glow(p, QPointF(fx, 60), 300, QColor(255, 255, 220), 0.35);
    }
    // The stands packed with fans.
    shape(p, rect(QRectF(-10, 240, W + 20, 360)), QColor(40, 50, 90), 4);
    for (int row = 0; row < 9; ++row)
        for (int i = 0; i < 60; ++i) {
            const QPointF fan(i * 28 + (row % 2) * 14 + rng.range(-4, 4), 270 + row * 36 + rng.range(-3, 3));
            p.setPen(Qt::NoPen);
            // About half the fans wear red, like the team below. The hue is drawn for the others
            // alone, so the number of random draws depends on the outcome.
            p.setBrush(rng.chance(0.5) ? QColor(230, 60, 60) : hsv(rng.range(0, 360), 0.4, 0.9));
            p.drawEllipse(fan, 11, 11);
        }
    shape(p, rect(QRectF(560, 190, 480, 110), 10), QColor(30, 30, 36), 5);
    signText(p, "GOAL!", QRectF(600, 200, 400, 90), QColor(255, 220, 60), rng);
    // The pitch.
    for (int i = 0; i < 8; ++i)
        p.fillRect(QRectF(0, 600 + i * 75, W, 75), i % 2 ? QColor(70, 160, 80) : QColor(80, 175, 90));
    strokePath(p, polygonPath({QPointF(900, 610), QPointF(1600, 610), QPointF(1600, 1100), QPointF(1180, 1100)}), Qt::white, 8);
    // The goal with the ball in the net.
    const QRectF goal(1180, 380, 380, 300);
    p.save();
    // The upright strands lean 30 pixels to the right, so the last one would run past the post;
    // the clip holds the net inside the goal.
    p.setClipRect(goal);
    for (double x = goal.left(); x < goal.right(); x += 26)
        segment(p, QPointF(x, goal.top()), QPointF(x + 30, goal.bottom()), QColor(250, 250, 250, 200), 2);
    for (double y = goal.top(); y < goal.bottom(); y += 26)
        segment(p, QPointF(goal.left(), y), QPointF(goal.right(), y), QColor(250, 250, 250, 200), 2);
    p.restore();
    // The frame is stroked twice along the same points, 20 wide in ink and 14 wide in white, which
    // leaves 3 pixels of outline on both sides. Both calls have to change together.
    strokePath(p, polygonPath({QPointF(goal.left(), goal.bottom() + 20), goal.topLeft(), goal.topRight(), QPointF(goal.right(), goal.bottom() + 20)}),
               ink(), 20, Qt::FlatCap, Qt::MiterJoin);
    strokePath(p, polygonPath({QPointF(goal.left(), goal.bottom() + 20), goal.topLeft(), goal.topRight(), QPointF(goal.right(), goal.bottom() + 20)}),
               Qt::white, 14, Qt::FlatCap, Qt::MiterJoin);
    const QPointF ball(1430, 620);
    shape(p, ellipse(ball, 40, 40), Qt::white);
    shape(p, regularPolygon(ball, 14, 5, 0), ink(), 1);
    // The team celebrating.
    const Pose poses[5] = {Pose::armsUp, Pose::cheering, Pose::jumping, Pose::armsUp, Pose::waving};
    for (int i = 0; i < 5; ++i) {
        Person player = castMember(i * 2 + 1, QPointF(180 + i * 210 + rng.range(-20, 20), 1080 + (i % 2) * 70), 500 + (i % 2) * 30,
                                   poses[i], i < 2 ? 1 : -1);
        // The team's kit replaces the clothes from castMember. Index 3, the second player, would
        // otherwise come with a skirt, and the players with indices 1 and 7 with long hair, which
        // turns into a ponytail.
        player.top = QColor(230, 50, 50);
        player.bottom = QColor(250, 250, 250);
        player.skirt = false;
        player.mouth = Mouth::open;
        if (player.hairStyle == Hair::long_)
            player.hairStyle = Hair::ponytail;
        // The pose lifts the feet by about a tenth of the height; these 120 pixels raise the whole
        // player. It has to happen before drawPerson and before the chest is worked out.
        if (poses[i] == Pose::jumping)
            player.feet += QPointF(0, -120);
        drawPerson(p, player);
        const double h = player.height;
        // 0.72 and 0.76 are the shoulder heights of the two kinds of pose, hip plus 0.3, and the
        // chest lies 0.12 below them. For a player of 500 with the feet on the grass that is 300
        // pixels up. New hip values in jointsOf have to be carried over here.
        const QPointF chest = player.feet + QPointF(0, -(poses[i] == Pose::jumping ? 0.76 : 0.72) * h + 0.12 * h);
        signText(p, QString::number(i * 3 + 7), QRectF(chest.x() - 0.07 * h, chest.y() - 0.05 * h, 0.14 * h, 0.1 * h), Qt::white, rng);
    }
    for (int i = 0; i < 70; ++i) {
        const QPointF at(rng.range(0, W), rng.range(0, 800));
        shape(p, rotated(rect(QRectF(at.x() - 10, at.y() - 5, 20, 10)), at, rng.range(0, 180)), brightColor(i), 1.5);
    }
}

// ----- 13 Luminous Forest Ruins ------------------------------------------------------------

void forestRuins(QPainter& p, Rng& rng)
{
    fillBackground(p, QRectF(0, 0, W, H), QColor(10, 40, 50), QColor(20, 80, 80));
    // Layers of trunks fading into the mist.
    for (int layer = 0; layer < 3; ++layer) {
        // The trunks widen from 40 to 100 with the layers, and dividing by 2.0 gives the mix
        // factors 0, 0.5 and 1; whole numbers would give 0, 0 and 1.
        const QColor trunk = mix(QColor(20, 70, 70), QColor(10, 30, 34), layer / 2.0);
        for (int i = 0; i < 8; ++i) {
            const double x = rng.range(-50, W);
            const double w = 40 + layer * 30;
            p.fillRect(QRectF(x, 0, w, 1000), trunk);
        }
        // A thin veil follows each layer, so the farthest trunks end up behind three of them and
        // the nearest behind one. That is what makes the distance look misty.
        p.fillRect(QRectF(0, 620 - layer * 60, W, 200), QColor(120, 220, 210, 22));
    }
    // Hanging vines.
    for (int i = 0; i < 10; ++i) {
        QPainterPath vine;
        const double x = rng.range(0, W);
        vine.moveTo(x, 0);
        vine.cubicTo(x + 30, 150, x - 30, 250, x + rng.range(-20, 20), rng.range(260, 420));
        strokePath(p, vine, QColor(40, 110, 80), 6);
    }
    // The ground.
    p.fillRect(QRectF(0, 940, W, 260), QColor(24, 70, 56));
    // The ruined arch: two columns, the arch stones, a fallen block, moss.
    const QColor stone(120, 140, 150), stoneDark(90, 106, 118);
    for (double cx : {520.0, 1080.0}) {
        // The columns are 140 wide around 520 and 1080, so they stand exactly under the feet of
        // the arch: 450 to 590 and 1010 to 1150.
        shape(p, rect(QRectF(cx - 70, 480, 140, 480)), stone, 4);
        for (int k = 0; k < 5; ++k)
            segment(p, QPointF(cx - 70, 560 + k * 90), QPointF(cx + 70, 560 + k * 90), stoneDark, 4);
        shape(p, rect(QRectF(cx - 90, 940, 180, 40)), stoneDark, 4);
    }
    QPainterPath archStones;
    archStones.moveTo(450, 500);
    // Outer and inner arc share the centre (800, 500). The outer one sweeps -180 from the left
    // over the top to the right, the inner one sweeps 180 back from right to left, so the closed
    // path is a band and not a full half disc.
    archStones.arcTo(QRectF(450, 200, 700, 600), 180, -180);
    archStones.lineTo(1010, 500);
    archStones.arcTo(QRectF(590, 340, 420, 320), 0, 180);
    archStones.closeSubpath();
    shape(p, archStones, stone, 4);
    // A piece of the arch has fallen; runes glow along the rest.
    shape(p, rotated(rect(QRectF(1220, 880, 160, 80)), QPointF(1300, 920), -12), stoneDark, 4);
    const QColor rune(120, 255, 240);
    for (int i = 0; i < 7; ++i) {
        // The seven runes sit at radius 270 around the arch's centre, 26 degrees apart from -170
        // to -14. At the crown the stones lie between 160 and 300, so the signs stay on them.
        const QPointF at = polar(QPointF(800, 500), 270, -170 + i * 26);
        glow(p, at, 60, rune, 0.5);
        // One of four carved signs: a peak, an eye, a zigzag, a rayed circle.
        QPainterPath mark;
        switch (i % 4) {
        case 0:
            mark.moveTo(at + QPointF(-12, 14));
            mark.lineTo(at + QPointF(0, -16));
            mark.lineTo(at + QPointF(12, 14));
            mark.moveTo(at + QPointF(-8, 2));
            mark.lineTo(at + QPointF(8, 2));
            break;
        case 1:
            mark.moveTo(at + QPointF(-16, 0));
            mark.quadTo(at + QPointF(0, -16), at + QPointF(16, 0));
            mark.quadTo(at + QPointF(0, 16), at + QPointF(-16, 0));
            mark.addEllipse(at, 4, 4);
            break;
        case 2:
            mark.moveTo(at + QPointF(-12, -14));
            mark.lineTo(at + QPointF(10, -6));
            mark.lineTo(at + QPointF(-10, 6));
            mark.lineTo(at + QPointF(12, 14));
            break;
        default:
            mark.addEllipse(at, 8, 8);
            for (int k = 0; k < 4; ++k) {
                mark.moveTo(polar(at, 11, k * 90));
                mark.lineTo(polar(at, 17, k * 90));
            }
            break;
        }
        strokePath(p, mark, rune, 5);
    }
    glow(p, QPointF(800, 720), 300, rune, 0.25);
    // Moss on the arch and down the columns.
    for (int i = 0; i < 9; ++i) {
        // The first five patches follow the arch at -165, -128, -91, -54 and -17, shifted by up to
        // 8; the other four go to the columns, even i on the left and odd i on the right.
        const QPointF at = i < 5 ? polar(QPointF(800, 500), 290, -165 + i * 37 + rng.range(-8, 8))
                                 : QPointF((i % 2 ? 520 : 1080) + rng.range(-50, 50), rng.range(560, 900));
        shadedPuffs(p, puffCircles(QRectF(at.x() - 45, at.y() - 22, 90, 44), 4, 14, 24, rng), QColor(70, 150, 90), 2);
    }
    // Glowing mushrooms.
    for (int i = 0; i < 9; ++i) {
        const QPointF base(rng.range(60, 1540), rng.range(980, 1160));
        const double s = rng.range(30, 60);
        const QColor cap = i % 2 ? QColor(120, 240, 255) : QColor(250, 120, 220);
        glow(p, base + QPointF(0, -s), s * 3, cap, 0.45);
        shape(p, rect(QRectF(base.x() - s * 0.15, base.y() - s, s * 0.3, s), 4), QColor(230, 240, 220), 2);
        QPainterPath top;
        top.moveTo(base + QPointF(-s * 0.7, -s * 0.9));
        top.quadTo(base + QPointF(0, -s * 1.9), base + QPointF(s * 0.7, -s * 0.9));
        top.closeSubpath();
        shape(p, top, cap, 2);
    }
    // The explorer with a map.
    Person explorer = castMember(6, QPointF(260, 1140), 480, Pose::holding, 1);
    explorer.top = QColor(200, 150, 80);
    explorer.hairStyle = Hair::ponytail;
    explorer.mouth = Mouth::o;
    shape(p, rect(QRectF(120, 760, 110, 170), 20), QColor(140, 90, 50)); // backpack
    drawPerson(p, explorer);
    // The map is pinned to the front hand and painted over it. Trail and cross use offsets from
    // the same point, and the cross is centred on (90, -60), where the trail ends.
    const QPointF hands = handsOf(explorer).first;
    QPainterPath map = polygonPath({hands + QPointF(-60, -80), hands + QPointF(120, -100), hands + QPointF(130, 40), hands + QPointF(-50, 50)});
    shape(p, map, QColor(240, 225, 180), 3);
    QPainterPath trail;
    trail.moveTo(hands + QPointF(-30, 20));
    trail.cubicTo(hands + QPointF(20, -60), hands + QPointF(60, 20), hands + QPointF(90, -60));
    p.setPen(QPen(QColor(180, 60, 50), 4, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawPath(trail);
    segment(p, hands + QPointF(80, -70), hands + QPointF(100, -50), QColor(200, 40, 40), 5);
    segment(p, hands + QPointF(100, -70), hands + QPointF(80, -50), QColor(200, 40, 40), 5);
    // Floating motes of light.
    for (int i = 0; i < 30; ++i) {
        const QPointF at(rng.range(0, W), rng.range(100, 1000));
        glow(p, at, 24, QColor(200, 255, 200), 0.8);
    }
}

// ----- 14 Orbital Greenhouse ---------------------------------------------------------------

void plantTray(QPainter& p, const QRectF& shelf, Rng& rng)
{
    shape(p, rect(shelf, 6), QColor(200, 205, 215), 3);
    // Plants stand 70 apart, from 40 inside the left end to 20 before the right one. A shelf of
    // 400 gets five, at 40, 110, 180, 250 and 320.
    for (double x = shelf.left() + 40; x < shelf.right() - 20; x += 70) {
        const QPointF base(x, shelf.top());
        for (int k = 0; k < 5; ++k)
            shape(p, rotated(ellipse(base + QPointF(0, -40), 14, 40), base, -60 + k * 30), hsv(110 + rng.range(-15, 15), 0.6, 0.7), 2);
        // Four plants in ten bear a fruit on average. Its place is drawn from rng just in that
        // case, so later draws shift with the outcome.
        if (rng.chance(0.4))
            shape(p, ellipse(base + QPointF(rng.range(-20, 20), -50), 12, 12), QColor(230, 60, 50), 2);
    }
}

void orbitalGreenhouse(QPainter& p, Rng& rng)
{
    p.fillRect(QRectF(0, 0, W, H), QColor(54, 62, 86));
    // Curved hull ribs.
    for (int i = 0; i < 5; ++i) {
        QPainterPath rib;
        rib.moveTo(i * 400 - 100, 0);
        rib.quadTo(i * 400 + 40, 600, i * 400 - 100, H);
        strokePath(p, rib, QColor(70, 80, 108), 30);
    }
    // The viewport: the planet and the stars.
    const QPointF port(800, 380);
    // This ellipse with its 26 pixel outline is the window frame. The clip after it is 10 smaller
    // in both radii, so space and planet cover the middle and leave the rim standing.
    shape(p, ellipse(port, 340, 300), QColor(150, 160, 180), 26);
    p.save();
    p.setClipPath(ellipse(port, 330, 290));
    p.fillRect(QRectF(0, 0, W, H), QColor(8, 10, 30));
    for (int i = 0; i < 80; ++i)
        shape(p, ellipse(QPointF(rng.range(460, 1140), rng.range(80, 680)), 2.5, 2.5), Qt::white, 0);
    const QPointF earth(900, 620);
    glow(p, earth, 380, QColor(120, 180, 255), 0.5);
    shape(p, ellipse(earth, 320, 320), QColor(40, 110, 210), 0);
    // IntersectClip narrows the clip to where planet and window overlap. Without it the new path
    // would replace the window clip, and land and clouds could spill over the frame. One restore
    // removes both clips.
    p.setClipPath(ellipse(earth, 320, 320), Qt::IntersectClip);
    for (int i = 0; i < 6; ++i)
        shape(p, cloudPath(QRectF(rng.range(600, 1100), rng.range(320, 700), rng.range(100, 200), rng.range(60, 120)), 7, 0.2, rng),
              QColor(80, 170, 90), 0);
    for (int i = 0; i < 5; ++i)
        shape(p, rect(QRectF(rng.range(580, 1150), rng.range(320, 700), rng.range(80, 180), 18), 9), QColor(255, 255, 255, 200), 0);
    p.restore();
    // Grow lights and racks of plants.
    for (int side = 0; side < 2; ++side) {
        const double x = side == 0 ? 40 : 1160;
        for (int k = 0; k < 3; ++k) {
            const double y = 300 + k * 280;
            shape(p, rect(QRectF(x, y - 200, 400, 16), 4), QColor(250, 120, 230), 2);
            glow(p, QPointF(x + 200, y - 150), 220, QColor(230, 110, 255), 0.25);
            plantTray(p, QRectF(x, y, 400, 40), rng);
        }
    }
    // The deck.
    p.fillRect(QRectF(0, 1020, W, 180), QColor(90, 96, 116));
    for (int x = 0; x < W; x += 160)
        segment(p, QPointF(x, 1020), QPointF(x, H), QColor(70, 76, 96), 4);
    // The astronaut floating, watering a plant; drops of water float free.
    Person astronaut = castMember(3, QPointF(800, 1000), 480, Pose::holding, 1);
    astronaut.top = QColor(240, 240, 245);
    astronaut.bottom = QColor(230, 232, 240);
    astronaut.shoes = QColor(120, 130, 150);
    // Index 3 would bring a skirt, since 3 % 5 is 3.
    astronaut.skirt = false;
    astronaut.mouth = Mouth::grin;
    shape(p, rect(QRectF(680, 660, 100, 170), 18), QColor(200, 205, 215)); // life-support pack
    drawPerson(p, astronaut);
    shape(p, rect(QRectF(760, 700, 80, 60), 8), QColor(250, 140, 40), 2); // mission patch
    // Repeats the head's place from drawPerson for a person facing right with the hip at 0.42:
    // 0.42 + 0.45 = 0.87 of the height. The 480 is the height given above, so both have to change
    // together. The helmet's radius of 96 leaves room around the head's 67.
    const QPointF head = astronaut.feet + QPointF(0.01 * 480, -0.87 * 480);
    shape(p, ellipse(head, 0.2 * 480, 0.2 * 480), QColor(200, 230, 255, 70), 5);
    shape(p, ellipse(head + QPointF(-40, -40), 18, 10), QColor(255, 255, 255, 160), 0);
    const QPointF can = handsOf(astronaut).first;
    shape(p, rect(QRectF(can.x() - 10, can.y() - 50, 90, 70), 10), QColor(60, 170, 120));
    segment(p, can + QPointF(70, -30), can + QPointF(150, -80), QColor(60, 170, 120), 12);
    for (int i = 0; i < 9; ++i)
        shape(p, ellipse(can + QPointF(170 + rng.range(0, 160), -90 + rng.range(-120, 60)), rng.range(7, 14), rng.range(7, 14)),
              QColor(130, 200, 255), 2);
    signText(p, "GREENHOUSE 3", QRectF(580, 1060, 440, 70), QColor(240, 200, 90), rng);
}

// ----- 15 Farmers Market -------------------------------------------------------------------

void produceCrate(QPainter& p, const QRectF& crate, int kind, Rng& rng)
{
    for (int i = 0; i < 9; ++i) {
        // Five items stand in the first row and four in a second row 20 higher. In a crate 130
        // wide they are 22.5 apart, from 20 to 110. i / 5 is a whole number division, giving 0 or
        // 1.
        const QPointF at(crate.left() + 20 + (i % 5) * (crate.width() - 40) / 4, crate.top() - 4 - (i / 5) * 20);
        switch (kind) {
        case 0: // apples
            shape(p, ellipse(at, 20, 18), QColor(220, 40, 40), 2);
            break;
        case 1: // oranges
            shape(p, ellipse(at, 19, 19), QColor(250, 150, 30), 2);
            break;
        case 2: // carrots
            shape(p, polygonPath({at + QPointF(-10, -14), at + QPointF(10, -14), at + QPointF(0, 30)}), QColor(250, 130, 40), 2);
            shape(p, ellipse(at + QPointF(0, -20), 10, 8), QColor(70, 160, 70), 2);
            break;
        case 3: // lettuces
            shadedPuffs(p, {{at, 22}}, QColor(120, 200, 90), 2);
            break;
        default: // loaves
            shape(p, ellipse(at, 26, 15), QColor(210, 150, 80), 2);
            break;
        }
    }
    // The crate comes after its contents and hides the lower part of the front row, so the goods
    // seem to lie in it.
    shape(p, rect(crate, 3), QColor(190, 140, 90), 3);
    for (int k = 1; k < 3; ++k)
        segment(p, QPointF(crate.left(), crate.top() + k * crate.height() / 3), QPointF(crate.right(), crate.top() + k * crate.height() / 3),
                QColor(150, 100, 60), 3);
    Q_UNUSED(rng);
}

void farmersMarket(QPainter& p, Rng& rng)
{
    fillBackground(p, QRectF(0, 0, W, H), QColor(140, 200, 250), QColor(230, 245, 255));
    cloud(p, QPointF(300, 120), 260, rng);
    cloud(p, QPointF(1250, 90), 220, rng);
    double x = -20;
    for (int i = 0; x < W; ++i) {
        const double w = rng.range(240, 330);
        building(p, QRectF(x, rng.range(200, 320), w, 500), hsv(20 + i * 50, 0.3, 0.9), QColor(150, 190, 230), rng);
        x += w + 6;
    }
    for (int i = 0; i < 4; ++i)
        roundTree(p, QPointF(200 + i * 420, 720), 320, QColor(90, 170, 90), rng);
    // Bunting across the square.
    QPainterPath cord;
    cord.moveTo(0, 160);
    cord.quadTo(800, 300, W, 160);
    strokePath(p, cord, ink(), 4);
    for (int i = 0; i < 16; ++i) {
        // Each pennant hangs between two points of the cord, from 0.01 after the start of its
        // sixteenth to 0.8 of the way through, which leaves gaps. The last point is 15.8 / 16 =
        // 0.9875, still within the range of 0 to 1 that pointAtPercent accepts.
        const QPointF a = cord.pointAtPercent(i / 16.0 + 0.01), b = cord.pointAtPercent((i + 0.8) / 16.0);
        shape(p, polygonPath({a, b, (a + b) / 2 + QPointF(0, 60)}), brightColor(i), 2);
    }
    // Cobbled ground.
    p.fillRect(QRectF(0, 720, W, 480), QColor(200, 190, 176));
    for (int row = 0; row < 8; ++row)
        for (int i = 0; i < 30; ++i)
            strokePath(p, ellipse(QPointF(i * 60 + (row % 2) * 30, 750 + row * 60), 26, 20), QColor(180, 170, 156), 2);
    // Three stalls: awnings, vendors behind, tables of crates, price signs.
    const QColor awnings[3] = {QColor(220, 50, 50), QColor(50, 150, 90), QColor(50, 110, 200)};
    for (int s = 0; s < 3; ++s) {
        // Stalls begin at 60, 580 and 1100, and everything in them is measured from left. The
        // order gives the depth: posts, vendor, awning, table, crates, price sign.
        const double left = 60 + s * 520;
        segment(p, QPointF(left + 10, 360), QPointF(left + 10, 900), QColor(140, 100, 70), 14);
        segment(p, QPointF(left + 450, 360), QPointF(left + 450, 900), QColor(140, 100, 70), 14);
        // The waving hand reaches about y = 429 and the crown about 414, below the awning's rim at
        // 392, so the vendor's face stays free. The table hides the legs from 760 down.
        Person vendor = castMember(s * 3 + 2, QPointF(left + 230, 860), 440, Pose::waving, s == 2 ? -1 : 1);
        vendor.mouth = Mouth::grin;
        drawPerson(p, vendor);
        apron(p, vendor, QColor(250, 240, 220));
        for (int k = 0; k < 7; ++k) {
            QPainterPath stripe = polygonPath({QPointF(left - 20 + k * 70, 290), QPointF(left + 50 + k * 70, 290),
                                           QPointF(left + 50 + k * 70, 370), QPointF(left - 20 + k * 70, 370)});
            shape(p, stripe, k % 2 ? Qt::white : awnings[s], 2);
        }
        // The round ends share centre, width and colour with the stripes above, 15 + k * 70 being
        // the middle of each, so stripe and scallop read as one strip of cloth.
        for (int k = 0; k < 7; ++k)
            shape(p, ellipse(QPointF(left + 15 + k * 70, 370), 35, 22), k % 2 ? Qt::white : awnings[s], 2);
        shape(p, rect(QRectF(left - 10, 760, 480, 140), 4), QColor(170, 120, 80), 4);
        // The remainder spreads the five kinds of goods over nine crates: kinds 0, 1, 2, then 3,
        // 4, 0, then 1, 2, 3.
        for (int c = 0; c < 3; ++c)
            produceCrate(p, QRectF(left + 10 + c * 150, 700, 130, 70), (s * 3 + c) % 5, rng);
        shape(p, rect(QRectF(left + 150, 820, 160, 60), 6), QColor(40, 50, 46), 3);
        signText(p, s == 0 ? "FRESH" : (s == 1 ? "LOCAL" : "TODAY"), QRectF(left + 165, 828, 130, 44), Qt::white, rng);
    }
    // Shoppers with baskets.
    for (int i = 0; i < 4; ++i) {
        Person shopper = castMember(i * 2 + 5, QPointF(180 + i * 420, 1150 + (i % 2) * 20), 440, i % 2 ? Pose::walking : Pose::holding,
                                    i % 2 ? 1 : -1);
        // Pose and facing are fixed at this point, so the hand can be read here and the basket
        // hung on it after the person is painted.
        const QPointF hand = handsOf(shopper).first;
        drawPerson(p, shopper);
        QPainterPath basket;
        basket.moveTo(hand + QPointF(-60, 10));
        basket.lineTo(hand + QPointF(60, 10));
        basket.lineTo(hand + QPointF(45, 80));
        basket.lineTo(hand + QPointF(-45, 80));
        basket.closeSubpath();
        // The handle is a full ring centred on the basket's rim. The basket comes last and hides
        // the lower half, and the fruit lies between the two.
        strokePath(p, ellipse(hand + QPointF(0, 10), 50, 46), QColor(160, 110, 60), 8);
        shape(p, ellipse(hand + QPointF(-20, 4), 18, 16), QColor(220, 40, 40), 2);
        shape(p, ellipse(hand + QPointF(18, 6), 18, 16), QColor(250, 150, 30), 2);
        shape(p, basket, QColor(200, 150, 90), 3);
    }
}

// ----- 16 Lakeside Camping -----------------------------------------------------------------

void raccoon(QPainter& p, QPointF at, double size)
{
    // Peeking out from behind a log: a striped tail, a masked face and paws on the log.
    QPainterPath tail;
    tail.moveTo(at + QPointF(size * 0.5, size * 0.2));
    tail.cubicTo(at + QPointF(size * 1.0, size * 0.1), at + QPointF(size * 1.2, -size * 0.4), at + QPointF(size * 0.9, -size * 0.7));
    inkedStroke(p, tail, QColor(130, 130, 140), size * 0.28, line);
    for (int k = 1; k < 4; ++k) {
        const QPointF ring = tail.pointAtPercent(k / 4.0);
        shape(p, ellipse(ring, size * 0.13, size * 0.06), QColor(50, 50, 56), 0);
    }
    shape(p, ellipse(at, size * 0.45, size * 0.36), QColor(140, 140, 150));
    for (double side : {-1.0, 1.0})
        shape(p, polygonPath({at + QPointF(side * size * 0.36, -size * 0.2), at + QPointF(side * size * 0.3, -size * 0.5),
                          at + QPointF(side * size * 0.1, -size * 0.3)}),
              QColor(120, 120, 130));
    QPainterPath mask;
    mask.moveTo(at + QPointF(-size * 0.42, -size * 0.02));
    mask.quadTo(at + QPointF(0, -size * 0.22), at + QPointF(size * 0.42, -size * 0.02));
    mask.quadTo(at + QPointF(0, size * 0.14), at + QPointF(-size * 0.42, -size * 0.02));
    shape(p, mask, QColor(40, 40, 46), 0);
    for (double side : {-1.0, 1.0}) {
        shape(p, ellipse(at + QPointF(side * size * 0.16, -size * 0.04), size * 0.06, size * 0.06), Qt::white, 0);
        shape(p, ellipse(at + QPointF(side * size * 0.16, -size * 0.04), size * 0.03, size * 0.03), ink(), 0);
    }
    shape(p, ellipse(at + QPointF(0, size * 0.18), size * 0.16, size * 0.12), QColor(230, 230, 235));
    shape(p, ellipse(at + QPointF(0, size * 0.12), size * 0.05, size * 0.04), ink(), 0);
}

void campfire(QPainter& p, QPointF base, Rng& rng)
{
    glow(p, base + QPointF(0, -60), 420, QColor(255, 160, 60), 0.5);
    // A ring of stones, seen from above at a slant, under the logs and the flames.
    for (int k = 0; k < 8; ++k)
        shape(p, ellipse(base + QPointF(std::cos(k * M_PI / 4) * 150, std::sin(k * M_PI / 4) * 60 + 10), 30, 20),
              QColor(130, 130, 140));
    for (int k = 0; k < 3; ++k)
        shape(p, rotated(rect(QRectF(base.x() - 110, base.y() - 20, 220, 36), 18), base, -30 + k * 30), QColor(120, 76, 46), 3);
    const struct {
        QColor outer, middle, inner;
    } colors{QColor(230, 70, 30), QColor(250, 150, 40), QColor(255, 230, 120)};
    // Three flames share one foot and shrink from 190 and 260 through 130 and 180 to 70 and 100,
    // so each shows inside the one before. flamePath gets rng each time, which can give them
    // different outlines. The outer one alone is inked.
    inked(p, flamePath(base + QPointF(0, -10), 190, 260, 5, rng), colors.outer, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(colors.middle);
    p.drawPath(flamePath(base + QPointF(0, -10), 130, 180, 4, rng));
    p.setBrush(colors.inner);
    p.drawPath(flamePath(base + QPointF(0, -10), 70, 100, 3, rng));
    for (int i = 0; i < 12; ++i)
        shape(p, ellipse(base + QPointF(rng.range(-120, 120), -rng.range(280, 520)), 4, 4), QColor(255, 210, 100), 0);
}

void lakesideCamping(QPainter& p, Rng& rng)
{
    fillBackground(p, QRectF(0, 0, W, 620), QColor(40, 40, 100), QColor(250, 150, 110));
    for (int i = 0; i < 40; ++i)
        shape(p, ellipse(QPointF(rng.range(0, W), rng.range(0, 260)), 2.5, 2.5), Qt::white, 0);
    shape(p, ellipse(QPointF(1250, 150), 60, 60), QColor(255, 248, 220));
    // Mountains, the far shore's pines, the lake with the mountains' reflection.
    shape(p, polygonPath({QPointF(-50, 600), QPointF(300, 260), QPointF(520, 420), QPointF(760, 220), QPointF(1100, 600)}), QColor(110, 90, 150));
    shape(p, polygonPath({QPointF(700, 600), QPointF(1100, 300), QPointF(1300, 420), QPointF(1450, 330), QPointF(1700, 600)}), QColor(90, 80, 140));
    shape(p, polygonPath({QPointF(760, 220), QPointF(720, 280), QPointF(760, 270), QPointF(800, 290)}), Qt::white, 2);
    // The far pines stand on y = 620, and the lake painted next begins at that line. At 56 pixels
    // apart, 30 trees reach from the left edge past the right one.
    for (int i = 0; i < 30; ++i)
        pineTree(p, QPointF(i * 56 + rng.range(-10, 10), 620), rng.range(90, 140), QColor(40, 80, 80));
    // The lake starts warm at the shore and darkens downwards, the reverse of the sky above, so it
    // reads as a reflection.
    fillBackground(p, QRectF(0, 620, W, 240), QColor(240, 140, 120), QColor(70, 70, 130));
    for (int i = 0; i < 20; ++i) {
        const double y = rng.range(640, 840);
        segment(p, QPointF(rng.range(0, W), y), QPointF(rng.range(0, W), y), QColor(255, 220, 200, 120), 3);
    }
    // The shore and the camp.
    QPainterPath ground;
    ground.moveTo(0, 820);
    ground.quadTo(800, 780, W, 860);
    ground.lineTo(W, H);
    ground.lineTo(0, H);
    ground.closeSubpath();
    shape(p, ground, QColor(60, 90, 60), 4);
    pineTree(p, QPointF(100, 1000), 600, QColor(30, 80, 60));
    pineTree(p, QPointF(1520, 980), 540, QColor(30, 80, 60));
    // The tent, lit from inside.
    const QPointF tent(1180, 960);
    // The glow comes after the lit opening so that it spreads over the cloth around it, and the
    // folded flap goes on last, to the left of the opening.
    shape(p, polygonPath({tent + QPointF(-240, 0), tent + QPointF(0, -300), tent + QPointF(240, 0)}), QColor(240, 140, 40), 4);
    shape(p, polygonPath({tent + QPointF(-80, 0), tent + QPointF(0, -220), tent + QPointF(80, 0)}), QColor(255, 220, 140), 3);
    glow(p, tent + QPointF(0, -80), 160, QColor(255, 220, 140), 0.5);
    shape(p, polygonPath({tent + QPointF(0, -300), tent + QPointF(-80, 0), tent + QPointF(-130, 0)}), QColor(220, 110, 30), 3);
    // The fire with friends on logs, toasting marshmallows.
    campfire(p, QPointF(760, 1040), rng);
    for (int side = 0; side < 2; ++side) {
        const double x = side == 0 ? 440 : 1080;
        const int facing = side == 0 ? 1 : -1;
        Person camper = castMember(side * 5 + 1, QPointF(x + facing * 60, 1170), 440, Pose::holding, facing);
        camper.mouth = side ? Mouth::grin : Mouth::open;
        camper.top = side ? QColor(60, 110, 190) : QColor(200, 60, 60);
        // The log is painted before the camper and after the fire. It spans 230 to 490 on the left
        // and 950 to 1210 on the right, and the seated hips at about y = 1051 rest just below its
        // top at 1040.
        shape(p, rect(QRectF(x - 170, 1040, 260, 60).translated(side ? 40 : -40, 0), 30), QColor(130, 86, 54), 3);
        // Has to be set before drawPerson and handsOf, since both read the pose; the holding pose
        // given above would put hand and stick elsewhere. Seated, the left camper's hand is at
        // about (606, 963).
        camper.pose = Pose::sitting;
        drawPerson(p, camper);
        const QPointF hand = handsOf(camper).first;
        // The stick reaches 200 pixels towards the fire at x = 760: the tips come to about 806
        // from the left and 714 from the right, so both end over the flames.
        segment(p, hand, hand + QPointF(facing * 200, -40), QColor(160, 120, 80), 6);
        shape(p, rect(QRectF(hand.x() + facing * 200 - 16, hand.y() - 60, 32, 34), 8), QColor(255, 250, 240), 2);
    }
    // The raccoon behind a log at the edge of the light.
    raccoon(p, QPointF(1420, 1080), 120);
    // The log covers the raccoon from y = 1100 down, 20 pixels below the middle of its head, so it
    // seems to look over the log.
    shape(p, rect(QRectF(1300, 1100, 260, 70), 35), QColor(120, 80, 50), 3);
    shape(p, ellipse(QPointF(1300, 1135), 22, 34), QColor(200, 160, 110), 3);
}

using Painter = void (*)(QPainter&, Rng&);

// Looks up the scene by exact file name, including the extension and the case. An unknown name
// gives a null pointer, which scene turns into an empty image. A new scene needs its function and
// one row in this table, which is built once on the first call.
Painter painterFor(const QString& fileName)
{
    static const QHash<QString, Painter> table = {
        {"01-cafe-friends.png", cafeFriends},
        {"02-skatepark-jump.png", skateparkJump},
        {"03-family-baking.png", familyBaking},
        {"04-garden-lantern.png", gardenLantern},
        {"05-coastal-road-trip.png", coastalRoadTrip},
        {"06-classroom-volcano.png", classroomVolcano},
        {"07-city-courier-robot.png", cityCourier},
        {"08-rainy-bus-stop.png", rainyBusStop},
        {"09-library-mystery.png", libraryMystery},
        {"10-band-rehearsal.png", bandRehearsal},
        {"11-dog-beach.png", dogBeach},
        {"12-football-celebration.png", footballCelebration},
        {"13-luminous-forest-ruins.png", forestRuins},
        {"14-orbital-greenhouse.png", orbitalGreenhouse},
        {"15-farmers-market.png", farmersMarket},
        {"16-lakeside-camping.png", lakesideCamping},
    };
    return table.value(fileName, nullptr);
}

}

// Finds the function for the file name, makes a white canvas and lets that function paint on it.
// With an unknown name it returns a null QImage before rng is used, so callers have to check the
// result. The picture depends on the state of rng at the start, and painting moves that state on.
QImage scene(const QString& fileName, Rng& rng)
{
    const Painter paint = painterFor(fileName);
    if (!paint)
        return {};
    QImage image = opaqueCanvas(W, H, Qt::white);
    QPainter painter(&image);
    prepare(painter);
    paint(painter, rng);
    // The painter has to let go of the image before it is handed to the caller; while it is
    // active, QPainter still holds the image as its device.
    painter.end();
    return image;
}

}
