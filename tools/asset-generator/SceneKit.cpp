/*
 * Draws the people, dogs and scenery of the illustrations with QPainter, building each figure from
 * small filled paths laid over one another, so the order of calls decides what is in front. A
 * person's pose is a table of joints in body heights, which one helper scales by the height and
 * mirrors by the facing. drawPerson and handsOf both read that table, so a prop placed from
 * handsOf meets the hand that gets drawn. Much of the scenery takes its variety from a random
 * generator passed by reference, so adding or removing one draw changes what comes after it.
 */
#include "SceneKit.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <utility>

namespace gen::scenes {

namespace {

// Joint positions of a pose, in body heights, for a person facing right: x forward, y down,
// the origin at the feet. "Back" limbs are drawn behind the body, "front" ones over it.
struct Joints {
    // drawPerson hangs the shoulders and the head on the hip, so moving the hip moves the upper
    // body with it. Elbows and hands are measured from the feet and stay where they are, so a pose
    // that shifts the hip needs its arm joints set to match.
    QPointF hip;
    QPointF backElbow, backHand, frontElbow, frontHand;
    QPointF backKnee, backFoot, frontKnee, frontFoot;
};

// Starts from the standing joints and lets each case overwrite the ones that differ. A pose
// without a case here would be drawn standing.
Joints jointsOf(Pose pose)
{
    // The values follow the field order of Joints: hip, back arm, front arm, back leg, front leg.
    // Reordering the fields would silently move limbs.
    Joints j{{0, -0.42},       {-0.17, -0.57}, {-0.18, -0.44}, {0.17, -0.57}, {0.18, -0.44},
             {-0.055, -0.21},  {-0.06, 0},     {0.055, -0.21}, {0.06, 0}};
    switch (pose) {
    case Pose::standing:
        break;
    case Pose::waving:
        j.frontElbow = {0.27, -0.74};
        j.frontHand = {0.3, -0.98};
        break;
    case Pose::armsUp:
        j.backElbow = {-0.23, -0.86};
        j.backHand = {-0.28, -1.08};
        j.frontElbow = {0.23, -0.86};
        j.frontHand = {0.28, -1.08};
        break;
    case Pose::cheering:
        j.frontElbow = {0.2, -0.88};
        j.frontHand = {0.14, -1.1};
        j.backElbow = {-0.24, -0.62};
        j.backHand = {-0.16, -0.72};
        break;
    case Pose::walking:
        j.backKnee = {-0.08, -0.2};
        j.backFoot = {-0.16, 0};
        j.frontKnee = {0.1, -0.22};
        j.frontFoot = {0.16, 0};
        j.backElbow = {-0.06, -0.57};
        j.backHand = {0.06, -0.46};
        j.frontElbow = {0.12, -0.58};
        j.frontHand = {-0.02, -0.47};
        break;
    case Pose::running:
        j.hip = {0, -0.44};
        j.backKnee = {-0.16, -0.24};
        j.backFoot = {-0.3, -0.14};
        j.frontKnee = {0.18, -0.3};
        j.frontFoot = {0.16, -0.04};
        j.frontElbow = {0.2, -0.6};
        j.frontHand = {0.24, -0.74};
        j.backElbow = {-0.2, -0.64};
        j.backHand = {-0.28, -0.54};
        break;
    // The hip drops from 0.42 to 0.27 while the feet stay at 0, so the height keeps meaning the
    // standing height. For 440 pixels the hip is about 119 pixels above the feet.
    case Pose::sitting:
        j.hip = {-0.05, -0.27};
        j.backKnee = {0.15, -0.29};
        j.backFoot = {0.16, 0};
        j.frontKnee = {0.19, -0.28};
        j.frontFoot = {0.2, 0};
        j.backElbow = {0.04, -0.42};
        j.backHand = {0.2, -0.46};
        j.frontElbow = {0.08, -0.42};
        j.frontHand = {0.24, -0.47};
        break;
    case Pose::holding:
        j.backElbow = {0.02, -0.5};
        j.backHand = {0.18, -0.6};
        j.frontElbow = {0.08, -0.5};
        j.frontHand = {0.22, -0.6};
        break;
    // The pose lifts the feet by about a tenth of the height, so a caller that wants a higher leap
    // has to raise Person::feet as well.
    case Pose::jumping:
        j.hip = {0, -0.46};
        j.backKnee = {-0.12, -0.3};
        j.backFoot = {-0.14, -0.1};
        j.frontKnee = {0.15, -0.31};
        j.frontFoot = {0.15, -0.09};
        j.backElbow = {-0.22, -0.75};
        j.backHand = {-0.36, -0.84};
        j.frontElbow = {0.22, -0.76};
        j.frontHand = {0.36, -0.88};
        break;
    case Pose::pointing:
        j.frontElbow = {0.22, -0.66};
        j.frontHand = {0.38, -0.7};
        break;
    case Pose::cycling: // on a saddle at hip height, hands forward on the handlebar
        j.hip = {-0.04, -0.44};
        j.backKnee = {0.12, -0.36};
        j.backFoot = {0.06, -0.12};
        j.frontKnee = {0.16, -0.28};
        j.frontFoot = {0.12, -0.06};
        j.backElbow = {0.14, -0.62};
        j.backHand = {0.3, -0.62};
        j.frontElbow = {0.16, -0.6};
        j.frontHand = {0.32, -0.6};
        break;
    }
    return j;
}

// Turns a joint into canvas coordinates. The facing multiplies x alone, which mirrors the figure
// about the feet. With feet at (100, 500), height 400 and facing -1, the joint (0.18, -0.44) lands
// at (28, 324).
QPointF place(const Person& person, QPointF unit)
{
    return person.feet + QPointF(unit.x() * person.facing * person.height, unit.y() * person.height);
}

void limb(QPainter& p, QPointF a, QPointF b, QPointF c, const QColor& color, double width)
{
    QPainterPath path;
    path.moveTo(a);
    // The middle of a quadratic curve is a quarter of each end plus half the control point, so
    // this control makes the middle fall on b. In one dimension, a = 0, b = 5 and c = 4 give a
    // control of 8 and a middle of 0 + 4 + 1 = 5.
    path.quadTo(b * 2 - (a + c) / 2, c); // through the joint
    inkedStroke(p, path, color, width, line);
}

// Paints the parts of a hairstyle that must lie under the head and body, so it runs first in
// drawPerson. hairOnTop adds the front part later; styles not listed here have nothing behind.
void hairBehind(QPainter& p, const Person& person, QPointF head, double r)
{
    switch (person.hairStyle) {
    case Hair::long_:
        shape(p, rect(QRectF(head.x() - r * 1.15, head.y() - r * 0.6, r * 2.3, r * 2.1), r * 0.6), person.hair);
        break;
    case Hair::ponytail: {
        const QPointF tail = head + QPointF(-person.facing * r * 1.05, r * 0.3);
        shape(p, ellipse(tail, r * 0.38, r * 0.75), person.hair);
        break;
    }
    case Hair::bun:
        shape(p, ellipse(head + QPointF(0, -r * 1.05), r * 0.45, r * 0.42), person.hair);
        break;
    default:
        break;
    }
}

// Runs after the head. The cap and the curls draw their own shapes and return early; the remaining
// styles share the dome at the end.
void hairOnTop(QPainter& p, const Person& person, QPointF head, double r)
{
    if (person.hairStyle == Hair::cap) {
        QPainterPath dome;
        dome.moveTo(head + QPointF(-r * 1.02, -r * 0.15));
        // Qt counts arc angles counter-clockwise from three o'clock, so starting at 180 and
        // sweeping -180 goes from the left over the top to the right. A positive sweep would pass
        // below instead.
        dome.arcTo(QRectF(head.x() - r * 1.02, head.y() - r * 1.08, r * 2.04, r * 1.9), 180, -180);
        dome.closeSubpath();
        shape(p, dome, person.hat);
        shape(p, ellipse(head + QPointF(person.facing * r * 0.9, -r * 0.18), r * 0.6, r * 0.14), shade(person.hat, 0.85));
        return;
    }
    if (person.hairStyle == Hair::curly) {
        QList<Circle> curls;
        for (int i = 0; i < 9; ++i) {
            // Nine curls step by 22.5 degrees from 180 to 360. With y pointing down, the fifth one
            // at 270 sits on the crown.
            const double a = qDegreesToRadians(180.0 + i * 22.5);
            curls.append({head + QPointF(std::cos(a) * r * 0.95, std::sin(a) * r * 0.85), r * 0.36});
        }
        shadedPuffs(p, curls, person.hair, line);
        return;
    }
    // A dome over the top of the head with a fringe that dips on the side the face turns to.
    const double depth = person.hairStyle == Hair::buzz ? 0.45 : 0.2;
    // The depth sets how high the fringe ends: at -0.35 r for 0.2 and at -0.6 r for the buzz cut,
    // which leaves more of the forehead bare.
    QPainterPath dome;
    dome.moveTo(head + QPointF(-r * 1.06, r * 0.05));
    dome.arcTo(QRectF(head.x() - r * 1.06, head.y() - r * 1.1, r * 2.12, r * 2.2), 180, -180);
    dome.quadTo(head + QPointF(r * 0.9, -r * depth), head + QPointF(person.facing * r * 0.25, -r * (depth + 0.15)));
    dome.quadTo(head + QPointF(-person.facing * r * 0.3, -r * depth * 0.4), head + QPointF(-r * 1.06, r * 0.05));
    dome.closeSubpath();
    shape(p, dome, person.hair);
}

void face(QPainter& p, const Person& person, QPointF head, double r)
{
    const double look = person.facing * r * 0.12;
    for (double side : {-1.0, 1.0}) {
        const QPointF eye = head + QPointF(side * r * 0.36 + look, r * 0.05);
        p.setPen(Qt::NoPen);
        p.setBrush(ink());
        p.drawEllipse(eye, r * 0.09, r * 0.12);
        p.setBrush(Qt::white);
        p.drawEllipse(eye + QPointF(-r * 0.03, -r * 0.05), r * 0.03, r * 0.03);
        p.setBrush(QColor(240, 110, 110, 110));
        p.drawEllipse(head + QPointF(side * r * 0.58 + look, r * 0.38), r * 0.15, r * 0.09);
    }
    if (person.glasses)
        for (double side : {-1.0, 1.0})
            strokePath(p, ellipse(head + QPointF(side * r * 0.36 + look, r * 0.05), r * 0.22, r * 0.2), ink(), 3);
    const QPointF m = head + QPointF(look, r * 0.45);
    QPainterPath mouth;
    switch (person.mouth) {
    case Mouth::smile:
        mouth.moveTo(m + QPointF(-r * 0.22, -r * 0.05));
        mouth.quadTo(m + QPointF(0, r * 0.2), m + QPointF(r * 0.22, -r * 0.05));
        strokePath(p, mouth, ink(), 3);
        break;
    // Both share one closed shape, and the control point sets how far it opens. The curve goes
    // half way to its control, so the lower lip lies 0.185 r below m for open and 0.11 r for grin.
    case Mouth::grin:
    case Mouth::open:
        mouth.moveTo(m + QPointF(-r * 0.25, -r * 0.08));
        mouth.quadTo(m + QPointF(0, r * (person.mouth == Mouth::open ? 0.45 : 0.3)), m + QPointF(r * 0.25, -r * 0.08));
        mouth.closeSubpath();
        shape(p, mouth, QColor(190, 50, 60), 2);
        break;
    case Mouth::o:
        shape(p, ellipse(m, r * 0.1, r * 0.13), QColor(190, 50, 60), 2);
        break;
    }
}

}

// Uses the same joints and the same placing as drawPerson, so the result matches the drawing for
// as long as feet, height, facing and pose stay unchanged between the two calls.
std::pair<QPointF, QPointF> handsOf(const Person& person)
{
    const Joints j = jointsOf(person.pose);
    return {place(person, j.frontHand), place(person, j.backHand)};
}

// Paints from back to front: rear hair, both legs, back arm, skirt or trousers, neck, torso, front
// arm, then the head with hair and face. Swapping steps changes which part hides which.
QPointF drawPerson(QPainter& p, const Person& person)
{
    const Joints j = jointsOf(person.pose);
    const double h = person.height;
    const QPointF hip = place(person, j.hip);
    // Standing at height 400, the hip is 168 above the feet, the shoulders 288 and the head's
    // centre 348; with a radius of 56 the crown comes to about 405.
    const QPointF shoulders = hip + QPointF(0, -0.3 * h);
    const QPointF head = hip + QPointF(person.facing * 0.01 * h, -0.45 * h);
    const double r = 0.14 * h;
    const double armWidth = 0.075 * h, legWidth = person.skirt ? 0.06 * h : 0.095 * h;
    const QPointF backShoulder = shoulders + QPointF(-person.facing * 0.11 * h, 0.03 * h);
    const QPointF frontShoulder = shoulders + QPointF(person.facing * 0.11 * h, 0.03 * h);

    hairBehind(p, person, head, r);

    // Legs and shoes.
    for (int side = 0; side < 2; ++side) {
        // Side 0 is the back leg and side 1 the front one. The facing factor swaps them left to
        // right when the person turns.
        const QPointF top = hip + QPointF((side ? 1 : -1) * person.facing * 0.055 * h, 0);
        const QPointF knee = place(person, side ? j.frontKnee : j.backKnee);
        const QPointF foot = place(person, side ? j.frontFoot : j.backFoot);
        limb(p, top, knee, foot, person.skirt ? person.skin : person.bottom, legWidth);
        shape(p, ellipse(foot + QPointF(person.facing * 0.03 * h, 0), 0.065 * h, 0.035 * h), person.shoes);
    }
    // The back arm, behind the body.
    limb(p, backShoulder, place(person, j.backElbow), place(person, j.backHand), shade(person.top, 0.9), armWidth);
    shape(p, ellipse(place(person, j.backHand), 0.04 * h, 0.04 * h), person.skin);

    // Body: the top, and a skirt or the trousers' seat.
    QPainterPath body;
    body.moveTo(shoulders + QPointF(-0.14 * h, 0));
    body.lineTo(shoulders + QPointF(0.14 * h, 0));
    body.lineTo(hip + QPointF(0.12 * h, 0.03 * h));
    body.lineTo(hip + QPointF(-0.12 * h, 0.03 * h));
    body.closeSubpath();
    QPainterPath rounded;
    rounded.addRoundedRect(body.boundingRect(), 0.06 * h, 0.06 * h);
    const bool seated = person.pose == Pose::sitting || person.pose == Pose::cycling;
    if (person.skirt && seated) {
        // On a seat the skirt lies over the thighs.
        const QPointF knee = place(person, j.frontKnee);
        // Covers the span from hip to knee whichever way the person faces; min and abs take care
        // of the mirrored case. Sitting at height 400 and facing right, the hip is at x = -20 and
        // the knee at 76, so the skirt runs from -68 to 108.
        shape(p, rect(QRectF(std::min(hip.x(), knee.x()) - 0.12 * h, hip.y() - 0.04 * h,
                             std::abs(knee.x() - hip.x()) + 0.2 * h, 0.12 * h), 0.04 * h),
              person.bottom);
    } else if (person.skirt) {
        QPainterPath skirt;
        skirt.moveTo(hip + QPointF(-0.11 * h, -0.02 * h));
        skirt.lineTo(hip + QPointF(0.11 * h, -0.02 * h));
        skirt.lineTo(hip + QPointF(0.17 * h, 0.17 * h));
        skirt.lineTo(hip + QPointF(-0.17 * h, 0.17 * h));
        skirt.closeSubpath();
        shape(p, skirt, person.bottom);
    } else {
        shape(p, rect(QRectF(hip.x() - 0.11 * h, hip.y() - 0.04 * h, 0.22 * h, 0.1 * h), 0.03 * h), person.bottom);
    }
    shape(p, rect(QRectF(shoulders.x() - 0.035 * h, shoulders.y() - 0.06 * h, 0.07 * h, 0.08 * h)), person.skin);
    shape(p, rounded, person.top);

    // The front arm, over the body.
    limb(p, frontShoulder, place(person, j.frontElbow), place(person, j.frontHand), person.top, armWidth);
    shape(p, ellipse(place(person, j.frontHand), 0.042 * h, 0.042 * h), person.skin);

    // Head.
    shape(p, ellipse(head + QPointF(-person.facing * r * 0.95, r * 0.1), r * 0.2, r * 0.24), person.skin);
    shape(p, ellipse(head, r, r * 1.02), person.skin);
    hairOnTop(p, person, head, r);
    face(p, person, head, r);
    return place(person, j.frontHand);
}

// The double remainder keeps the index in range for negative numbers as well: -1 gives -1, then 5,
// the last tone. The divisor has to match the table's size.
QColor skinTone(int i)
{
    static const QColor tones[6] = {QColor(246, 209, 178), QColor(235, 184, 146), QColor(198, 140, 100),
                                    QColor(150, 98, 66),   QColor(110, 72, 50),   QColor(252, 220, 196)};
    return tones[((i % 6) + 6) % 6];
}

QColor hairColor(int i)
{
    static const QColor colors[6] = {QColor(50, 34, 26), QColor(20, 18, 22), QColor(160, 90, 40),
                                     QColor(230, 190, 100), QColor(120, 60, 30), QColor(200, 70, 50)};
    return colors[((i % 6) + 6) % 6];
}

QColor clothColor(int i)
{
    static const QColor colors[10] = {QColor(230, 80, 70),  QColor(70, 130, 220), QColor(250, 190, 50),
                                      QColor(90, 180, 110), QColor(160, 100, 210), QColor(240, 140, 60),
                                      QColor(60, 170, 190), QColor(240, 120, 170), QColor(120, 120, 140),
                                      QColor(250, 245, 235)};
    return colors[((i % 10) + 10) % 10];
}

// Leaves out Hair::cap, so a cap appears when a caller sets it.
Hair hairStyle(int i)
{
    static const Hair styles[6] = {Hair::shortCut, Hair::long_, Hair::curly, Hair::ponytail, Hair::bun, Hair::buzz};
    return styles[((i % 6) + 6) % 6];
}

// The looks depend on the index alone, so the same i gives the same person in any place or pose.
// The steps 5 and 7 share no factor with 6, and 3 shares none with 10, so neighbours differ and
// every table entry can come up. For i = 3: skin 4, hair 5, a ponytail, top 9, bottom 4, a skirt
// and an open mouth.
Person castMember(int i, QPointF feet, double height, Pose pose, int facing)
{
    Person person;
    person.feet = feet;
    person.height = height;
    person.pose = pose;
    person.facing = facing;
    person.skin = skinTone(i * 5 + 1);
    person.hair = hairColor(i * 7 + 2);
    person.hairStyle = hairStyle(i);
    person.top = clothColor(i * 3);
    person.bottom = shade(clothColor(i * 3 + 5), 0.7);
    person.skirt = i % 5 == 3;
    person.mouth = i % 3 == 0 ? Mouth::open : Mouth::smile;
    return person;
}

void drawDog(QPainter& p, const Dog& dog)
{
    const double s = dog.size;
    const int f = dog.facing;
    const auto at = [&](double x, double y) { return dog.feet + QPointF(x * s * f, y * s); };
    double lift = 0;
    QPointF bodyCentre = at(0, -0.72);
    QPointF headCentre = at(0.55, -1.12);
    // Jumping raises body and head by about half the size, while dog.feet stays the ground point
    // below the leap. At size 250 the body's centre is 305 pixels above it.
    if (dog.pose == DogPose::jumping) {
        lift = -0.5;
        bodyCentre = at(0, -0.72 + lift);
        headCentre = at(0.58, -1.2 + lift);
    } else if (dog.pose == DogPose::sitting) {
        bodyCentre = at(-0.05, -0.62);
        headCentre = at(0.3, -1.22);
    }
    // Tail.
    QPainterPath tail;
    tail.moveTo(bodyCentre + QPointF(-f * 0.45 * s, -0.05 * s));
    tail.quadTo(bodyCentre + QPointF(-f * 0.75 * s, -0.2 * s), bodyCentre + QPointF(-f * 0.7 * s, -0.55 * s));
    inkedStroke(p, tail, dog.fur, 0.1 * s, line);
    // Legs: stretched out when jumping, folded when sitting.
    for (int k = 0; k < 4; ++k) {
        // Legs 0 and 1 are the front pair at 0.28 and 0.40, legs 2 and 3 the hind pair at -0.36
        // and -0.24. The even ones get a different shade, which sets them apart from their
        // neighbours.
        const double x = (k < 2 ? 0.32 : -0.32) + (k % 2 ? 0.08 : -0.04);
        QPointF top = bodyCentre + QPointF(f * x * s, 0.05 * s);
        QPointF paw = top + QPointF(0, 0.62 * s);
        if (dog.pose == DogPose::jumping)
            paw = top + QPointF(f * (k < 2 ? 0.35 : -0.4) * s, (k < 2 ? 0.3 : 0.4) * s);
        if (dog.pose == DogPose::sitting && k >= 2)
            paw = top + QPointF(f * 0.25 * s, 0.5 * s);
        QPainterPath leg;
        leg.moveTo(top);
        leg.lineTo(paw);
        inkedStroke(p, leg, k % 2 ? dog.fur : shade(dog.fur, 0.88), 0.15 * s, line);
        shape(p, ellipse(paw + QPointF(f * 0.04 * s, 0), 0.1 * s, 0.06 * s), shade(dog.fur, 0.88));
    }
    // Body, sitting dogs upright.
    QPainterPath body = dog.pose == DogPose::sitting ? ellipse(bodyCentre, 0.36 * s, 0.42 * s)
                                                     : ellipse(bodyCentre, 0.58 * s, 0.3 * s);
    shape(p, body, dog.fur);
    p.save();
    // The clip keeps the belly patch inside the body outline, and the restore below removes it
    // again for the coat and the head.
    p.setClipPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(dog.patch);
    p.drawEllipse(bodyCentre + QPointF(f * 0.2 * s, 0.22 * s), 0.35 * s, 0.2 * s);
    p.restore();
    if (dog.raincoat) {
        QPainterPath coat = body.intersected(rect(QRectF(bodyCentre.x() - s, bodyCentre.y() - s, 2 * s, 1.05 * s)));
        shape(p, coat, QColor(250, 210, 40));
    }
    // Head: a round head, a snout, a nose and a floppy ear.
    strokePath(p, ellipse(headCentre + QPointF(-f * 0.05 * s, 0.25 * s), 0.15 * s, 0.05 * s), dog.collar, 0.07 * s);
    shape(p, ellipse(headCentre, 0.27 * s, 0.25 * s), dog.fur);
    shape(p, ellipse(headCentre + QPointF(f * 0.24 * s, 0.08 * s), 0.17 * s, 0.12 * s), dog.patch);
    shape(p, ellipse(headCentre + QPointF(f * 0.38 * s, 0.03 * s), 0.06 * s, 0.05 * s), ink(), 1);
    QPainterPath ear = dropPath(headCentre + QPointF(-f * 0.12 * s, 0.02 * s), 0.38 * s, 180 + f * 20);
    shape(p, ear, shade(dog.fur, 0.7));
    p.setPen(Qt::NoPen);
    p.setBrush(ink());
    p.drawEllipse(headCentre + QPointF(f * 0.1 * s, -0.06 * s), 0.035 * s, 0.045 * s);
    p.setBrush(Qt::white);
    p.drawEllipse(headCentre + QPointF(f * 0.09 * s, -0.08 * s), 0.012 * s, 0.012 * s);
    if (dog.pose != DogPose::sitting) { // tongue out: a happy dog
        QPainterPath tongue = ellipse(headCentre + QPointF(f * 0.26 * s, 0.2 * s), 0.05 * s, 0.08 * s);
        shape(p, tongue, QColor(240, 110, 130), 2);
    }
}

void fillBackground(QPainter& p, const QRectF& area, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(area.topLeft(), area.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(area, g);
}

void cloud(QPainter& p, QPointF centre, double width, Rng& rng, const QColor& color)
{
    QList<Circle> circles;
    const int n = 5;
    for (int i = 0; i < n; ++i) {
        // t runs from 0 to 1 and the sine makes the middle circle the largest. At width 200 the
        // radii are 28 at the ends and 52 in the middle, before the random factor. n must stay
        // above 1 because of the division.
        const double t = double(i) / (n - 1);
        const double r = width * (0.14 + 0.12 * std::sin(M_PI * t)) * rng.range(0.85, 1.1);
        circles.append({centre + QPointF((t - 0.5) * width * 0.75, -r * 0.5), r});
    }
    shadedPuffs(p, circles, color, 2.5, shade(color, 0.6));
}

void roundTree(QPainter& p, QPointF base, double height, const QColor& leaves, Rng& rng)
{
    shape(p, rect(QRectF(base.x() - height * 0.05, base.y() - height * 0.5, height * 0.1, height * 0.5)),
          QColor(130, 86, 56));
    shadedPuffs(p, puffCircles(QRectF(base.x() - height * 0.35, base.y() - height, height * 0.7, height * 0.65), 7,
                               height * 0.12, height * 0.22, rng),
                leaves, line);
}

void pineTree(QPainter& p, QPointF base, double height, const QColor& needles)
{
    shape(p, rect(QRectF(base.x() - height * 0.04, base.y() - height * 0.2, height * 0.08, height * 0.2)),
          QColor(110, 72, 48));
    for (int i = 0; i < 3; ++i) {
        const double top = base.y() - height * (1.0 - i * 0.22);
        const double bottom = base.y() - height * (0.42 - i * 0.14);
        const double half = height * (0.18 + i * 0.06);
        QPainterPath tier;
        tier.moveTo(base.x(), top);
        tier.lineTo(base.x() + half, bottom);
        tier.lineTo(base.x() - half, bottom);
        tier.closeSubpath();
        shape(p, tier, shade(needles, 1.0 - i * 0.06));
    }
}

void building(QPainter& p, const QRectF& r, const QColor& wall, const QColor& windows, Rng& rng, int columns)
{
    shape(p, rect(r), wall);
    // A positive column count wins; otherwise there is one window per 70 pixels, and at least two.
    // A wall 200 wide and 300 tall gets 2 columns and 3 rows.
    const int cols = columns > 0 ? columns : std::max(2, int(r.width() / 70));
    const int rows = std::max(1, int((r.height() - 40) / 80));
    const double w = r.width() / cols;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            const QRectF win(r.left() + x * w + w * 0.22, r.top() + 30 + y * 80, w * 0.56, 46);
            // Takes effect when the single guaranteed row does not fit, in walls less than 96
            // tall. A skipped window takes no random draw.
            if (win.bottom() > r.bottom() - 20)
                continue;
            shape(p, rect(win, 4), rng.chance(0.3) ? shade(windows, 1.25) : windows, 2);
        }
}

void sun(QPainter& p, QPointF centre, double radius, const QColor& color)
{
    glow(p, centre, radius * 2.2, color, 0.35);
    shape(p, ellipse(centre, radius, radius), color);
}

void flowerPatch(QPainter& p, QPointF at, double size, Rng& rng, int count)
{
    for (int i = 0; i < count; ++i) {
        const QPointF c = at + QPointF(rng.range(-size, size), rng.range(-size * 0.3, size * 0.3));
        QPainterPath stem;
        stem.moveTo(c);
        stem.lineTo(c + QPointF(0, size * 0.5));
        strokePath(p, stem, QColor(50, 120, 60), 4);
        const QColor petal = hsv(rng.range(0, 360), 0.55, 1.0);
        // 1.2566 radians is a fifth of a full turn, which spaces the five petals evenly; the
        // yellow centre covers the place where they meet.
        for (int k = 0; k < 5; ++k)
            shape(p, ellipse(c + QPointF(std::cos(k * 1.2566) * size * 0.14, std::sin(k * 1.2566) * size * 0.14),
                             size * 0.11, size * 0.11),
                  petal, 2);
        shape(p, ellipse(c, size * 0.08, size * 0.08), QColor(255, 210, 60), 2);
    }
}

void steamCurl(QPainter& p, QPointF from, double height)
{
    QPainterPath s;
    s.moveTo(from);
    s.cubicTo(from + QPointF(-height * 0.3, -height * 0.3), from + QPointF(height * 0.3, -height * 0.6), from + QPointF(0, -height));
    strokePath(p, s, QColor(255, 255, 255, 200), 6);
}

void shape(QPainter& p, const QPainterPath& path, const QBrush& fill, double width)
{
    inked(p, path, fill, width);
}

QPainterPath rect(const QRectF& r, double radius)
{
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(r, radius, radius);
    else
        path.addRect(r);
    return path;
}

QPainterPath ellipse(QPointF centre, double rx, double ry)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

void glow(QPainter& p, QPointF centre, double radius, const QColor& color, double strength)
{
    QRadialGradient g(centre, radius);
    QColor inner = color;
    inner.setAlphaF(float(strength));
    QColor outer = color;
    // The same colour with no opacity, so the light thins out towards the rim and ends without a
    // visible edge.
    outer.setAlphaF(0);
    g.setColorAt(0, inner);
    g.setColorAt(1, outer);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void signText(QPainter& p, const QString& text, const QRectF& box, const QColor& color, Rng& rng)
{
    // The letters are shaped at size 120 and then fitted into the box, so callers control the size
    // of a sign through the box.
    const QPainterPath letters = fitInto(textPath(text, Fonts::display(120, rng), QPointF(0, 0)), box);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(letters);
    p.restore();
}

}
