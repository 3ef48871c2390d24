/*
 * Supplies the building blocks for comic-style drawing: seeded random numbers, fonts, colours,
 * outline builders and helpers that ink outlines onto a painter. The builders return a
 * QPainterPath and paint nothing, so a path can be transformed, wobbled or warped before a
 * painting helper draws it. Randomness comes from the Rng passed in, whose state moves with each
 * draw: the same seed and order of calls repeat a shape, and an extra draw shifts everything after
 * it. The font table is shared, so Fonts::load() has to run before the bundled faces can be found.
 * Painting helpers restore the painter, except prepare() and rotateAbout(), whose changes stay.
 */
#include "Canvas.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace gen {

std::uint64_t Rng::next()
{
    // The state is only a counter stepped by an odd constant, so it passes through all 2^64 values
    // before repeating; the shifts and multiplications below scramble a copy. Unsigned wraparound
    // is part of the algorithm.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Rng::uniform()
{
    // Dropping 11 bits leaves 53, as many as a double holds exactly, and the divisor is 2^53. The
    // largest result is therefore 1 - 2^-53, never 1.0.
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

double Rng::range(double low, double high)
{
    return low + (high - low) * uniform();
}

int Rng::integer(int low, int high)
{
    // An empty or single-value range returns without a draw, so the sequence does not advance.
    // Rng::pick() on an empty list also gets 0 from here and would index a missing item, so its
    // callers must check first.
    if (high <= low)
        return low;
    // For 3 to 5 the span is 3, the remainder is 0, 1 or 2, and the result is 3, 4 or 5. The span
    // is computed in int, so high - low + 1 has to fit in one.
    return low + int(next() % std::uint64_t(high - low + 1));
}

bool Rng::chance(double probability)
{
    // uniform() stays below 1, so a probability of 1 always succeeds and 0 never does; both still
    // use up one draw.
    return uniform() < probability;
}

std::uint64_t seedFor(const QString& text)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (char byte : text.toUtf8()) {
        // char may be signed. Without the cast a byte of 0x80 or more would sign-extend and flip
        // the upper bits too, so non-ASCII text would get different seeds on different platforms.
        hash ^= std::uint8_t(byte);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

namespace Fonts {
namespace {
// Filled once by load() before any worker starts; read-only afterwards.
QHash<QString, QString>& families()
{
    static QHash<QString, QString> table;
    return table;
}

// Heavy faces with clean outlines. The distressed and textured faces are left out: their
// thousands of tiny contours make outlining slow and the lettering muddy.
const QStringList displayFiles = {
    "Bangers-Regular.ttf",     "Anton-Regular.ttf",       "BowlbyOneSC-Regular.ttf",   "Bungee-Regular.ttf",
    "Knewave-Regular.ttf",     "Ranchers-Regular.ttf",    "SigmarOne-Regular.ttf",     "Shrikhand-Regular.ttf",
    "LilitaOne-Regular.ttf",   "Boogaloo-Regular.ttf",    "BlackOpsOne-Regular.ttf",   "PaytoneOne-Regular.ttf",
    "AlfaSlabOne-Regular.ttf", "DelaGothicOne-Regular.ttf", "ChelaOne-Regular.ttf",    "EricaOne-Regular.ttf",
    "Righteous-Regular.ttf",   "HoltwoodOneSC-Regular.ttf", "ConcertOne-Regular.ttf",
    "DaysOne-Regular.ttf",     "GravitasOne.ttf",
};
// Order and length matter in both lists: pick() indexes the faces that are present with a single
// draw, so adding, removing or reordering an entry changes which face a seed gets.
const QStringList letteringFiles = {
    "Bangers-Regular.ttf", "ComicNeue-Regular.ttf", "PatrickHand-Regular.ttf", "Acme-Regular.ttf",
    "Kalam-Regular.ttf",   "Boogaloo-Regular.ttf",
};
}

void load(const QString& fontsDirectory)
{
    const QDir dir(fontsDirectory);
    const QStringList files = dir.entryList({"*.ttf", "*.otf"}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
        // Qt reports a font it cannot load as -1. Such a file gets no table entry, so pick()
        // passes over it as if it were absent.
        if (id < 0)
            continue;
        // A font file can hold several families; only the first is recorded under the file name.
        const QStringList names = QFontDatabase::applicationFontFamilies(id);
        if (!names.isEmpty())
            families().insert(file, names.first());
    }
}

int loadedCount()
{
    return int(families().size());
}

QString family(const QString& fileName)
{
    // value() looks up without inserting. operator[] would add missing names to the shared table
    // and break its read-only use by the workers.
    return families().value(fileName);
}

QFont fallback(double pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Black);
    // Qt rejects pixel sizes of 0 or less, hence the floor of 1: a size of 0.3 rounds to 0 and
    // becomes 1, while 12.5 becomes 13.
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    return font;
}

// Keeps only the files that family() knows, then takes the first when `rng` is null or a random
// one otherwise. A draw is used only when two or more faces are present, so the set of loaded
// fonts also affects the random numbers the caller gets next.
QFont pick(const QStringList& fileNames, double pixelSize, Rng* rng)
{
    QStringList present;
    for (const QString& file : fileNames)
        if (!family(file).isEmpty())
            present.append(family(file));
    if (present.isEmpty())
        return fallback(pixelSize);
    QFont font(rng ? rng->pick(present) : present.first());
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    return font;
}

QFont display(double pixelSize, Rng& rng)
{
    return pick(displayFiles, pixelSize, &rng);
}

QFont lettering(double pixelSize, Rng& rng)
{
    return pick(letteringFiles, pixelSize, &rng);
}
}

QImage transparentCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it has to be filled before anything is blended
    // onto it.
    image.fill(Qt::transparent);
    return image;
}

QImage opaqueCanvas(int width, int height, const QColor& fill)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

void prepare(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
}

QColor ink()
{
    return QColor(24, 22, 28);
}

QColor hsv(double hueDegrees, double saturation, double value, double alpha)
{
    // fmod keeps the sign of its input, hence the correction below: -30 stays -30 and becomes 330,
    // while 725 becomes 5. fromHsvF accepts only 0 to 1, so the other components are clamped.
    double hue = std::fmod(hueDegrees, 360.0);
    if (hue < 0)
        hue += 360.0;
    return QColor::fromHsvF(float(hue / 360.0), float(std::clamp(saturation, 0.0, 1.0)),
                            float(std::clamp(value, 0.0, 1.0)), float(std::clamp(alpha, 0.0, 1.0)));
}

// Blends each channel, alpha included, from `a` at t = 0 to `b` at t = 1. `t` is not clamped here,
// so callers have to keep it within 0 to 1.
QColor mix(const QColor& a, const QColor& b, double t)
{
    const auto lerp = [t](double x, double y) { return float(x + (y - x) * t); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
                            lerp(a.alphaF(), b.alphaF()));
}

// Darkening moves towards a near-black violet and lightening towards white: 0.72 goes 28% of the
// way to the dark tone, 1.45 goes 45% of the way to white, 1 changes nothing, and 2 or more gives
// pure white. Both targets copy the colour's alpha, so its translucency survives. `factor` must
// not be negative.
QColor shade(const QColor& color, double factor)
{
    if (factor < 1.0)
        return mix(color, QColor(10, 8, 20, color.alpha()), 1.0 - factor);
    return mix(color, QColor(255, 255, 255, color.alpha()), std::min(1.0, factor - 1.0));
}

QColor brightColor(int i)
{
    static const QColor colors[8] = {QColor(255, 82, 82),  QColor(255, 196, 40), QColor(60, 200, 120),
                                     QColor(60, 150, 255), QColor(190, 100, 255), QColor(255, 120, 200),
                                     QColor(255, 150, 50), QColor(40, 210, 220)};
    // The remainder of a negative number is negative in C++, so 8 is added and the remainder taken
    // again: -3 gives -3, then 5, and picks the sixth colour.
    return colors[((i % 8) + 8) % 8];
}

QPointF polar(QPointF centre, double radius, double degrees)
{
    const double a = qDegreesToRadians(degrees);
    return centre + QPointF(std::cos(a) * radius, std::sin(a) * radius);
}

QPainterPath polygonPath(const QList<QPointF>& corners)
{
    QPainterPath path;
    for (qsizetype i = 0; i < corners.size(); ++i) {
        if (i == 0)
            path.moveTo(corners[i]);
        else
            path.lineTo(corners[i]);
    }
    path.closeSubpath();
    return path;
}

namespace {
// A polygon of `count` corners evenly spaced around a centre, the first straight up before the
// rotation; corner i lies `radius(i)` away from the centre.
template <typename Radius>
QPainterPath radialPolygon(QPointF centre, int count, double rotationDegrees, Radius radius)
{
    QList<QPointF> corners;
    // polar() measures from the right, so 90 degrees are taken off to start at the top. Four
    // corners without rotation lie at -90, 0, 90 and 180: top, right, bottom, left.
    for (int i = 0; i < count; ++i)
        corners.append(polar(centre, radius(i), rotationDegrees - 90.0 + 360.0 * i / count));
    return polygonPath(corners);
}
}

QPainterPath starPath(QPointF centre, double outer, double inner, int points, double rotationDegrees)
{
    // Each point of the star needs a tip and a valley, so five points make ten corners 36 degrees
    // apart, the even ones on the outer radius.
    return radialPolygon(centre, points * 2, rotationDegrees, [&](int i) { return i % 2 == 0 ? outer : inner; });
}

// Alternates tips and valleys around an ellipse. At rotation 0 the first tip points roughly right,
// not up as in starPath(), and the rotation moves the spikes along the ellipse without turning the
// ellipse itself.
QPainterPath burstPath(QPointF centre, double rx, double ry, int spikes, double depth, Rng& rng, double rotationDegrees)
{
    QList<QPointF> corners;
    const double turn = qDegreesToRadians(rotationDegrees);
    for (int i = 0; i < spikes * 2; ++i) {
        const bool tip = i % 2 == 0;
        // Corners are M_PI / spikes apart and each moves by at most 0.35 of that. Two neighbours
        // can close 0.7 of their gap but never swap places, so the outline does not cross itself.
        const double jitter = rng.range(-0.35, 0.35) * M_PI / spikes;
        const double angle = turn + M_PI * i / spikes + jitter;
        // With a depth of 0.4, valleys fall between 0.54 and 0.66 of the radius. Above a depth of
        // about 0.87 the lower limit turns negative and a valley could land on the far side of the
        // centre.
        const double scale = tip ? rng.range(0.82, 1.0) : rng.range(1.0 - depth * 1.15, 1.0 - depth * 0.85);
        corners.append(QPointF(centre.x() + rx * scale * std::cos(angle), centre.y() + ry * scale * std::sin(angle)));
    }
    return polygonPath(corners);
}

QPainterPath heartPath(QPointF centre, double size)
{
    // Two lobes and a point, drawn from the top notch clockwise.
    const double s = size / 2.0;
    const double x = centre.x();
    // The shift up cancels the extra length of the point: for size 100, s is 50, the notch lies 30
    // above the centre and the point exactly 50 below. The last two curves mirror the first two,
    // so edit them in pairs.
    const double y = centre.y() - s * 0.15;
    QPainterPath path;
    path.moveTo(x, y - s * 0.45);
    path.cubicTo(x + s * 0.15, y - s * 1.0, x + s * 1.05, y - s * 0.95, x + s * 1.0, y - s * 0.2);
    path.cubicTo(x + s * 0.95, y + s * 0.45, x + s * 0.35, y + s * 0.75, x, y + s * 1.15);
    path.cubicTo(x - s * 0.35, y + s * 0.75, x - s * 0.95, y + s * 0.45, x - s * 1.0, y - s * 0.2);
    path.cubicTo(x - s * 1.05, y - s * 0.95, x - s * 0.15, y - s * 1.0, x, y - s * 0.45);
    path.closeSubpath();
    return path;
}

QPainterPath dropPath(QPointF centre, double size, double rotationDegrees)
{
    // These proportions make the drop exactly `size` tall: for 100 the tip is at -50, the bulb's
    // centre at 18 and its radius 32, which puts the bottom at 50.
    const double r = size * 0.32;
    QPainterPath path;
    const QPointF bulb(0, size * 0.18);
    path.moveTo(0, -size * 0.5);
    path.cubicTo(r * 0.35, -size * 0.25, r, bulb.y() - r * 0.6, r, bulb.y());
    // Qt counts arc angles counter-clockwise, so -180 runs from the right side through the bottom
    // to the left. The arc begins where the previous curve ended, so no joining line appears.
    path.arcTo(QRectF(-r, bulb.y() - r, 2 * r, 2 * r), 0, -180);
    path.cubicTo(-r, bulb.y() - r * 0.6, -r * 0.35, -size * 0.25, 0, -size * 0.5);
    path.closeSubpath();
    QTransform t;
    // QTransform applies the last call first: the path turns about the origin, where it was built,
    // and is then moved to the centre. Swapping the calls would swing it around the canvas origin.
    t.translate(centre.x(), centre.y());
    t.rotate(rotationDegrees);
    return t.map(path);
}

QPainterPath cloudPath(QRectF rect, int bumps, double bulge, Rng& rng)
{
    // Scallops between points on an ellipse, each bulging outwards.
    const QPointF c = rect.center();
    // The anchor ellipse is drawn in to leave room for the scallops: a bulge of 0.3 leaves 85% of
    // the half size. `bulge` does not set the scallop height, which follows from the distance
    // between anchors. At least one bump is needed, since points.first() is read below.
    const double rx = rect.width() / 2.0 * (1.0 - bulge * 0.5);
    const double ry = rect.height() / 2.0 * (1.0 - bulge * 0.5);
    QList<QPointF> points;
    const double start = rng.range(0, 2 * M_PI);
    for (int i = 0; i < bumps; ++i) {
        // Anchors move by at most 0.18 of their spacing, so neighbours stay at least 0.64 of it
        // apart and in order.
        const double a = start + 2 * M_PI * (i + rng.range(-0.18, 0.18)) / bumps;
        points.append(QPointF(c.x() + rx * std::cos(a), c.y() + ry * std::sin(a)));
    }
    QPainterPath path;
    path.moveTo(points.first());
    for (int i = 0; i < bumps; ++i) {
        const QPointF a = points[i];
        const QPointF b = points[(i + 1) % bumps];
        const QPointF mid = (a + b) / 2.0;
        QPointF out = mid - c;
        const double len = std::hypot(out.x(), out.y());
        // The midpoint coincides with the centre when two anchors lie opposite each other;
        // dividing by 1 then avoids NaN coordinates.
        out /= (len > 0 ? len : 1.0);
        const double chord = std::hypot(b.x() - a.x(), b.y() - a.y());
        const double lift = chord * rng.range(0.45, 0.62);
        const QPointF n = out * lift;
        // Lifting both control points by n raises the middle of the curve by three quarters of
        // that: a chord of 40 gives a lift of 18 to 24.8 and a scallop 13.5 to 18.6 high. The 0.05
        // terms spread the control points past the ends to make the scallop rounder.
        path.cubicTo(a + n + (a - b) * 0.05, b + n + (b - a) * 0.05, b);
    }
    path.closeSubpath();
    return path;
}

QPainterPath sparklePath(QPointF centre, double size, double thinness, double rotationDegrees)
{
    // A four-pointed star with concave sides.
    const double r = size / 2.0;
    // `thinness` places the control points. At 0.5 the sides are straight, below it they curve
    // inwards, above it they bulge: at 0.18 the middle of a side passes through 0.34 r on both
    // axes, against 0.5 r for a straight edge.
    const double w = r * thinness;
    QPainterPath path;
    path.moveTo(0, -r);
    path.quadTo(w, -w, r, 0);
    path.quadTo(w, w, 0, r);
    path.quadTo(-w, w, -r, 0);
    path.quadTo(-w, -w, 0, -r);
    path.closeSubpath();
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(rotationDegrees);
    return t.map(path);
}

QPainterPath regularPolygon(QPointF centre, double radius, int sides, double rotationDegrees)
{
    return radialPolygon(centre, sides, rotationDegrees, [radius](int) { return radius; });
}

QTransform rotationAbout(QPointF centre, double degrees)
{
    QTransform t;
    t.translate(centre.x(), centre.y());
    t.rotate(degrees);
    t.translate(-centre.x(), -centre.y());
    return t;
}

// Adds to the painter's current transform and does not save it, so a caller who needs the old
// coordinates back has to wrap this in save() and restore().
void rotateAbout(QPainter& painter, QPointF centre, double degrees)
{
    painter.translate(centre);
    painter.rotate(degrees);
    painter.translate(-centre);
}

QPainterPath rotated(const QPainterPath& path, QPointF centre, double degrees)
{
    return rotationAbout(centre, degrees).map(path);
}

void addSmoothClosed(QPainterPath& path, const QList<QPointF>& points)
{
    // Catmull-Rom through the points, as cubic pieces; the neighbours wrap around the ends.
    const int n = int(points.size());
    path.moveTo(points.first());
    for (int i = 0; i < n; ++i) {
        const QPointF p0 = points[(i - 1 + n) % n];
        const QPointF a = points[i];
        const QPointF b = points[(i + 1) % n];
        const QPointF q = points[(i + 2) % n];
        // The tangent at a point is half the vector between its two neighbours, and a cubic's
        // control point sits a third of the tangent away, hence the sixth. Both pieces meeting at
        // a point use the same tangent, so no corner shows.
        path.cubicTo(a + (b - p0) / 6.0, b - (q - a) / 6.0, b);
    }
    path.closeSubpath();
}

QPainterPath smoothClosed(const QList<QPointF>& points)
{
    QPainterPath path;
    addSmoothClosed(path, points);
    return path;
}

QPainterPath wobbly(const QPainterPath& path, double amplitude, double step, Rng& rng)
{
    // Resample every outline and push it in and out along a smooth random wave.
    QPainterPath out;
    out.setFillRule(path.fillRule());
    // The phases and frequencies are drawn once, so all subpaths share one wave, though each
    // starts it again from distance 0.
    const double p1 = rng.range(0, 6.28), p2 = rng.range(0, 6.28), p3 = rng.range(0, 6.28);
    const double f1 = rng.range(0.010, 0.018), f2 = rng.range(0.03, 0.05), f3 = rng.range(0.07, 0.11);
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        if (polygon.size() < 3)
            continue;
        QList<QPointF> samples;
        double travelled = 0;
        // Each edge samples its start but not its end, which the next edge supplies, so corners
        // are not doubled. Zero-length edges are skipped because their normal would divide by
        // zero.
        for (int i = 0; i + 1 < polygon.size(); ++i) {
            const QPointF a = polygon[i];
            const QPointF b = polygon[i + 1];
            const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
            if (len <= 0)
                continue;
            const QPointF normal(-(b.y() - a.y()) / len, (b.x() - a.x()) / len);
            // Truncation lets pieces exceed `step`: an edge of 25 with a step of 10 gives two
            // pieces of 12.5. `step` has to be above 0.
            const int pieces = std::max(1, int(len / step));
            for (int k = 0; k < pieces; ++k) {
                const double t = double(k) / pieces;
                const double s = travelled + len * t;
                // The weights add up to 1, so no sample moves further than `amplitude`. The
                // distance carries on from edge to edge, which keeps the wave from restarting at
                // corners.
                const double offset = amplitude * (0.55 * std::sin(s * f1 + p1) + 0.3 * std::sin(s * f2 + p2) +
                                                   0.15 * std::sin(s * f3 + p3));
                samples.append(a + (b - a) * t + normal * offset);
            }
            travelled += len;
        }
        if (samples.size() < 3)
            continue;
        addSmoothClosed(out, samples);
    }
    return out;
}

