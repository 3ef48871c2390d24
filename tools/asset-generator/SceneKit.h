#pragma once

// The cast and props of the illustrated scenes: people in a few poses, dogs, trees, clouds,
// buildings and such, drawn in flat colours with a thin ink outline.

#include <QColor>
#include <QPainter>
#include <QPointF>

#include "Canvas.h"

namespace gen::scenes {

// The outline weight of everything in a scene.
constexpr double line = 3.0;

enum class Hair { shortCut, long_, bun, curly, ponytail, cap, buzz };
enum class Pose { standing, waving, armsUp, walking, running, sitting, holding, jumping, cheering, pointing, cycling };
enum class Mouth { smile, open, grin, o };

struct Person {
    QPointF feet;          // the ground point between the feet (for sitting: under the feet)
    double height = 360;   // feet to the top of the head, standing
    int facing = 1;        // 1 right, -1 left: which way the face and bent limbs point
    Pose pose = Pose::standing;
    QColor skin{241, 194, 160};
    QColor hair{60, 40, 30};
    Hair hairStyle = Hair::shortCut;
    QColor top{70, 130, 220};
    QColor bottom{50, 60, 90};
    QColor shoes{40, 36, 40};
    bool skirt = false;
    Mouth mouth = Mouth::smile;
    QColor hat{220, 60, 60}; // for the cap
    bool glasses = false;
};

// Draws the person; returns where the front hand ended up (to place a held prop).
QPointF drawPerson(QPainter& p, const Person& person);
// The hand positions a pose will have, without drawing (front hand first).
std::pair<QPointF, QPointF> handsOf(const Person& person);

// A few ready palettes so crowds look varied.
QColor skinTone(int i);
QColor hairColor(int i);
QColor clothColor(int i);
Hair hairStyle(int i);
// A person of the crowd made from an index: varied skin, hair and clothes.
Person castMember(int i, QPointF feet, double height, Pose pose, int facing);

enum class DogPose { standing, jumping, sitting };
struct Dog {
    QPointF feet;
    double size = 160; // about shoulder height
    int facing = 1;
    DogPose pose = DogPose::standing;
    QColor fur{210, 150, 80};
    QColor patch{250, 240, 225};
    QColor collar{220, 50, 60};
    bool raincoat = false;
};
void drawDog(QPainter& p, const Dog& dog);

// Scenery.
void fillBackground(QPainter& p, const QRectF& area, const QColor& top, const QColor& bottom);
void cloud(QPainter& p, QPointF centre, double width, Rng& rng, const QColor& color = QColor(255, 255, 255));
void roundTree(QPainter& p, QPointF base, double height, const QColor& leaves, Rng& rng);
void pineTree(QPainter& p, QPointF base, double height, const QColor& needles);
void building(QPainter& p, const QRectF& rect, const QColor& wall, const QColor& windows, Rng& rng, int columns = 0);
void sun(QPainter& p, QPointF centre, double radius, const QColor& color = QColor(255, 214, 70));
void flowerPatch(QPainter& p, QPointF at, double size, Rng& rng, int count = 5);
// A short steam curl over a cup or a pot.
void steamCurl(QPainter& p, QPointF from, double height);
// A flat shape with the scene's outline.
void shape(QPainter& p, const QPainterPath& path, const QBrush& fill, double width = line);
QPainterPath rect(const QRectF& r, double radius = 0);
QPainterPath ellipse(QPointF centre, double rx, double ry);
// A light pool that brightens whatever it covers (lamps, lanterns, glowing runes).
void glow(QPainter& p, QPointF centre, double radius, const QColor& color, double strength = 0.6);
// Lettering for signs.
void signText(QPainter& p, const QString& text, const QRectF& box, const QColor& color, Rng& rng);

}
