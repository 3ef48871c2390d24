#pragma once

// Drawing helpers shared by every collection of the asset generator: a portable seeded random
// source, the display fonts, common outlines (stars, bursts, hearts, drops, clouds) and the
// comic way of inking a shape (a dark outline that lies outside the fill).

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <cstdint>
#include <functional>

namespace gen {

// splitmix64: the same sequence on every platform and compiler, unlike <random>'s distributions.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double uniform();                        // [0, 1)
    double range(double low, double high);   // [low, high)
    int integer(int low, int high);          // [low, high], inclusive
    bool chance(double probability);
    double sign() { return chance(0.5) ? 1.0 : -1.0; }
    template <typename T>
    const T& pick(const QList<T>& items) { return items[integer(0, int(items.size()) - 1)]; }

private:
    std::uint64_t state_;
};

// FNV-1a of the UTF-8 path: every file gets its own stable seed.
std::uint64_t seedFor(const QString& text);

// Fonts: the bundled display faces when they were installed, otherwise a bold system face.
namespace Fonts {
void load(const QString& fontsDirectory);
// The family of a bundled file ("Bangers-Regular.ttf"), or an empty text when it is absent.
QString family(const QString& fileName);
// The first present family of the list, else the fallback.
QFont pick(const QStringList& fileNames, double pixelSize, Rng* rng = nullptr);
QFont fallback(double pixelSize);
QFont display(double pixelSize, Rng& rng);   // heavy comic display faces for sound effects
QFont lettering(double pixelSize, Rng& rng); // balloon lettering faces
int loadedCount();
}

QImage transparentCanvas(int width, int height);
QImage opaqueCanvas(int width, int height, const QColor& fill);
void prepare(QPainter& painter);

// The ink colour of comic outlines.
QColor ink();
QColor hsv(double hueDegrees, double saturation, double value, double alpha = 1.0);
QColor mix(const QColor& a, const QColor& b, double t);
QColor shade(const QColor& color, double factor); // < 1 darker, > 1 lighter
// Eight saturated party colours in turn; any index, negative ones too, picks one of them.
QColor brightColor(int i);

// The point `radius` away from `centre` in a screen direction (0 degrees right, 90 down).
QPointF polar(QPointF centre, double radius, double degrees);

// A closed outline of straight edges through the corners, in order.
QPainterPath polygonPath(const QList<QPointF>& corners);
QPainterPath starPath(QPointF centre, double outer, double inner, int points, double rotationDegrees);
QPainterPath burstPath(QPointF centre, double rx, double ry, int spikes, double depth, Rng& rng,
                       double rotationDegrees = 0);
QPainterPath heartPath(QPointF centre, double size);
QPainterPath dropPath(QPointF centre, double size, double rotationDegrees); // tip up at 0 degrees
QPainterPath cloudPath(QRectF rect, int bumps, double bulge, Rng& rng);
QPainterPath sparklePath(QPointF centre, double size, double thinness = 0.18, double rotationDegrees = 0);
QPainterPath regularPolygon(QPointF centre, double radius, int sides, double rotationDegrees);
QPainterPath rotated(const QPainterPath& path, QPointF centre, double degrees);
// A turn of `degrees` about a point: as a transform, and applied to a painter's coordinates.
QTransform rotationAbout(QPointF centre, double degrees);
void rotateAbout(QPainter& painter, QPointF centre, double degrees);
QPainterPath wobbly(const QPainterPath& path, double amplitude, double step, Rng& rng);
// A smooth closed curve through the points (at least three), every point on the curve: as a
// path of its own, or added to `path` as a new subpath.
QPainterPath smoothClosed(const QList<QPointF>& points);
void addSmoothClosed(QPainterPath& path, const QList<QPointF>& points);

// Ink a shape: an outline of `width` outside the fill, round joins.
void inked(QPainter& painter, const QPainterPath& path, const QBrush& fill, double width,
           const QColor& outline = ink());
// Ink overlapping pieces as one shape: every outline first, then every fill over them.
void inkedPieces(QPainter& painter, const QList<QPainterPath>& pieces, const QBrush& fill, double width,
                 const QColor& outline = ink());
// The same with an outline pen of the caller's (dashed, say), twice as wide as the visible outline.
void inkedPieces(QPainter& painter, const QList<QPainterPath>& pieces, const QBrush& fill, const QPen& outline);
void strokePath(QPainter& painter, const QPainterPath& path, const QColor& color, double width,
                Qt::PenCapStyle cap = Qt::RoundCap, Qt::PenJoinStyle join = Qt::RoundJoin);

// A white gloss highlight: a translucent ellipse turned by `rotation` degrees.
void shine(QPainter& painter, QPointF at, double rx, double ry, double rotation = -35, int alpha = 200);

// A coloured line with an ink edge on both sides: a wider ink stroke under the colour.
void inkedStroke(QPainter& painter, const QPainterPath& path, const QColor& color, double width, double outline,
                 const QColor& edge = ink());

// Text as a path centred on a point, so it can be outlined, extruded and scaled.
QPainterPath textPath(const QString& text, const QFont& font, QPointF centre);
// Scale and translate a path so its bounds fit in `box` keeping its aspect.
QPainterPath fitInto(const QPainterPath& path, const QRectF& box);
// Lettering centred in a box, wrapped and shrunk until it fits.
void drawFittedText(QPainter& painter, const QRectF& box, const QString& text, QFont font,
                    const QColor& color, double minimumPixelSize = 10);

// Smoke, clouds and dust are drawn as clusters of overlapping circles.
struct Circle {
    QPointF centre;
    double radius;
};
// Circles scattered over an ellipse, the big ones towards its middle.
QList<Circle> puffCircles(const QRectF& area, int count, double minRadius, double maxRadius, Rng& rng);
QPainterPath circlesPath(const QList<Circle>& circles); // their union, as one winding path
// Cel-shaded puffs lit from the upper left: a shadow tone, the body tone, a highlight and one
// outline around the whole cluster.
void shadedPuffs(QPainter& painter, const QList<Circle>& circles, const QColor& body, double outlineWidth,
                 const QColor& outline = ink());

// A flame standing on `base`: a round bottom and `tongues` licks rising to about `height`.
QPainterPath flamePath(QPointF base, double width, double height, int tongues, Rng& rng);
// A zigzag lightning bolt from one point to another.
QPainterPath boltPath(QPointF from, QPointF to, double width, int zigs, Rng& rng);
// Points along a cubic curve, ends included.
QList<QPointF> cubicPoints(QPointF from, QPointF c1, QPointF c2, QPointF to, int segments);
// A smooth band along a centre line whose width changes from point to point: wisps, streamers,
// tapered strokes.
QPainterPath ribbonPath(const QList<QPointF>& centreLine, const QList<double>& widths);
// The path flattened to straight pieces no longer than `step`, so a warp can bend long edges too.
QPainterPath densified(const QPainterPath& path, double step);
// Moves every point of a path (curve control points too) through a function: bends, arches and
// perspective for lettering.
QPainterPath warped(const QPainterPath& path, const std::function<QPointF(QPointF)>& map);

// Trim transparent margins, keeping `margin` pixels around what was drawn.
QImage cropToContent(const QImage& image, int margin);

}