void inked(QPainter& painter, const QPainterPath& path, const QBrush& fill, double width, const QColor& outline)
{
    painter.save();
    // The pen straddles the path, so it is twice as wide and the fill then covers the inner half;
    // a translucent fill would let that half show through. Qt draws a zero-width pen as a
    // one-pixel line, so this test is what makes 0 mean no outline.
    if (width > 0) {
        painter.setPen(QPen(outline, width * 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(path);
    painter.restore();
}

void inkedPieces(QPainter& painter, const QList<QPainterPath>& pieces, const QBrush& fill, double width,
                 const QColor& outline)
{
    inkedPieces(painter, pieces, fill, QPen(outline, width * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void inkedPieces(QPainter& painter, const QList<QPainterPath>& pieces, const QBrush& fill, const QPen& outline)
{
    // The two loops must stay separate: drawing each piece complete would leave its outline on top
    // of the fills of earlier pieces.
    painter.save();
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    for (const QPainterPath& piece : pieces)
        painter.drawPath(piece);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    for (const QPainterPath& piece : pieces)
        painter.drawPath(piece);
    painter.restore();
}

void shine(QPainter& painter, QPointF at, double rx, double ry, double rotation, int alpha)
{
    painter.save();
    // Moving and turning the coordinates first lets the ellipse be drawn at the origin, so it
    // rotates about its own centre.
    painter.translate(at);
    painter.rotate(rotation);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, alpha));
    painter.drawEllipse(QPointF(0, 0), rx, ry);
    painter.restore();
}

void strokePath(QPainter& painter, const QPainterPath& path, const QColor& color, double width, Qt::PenCapStyle cap,
                Qt::PenJoinStyle join)
{
    painter.save();
    painter.setPen(QPen(color, width, Qt::SolidLine, cap, join));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

void inkedStroke(QPainter& painter, const QPainterPath& path, const QColor& color, double width, double outline,
                 const QColor& edge)
{
    // A width of 6 with an outline of 2 gives a stroke 10 wide under one 6 wide, leaving 2 on each
    // side. The round caps carry the edge around the ends as well.
    strokePath(painter, path, edge, width + outline * 2);
    strokePath(painter, path, color, width);
}

QPainterPath textPath(const QString& text, const QFont& font, QPointF centre)
{
    QPainterPath path;
    // Glyph outlines wind consistently, but neighbouring glyphs may overlap: under the default
    // odd-even rule an overlap would punch a hole in the letters.
    path.setFillRule(Qt::WindingFill);
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    // Centres on the bounds of the glyph outlines, not on the baseline or the font's line height,
    // so the visible letters end up in the middle.
    return path.translated(centre - bounds.center());
}

QPainterPath fitInto(const QPainterPath& path, const QRectF& box)
{
    const QRectF b = path.boundingRect();
    // A path without width or height, such as a straight horizontal line, would divide by zero
    // below, so it comes back neither scaled nor moved.
    if (b.isEmpty())
        return path;
    // The smaller ratio wins, so both sides fit: a 200 by 50 path in a 100 by 100 box gets
    // min(0.5, 2) and becomes 100 by 25. Small paths are enlarged too.
    const double s = std::min(box.width() / b.width(), box.height() / b.height());
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(s, s);
    t.translate(-b.center().x(), -b.center().y());
    return t.map(path);
}

void drawFittedText(QPainter& painter, const QRectF& box, const QString& text, QFont font, const QColor& color,
                    double minimumPixelSize)
{
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    // The font needs a pixel size: Qt returns -1 for one set in points, and the loop is then
    // skipped.
    int size = font.pixelSize();
    // From 15 with a minimum of 10 the loop tries 15, 13 and 11, then stops. The last size tried
    // stays in `font` and is drawn even if the text still overflows. Measuring and drawing share
    // `flags`, so both wrap alike.
    while (size > minimumPixelSize) {
        font.setPixelSize(size);
        const QRectF needed = QFontMetricsF(font).boundingRect(box, flags, text);
        if (needed.width() <= box.width() && needed.height() <= box.height())
            break;
        size -= 2;
    }
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, flags, text);
    painter.restore();
}

QList<Circle> puffCircles(const QRectF& area, int count, double minRadius, double maxRadius, Rng& rng)
{
    QList<Circle> circles;
    const QPointF c = area.center();
    for (int i = 0; i < count; ++i) {
        // Spread over the ellipse, keeping each circle inside it: big ones can only sit near the middle.
        const double a = rng.range(0, 2 * M_PI);
        // The square root spreads the centres evenly by area; a plain uniform value would crowd
        // them in the middle.
        const double t = std::sqrt(rng.uniform());
        // With radii from 10 to 50, a circle at the centre gets 40 to 50 and one at the rim 16 to
        // 18.
        const double r = minRadius + (maxRadius - minRadius) * (1.0 - t * 0.8) * rng.range(0.75, 1.0);
        // The centre's range shrinks by the circle's own radius. A circle too large for the area
        // gets a range of 0 and sits on the centre line.
        const double rx = std::max(0.0, area.width() / 2 - r), ry = std::max(0.0, area.height() / 2 - r);
        circles.append({QPointF(c.x() + std::cos(a) * rx * t, c.y() + std::sin(a) * ry * t), r});
    }
    return circles;
}

QPainterPath circlesPath(const QList<Circle>& circles)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const Circle& circle : circles)
        path.addEllipse(circle.centre, circle.radius, circle.radius);
    return path;
}

void shadedPuffs(QPainter& painter, const QList<Circle>& circles, const QColor& body, double outlineWidth,
                 const QColor& outline)
{
    // Outlines of every circle first and fills on top: the fills hide the inner outlines, so
    // only the cluster's silhouette stays inked, without a costly path union.
    painter.save();
    if (outlineWidth > 0) {
        painter.setPen(QPen(outline, outlineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        for (const Circle& c : circles)
            painter.drawEllipse(c.centre, c.radius, c.radius);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade(body, 0.72));
    for (const Circle& c : circles)
        painter.drawEllipse(c.centre, c.radius, c.radius);
    // The body discs shift up and left by 0.14 of the radius on each axis, about 0.2 in all, and
    // have 0.86 of the radius. They would reach 1.06 radii and paint over the outline, so the clip
    // holds them in. At the lower right they stop at about 0.66, leaving the shadow crescent.
    painter.setClipPath(circlesPath(circles));
    painter.setBrush(body);
    for (const Circle& c : circles)
        painter.drawEllipse(c.centre - QPointF(c.radius, c.radius) * 0.14, c.radius * 0.86, c.radius * 0.86);
    painter.setBrush(shade(body, 1.45));
    for (const Circle& c : circles)
        painter.drawEllipse(c.centre - QPointF(c.radius, c.radius) * 0.38, c.radius * 0.36, c.radius * 0.3);
    painter.restore();
}

// Draws the bottom from left to right, then the licks back from right to left. For a width of 100
// the sides start 30 above `base` and the bottom curve dips 33.75, ending just below it.
QPainterPath flamePath(QPointF base, double width, double height, int tongues, Rng& rng)
{
    const double half = width / 2;
    const QPointF left = base + QPointF(-half, -half * 0.6);
    const QPointF right = base + QPointF(half, -half * 0.6);
    QPainterPath path;
    path.moveTo(left);
    // The round bottom.
    path.cubicTo(left + QPointF(0, half * 0.9), right + QPointF(0, half * 0.9), right);
    // Licks from right to left, the middle ones tallest.
    QPointF from = right;
    for (int i = 0; i < tongues; ++i) {
        const double t = (i + 0.5) / tongues;
        const double x = base.x() + half - width * t;
        // With three tongues and a height of 100 the licks are 77.5, 100 and 77.5 tall before the
        // random factor.
        const double tall = height * (0.55 + 0.45 * std::sin(M_PI * t)) * rng.range(0.8, 1.05);
        const QPointF tip(x + rng.range(-0.25, 0.25) * width / tongues, base.y() - tall);
        const double valleyT = double(i + 1) / tongues;
        // The last valley is exactly `left`, which closes the outline without a gap; that branch
        // uses no draw.
        const QPointF valley = i + 1 == tongues
                                   ? left
                                   : QPointF(base.x() + half - width * valleyT, base.y() - tall * rng.range(0.35, 0.55));
        const double lean = rng.range(-0.2, 0.2) * width / tongues;
        path.cubicTo(from + QPointF(lean, -tall * 0.3), tip + QPointF(width * 0.08, tall * 0.25), tip);
        path.cubicTo(tip + QPointF(-width * 0.02, tall * 0.2), valley + QPointF(lean, -tall * 0.15), valley);
        from = valley;
    }
    path.closeSubpath();
    return path;
}

QPainterPath boltPath(QPointF from, QPointF to, double width, int zigs, Rng& rng)
{
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    const QPointF along = d / (len > 0 ? len : 1.0);
    const QPointF across(-along.y(), along.x());
    // One side of the bolt runs down, the other back up, the zigzag offset so the bolt keeps a body.
    QList<QPointF> down, up;
    for (int i = 0; i <= zigs; ++i) {
        // Dividing by zigs + 1 keeps the last pair short of the end, so the bolt narrows to the
        // single point `to`. With three zigs, t is 0, 0.25, 0.5 and 0.75.
        const double t = double(i) / (zigs + 1);
        const double swing = (i % 2 ? 1.0 : -1.0) * width * rng.range(0.7, 1.2);
        const double w = width * 0.5 * (1.0 - t * 0.7);
        const QPointF p = from + d * t + across * swing;
        down.append(p + across * w + along * (len * 0.06));
        // Prepending makes this side run from the tip back to the start, so the two sides join
        // into one loop.
        up.prepend(p - across * w);
    }
    QPainterPath path;
    path.moveTo(down.first());
    for (const QPointF& p : down)
        path.lineTo(p);
    path.lineTo(to);
    for (const QPointF& p : up)
        path.lineTo(p);
    path.closeSubpath();
    return path;
}

// Returns segments + 1 points, evenly spaced in t and not in distance. `segments` has to be at
// least 1, because 0 would divide zero by zero.
QList<QPointF> cubicPoints(QPointF from, QPointF c1, QPointF c2, QPointF to, int segments)
{
    QList<QPointF> points;
    for (int i = 0; i <= segments; ++i) {
        const double t = double(i) / segments, u = 1.0 - t;
        points.append(from * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + to * (t * t * t));
    }
    return points;
}

QPainterPath ribbonPath(const QList<QPointF>& line, const QList<double>& widths)
{
    const int n = int(line.size());
    if (n < 2)
        return {};
    QList<QPointF> left, right;
    for (int i = 0; i < n; ++i) {
        // The direction at a point comes from its two neighbours, or from the one neighbour at
        // either end.
        const QPointF d = line[std::min(i + 1, n - 1)] - line[std::max(i - 1, 0)];
        const double len = std::hypot(d.x(), d.y());
        const QPointF normal = len > 0 ? QPointF(-d.y() / len, d.x() / len) : QPointF(0, 1);
        // When `widths` is shorter than the line its last value is reused; it must hold at least
        // one.
        const double half = widths[std::min<qsizetype>(i, widths.size() - 1)] / 2;
        left.append(line[i] + normal * half);
        right.prepend(line[i] - normal * half);
    }
    // Both sides and the two ends as one smooth outline through the points.
    return smoothClosed(left + right);
}

QPainterPath densified(const QPainterPath& path, double step)
{
    QPainterPath out;
    out.setFillRule(path.fillRule());
    for (const QPolygonF& polygon : path.toSubpathPolygons()) {
        if (polygon.isEmpty())
            continue;
        out.moveTo(polygon.first());
        for (int i = 1; i < polygon.size(); ++i) {
            const QPointF a = polygon[i - 1], b = polygon[i];
            // Rounding up keeps each piece within `step`: a length of 25 with a step of 10 gives
            // three pieces of about 8.3.
            const int pieces = std::max(1, int(std::ceil(std::hypot(b.x() - a.x(), b.y() - a.y()) / step)));
            for (int k = 1; k <= pieces; ++k)
                out.lineTo(a + (b - a) * (double(k) / pieces));
        }
        out.closeSubpath();
    }
    return out;
}

// Changes positions only, so the element types, subpaths and fill rule stay. A closed outline
// stores its start and end as separate elements, so `map` has to give the same answer for the same
// point or the seam opens.
QPainterPath warped(const QPainterPath& path, const std::function<QPointF(QPointF)>& map)
{
    QPainterPath out = path;
    for (int i = 0; i < out.elementCount(); ++i) {
        const QPainterPath::Element e = out.elementAt(i);
        const QPointF p = map(QPointF(e.x, e.y));
        out.setElementPositionAt(i, p.x(), p.y());
    }
    return out;
}

QImage cropToContent(const QImage& source, int margin)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The bounds start inside out, so the first visible pixel sets all four, and `right` stays at
    // -1 when there is none. The image is then returned at full size.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha of 2 or less counts as empty, so a barely visible fringe does not widen the
            // crop.
            if (qAlpha(line[x]) > 2) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return image;
    QRect r(QPoint(left, top), QPoint(right, bottom));
    r.adjust(-margin, -margin, margin, margin);
    QImage out = transparentCanvas(r.width(), r.height());
    // The margin can reach past the source, so only the overlap is copied and the rest stays
    // transparent. With content starting at x = 2 and a margin of 5, r begins at -3 and the copy
    // lands at x = 3.
    const QRect inside = r.intersected(image.rect());
    QPainter painter(&out);
    painter.drawImage(inside.topLeft() - r.topLeft(), image, inside);
    return out;
}

}
