// Sound-effect lettering: comic words in the bundled display faces, inked and coloured, with
// depth, bursts, arches, perspective and bounce. Each word is drawn twice, in two styles.

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "Generators.h"

namespace gen {

namespace {

const QStringList words = {
    "BAM!",    "POW!",     "WHOOSH",  "BOOM!",   "CRASH!",  "ZAP!",      "KAPOW!",     "BANG!",   "SPLASH!",
    "THUD",    "WHAM!",    "SMASH!",  "CRACK!",  "SNAP!",   "POP!",      "BONK!",      "CLANG!",  "CLUNK",
    "DING!",   "RING!",    "BUZZ",    "VROOM!",  "SCREECH!", "HONK!",    "BEEP!",      "ZOOM!",   "SWOOSH",
    "WHIZZ!",  "THWACK!",  "KRAK!",   "SPLAT!",  "SQUISH",  "BLAM!",     "RUMBLE",     "GRRR!",   "ROAR!",
    "ACHOO!",  "HA HA!",   "ZZZ...",  "KNOCK\nKNOCK", "TAP TAP", "CLICK", "CRUNCH!",    "SIZZLE",  "FIZZ",
    "GULP!",   "SLURP!",   "BURP!",   "HIC!",    "WOOF!",   "MEOW!",     "TWEET!",     "BZZT!",   "KA-BOOM!",
    "FWOOSH!", "SHING!",   "CHOMP!",  "MUNCH",   "DRIP",    "PLOP!",     "BLOOP",      "WHIRR",   "TICK\nTOCK",
    "THUMP!",  "BOING!",   "ZING!",   "OOF!",    "SPROING!",
};

struct Colors {
    QColor top, bottom, depth;
};

const Colors palettes[10] = {
    {QColor(255, 238, 70), QColor(255, 150, 20), QColor(196, 40, 30)},
    {QColor(255, 90, 70), QColor(200, 20, 40), QColor(90, 10, 30)},
    {QColor(120, 230, 255), QColor(30, 120, 235), QColor(20, 40, 120)},
    {QColor(190, 255, 90), QColor(40, 170, 60), QColor(20, 80, 40)},
    {QColor(255, 150, 220), QColor(220, 40, 150), QColor(100, 20, 90)},
    {QColor(255, 255, 255), QColor(255, 235, 150), QColor(230, 90, 30)},
    {QColor(255, 190, 60), QColor(240, 80, 20), QColor(120, 30, 20)},
    {QColor(210, 160, 255), QColor(130, 60, 230), QColor(50, 20, 110)},
    {QColor(120, 255, 220), QColor(20, 180, 170), QColor(10, 80, 90)},
    {QColor(255, 250, 200), QColor(250, 210, 40), QColor(40, 40, 60)},
};

QBrush gradient(const QRectF& box, const Colors& c)
{
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0.15, c.top);
    g.setColorAt(0.9, c.bottom);
    return g;
}

// The word as outlines, one line of text under another, centred on the origin.
QPainterPath wordPath(const QString& text, const QFont& font)
{
    const QStringList lines = text.split(u'\n');
    const double lineHeight = QFontMetricsF(font).capHeight() * 1.35;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    double y = -lineHeight * (lines.size() - 1) / 2.0;
    for (const QString& line : lines) {
        path.addPath(textPath(line, font, QPointF(0, y)));
        y += lineHeight;
    }
    return path;
}

// The same word letter by letter, so each letter can be sized, turned and coloured alone.
QList<QPainterPath> letterPaths(const QString& text, const QFont& font)
{
    QList<QPainterPath> letters;
    const QFontMetricsF metrics(font);
    double x = 0;
    for (const QChar ch : text) {
        if (ch == u'\n')
            continue;
        if (!ch.isSpace()) {
            QPainterPath letter;
            letter.setFillRule(Qt::WindingFill);
            letter.addText(x, 0, font, QString(ch));
            letters.append(letter);
        }
        x += metrics.horizontalAdvance(ch);
    }
    return letters;
}

// The silhouette of a path in device pixels, optionally grown by a stroke, as an image that can
// be stamped many times: stamping is far cheaper than rasterising the letters again each time.
QImage stamp(const QPainterPath& devicePath, const QRect& area, const QColor& color, double growth)
{
    QImage image = transparentCanvas(area.width(), area.height());
    QPainter q(&image);
    prepare(q);
    q.translate(-area.topLeft());
    q.setPen(growth > 0 ? QPen(color, growth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : QPen(Qt::NoPen));
    q.setBrush(color);
    q.drawPath(devicePath);
    return image;
}

// Extruded letters: a white sticker margin, a dark block of depth, then the inked face. The
// depth runs down the page whatever the letters' rotation, as if lit from above.
void extruded(QPainter& p, const QPainterPath& face, const Colors& c, QPointF step, int depth, double outline)
{
    const double halo = outline + 7;
    const QPainterPath device = p.worldTransform().map(face);
    const QRect area = device.boundingRect().toAlignedRect().adjusted(-int(halo) - 2, -int(halo) - 2, int(halo) + 2,
                                                                       int(halo) + 2);
    const QImage margin = stamp(device, area, Qt::white, halo);
    const QImage back = stamp(device, area, ink(), outline);
    const QImage body = stamp(device, area, c.depth, 0);
    p.save();
    p.resetTransform();
    for (int i = 0; i <= depth; ++i)
        p.drawImage(area.topLeft() + (step * i).toPoint(), margin);
    p.drawImage(area.topLeft() + (step * depth).toPoint(), back);
    for (int i = depth; i >= 1; --i)
        p.drawImage(area.topLeft() + (step * i).toPoint(), body);
    p.restore();
    inked(p, face, gradient(face.boundingRect(), c), outline);
}

void speedLines(QPainter& p, const QRectF& box, double angle, int count, Rng& rng)
{
    // Streaks trailing behind the word, away from the direction it travels.
    const QPointF d(std::cos(qDegreesToRadians(angle)), std::sin(qDegreesToRadians(angle)));
    for (int i = 0; i < count; ++i) {
        const double t = (i + 0.5) / count;
        const QPointF start(box.left() + rng.range(0, box.width() * 0.2), box.top() + box.height() * t);
        QPainterPath line;
        line.moveTo(start - d * rng.range(40, 80));
        line.lineTo(start - d * rng.range(180, 320));
        strokePath(p, line, ink(), rng.range(4, 8));
    }
}

// Fits a path into a box centred at the origin of the canvas's drawing area.
QPainterPath placed(const QPainterPath& path, double width, double height)
{
    return fitInto(path, QRectF(-width / 2, -height / 2, width, height));
}

void styleExtruded(QPainter& p, const QString& text, const QFont& font, const Colors& c, Rng& rng)
{
    p.rotate(rng.range(-12, 8));
    const QPainterPath face = placed(wordPath(text, font), 700, 300);
    extruded(p, face, c, QPointF(rng.sign() * 1.2, 1.6), rng.integer(12, 20), 5);
}

void styleBurst(QPainter& p, const QString& text, const QFont& font, const Colors& c, Rng& rng)
{
    // The word over a spiky burst in a contrasting colour.
    const QPainterPath face = placed(wordPath(text, font), 560, 240);
    const QRectF b = face.boundingRect();
    const QColor burst = hsv(c.bottom.hsvHueF() * 360 + 180, 0.75, 1.0);
    inked(p, burstPath(QPointF(0, 0), b.width() * 0.72, b.height() * 1.05 + 60, rng.integer(14, 20), 0.28, rng, rng.range(0, 20)),
          burst, 6);
    inked(p, burstPath(QPointF(0, 0), b.width() * 0.55, b.height() * 0.8 + 40, rng.integer(12, 16), 0.22, rng, rng.range(0, 20)),
          shade(burst, 1.4), 0);
    p.rotate(rng.range(-8, 8));
    extruded(p, face, c, QPointF(1.0, 1.2), 8, 4.5);
}

void styleArched(QPainter& p, const QString& text, const QFont& font, const Colors& c, Rng& rng)
{
    // Letters bent along an arch or a wave, with streaks behind them.
    QPainterPath face = placed(wordPath(text, font), 720, 240);
    const QRectF b = face.boundingRect();
    const bool wave = rng.chance(0.5);
    const double lift = rng.range(60, 110) * (rng.chance(0.7) ? 1 : -1);
    face = warped(face, [&](QPointF q) {
        const double t = (q.x() - b.left()) / b.width();
        const double dy = wave ? lift * 0.5 * std::sin(2 * M_PI * t) : -lift * std::sin(M_PI * t);
        return QPointF(q.x(), q.y() + dy);
    });
    speedLines(p, face.boundingRect(), rng.range(-10, 10), 5, rng);
    extruded(p, face, c, QPointF(0.8, 1.4), 10, 5);
}

void stylePerspective(QPainter& p, const QString& text, const QFont& font, const Colors& c, Rng& rng)
{
    // The word rushes towards the reader: letters grow from one end to the other.
    QPainterPath face = placed(wordPath(text, font), 700, 200);
    const QRectF b = face.boundingRect();
    const bool growRight = rng.chance(0.7);
    // Height grows linearly along the word; widths grow with it, so the far letters are small,
    // not squashed.
    face = warped(face, [&](QPointF q) {
        double t = std::clamp((q.x() - b.left()) / b.width(), 0.0, 1.0);
        if (!growRight)
            t = 1.0 - t;
        const double s = 0.55 + 0.9 * t;
        double x = 0.55 * t + 0.45 * t * t;
        if (!growRight)
            x = 1.0 - x;
        return QPointF(b.left() + x * b.width(), q.y() * s);
    });
    p.rotate(rng.range(-14, -4) * (growRight ? 1 : -1));
    const QRectF fb = face.boundingRect();
    const QPointF from = growRight ? QPointF(fb.left(), fb.center().y()) : QPointF(fb.right(), fb.center().y());
    for (int i = 0; i < 7; ++i) {
        QPainterPath line;
        const double y = fb.center().y() + (i - 3) * fb.height() * 0.09;
        line.moveTo(from + QPointF(growRight ? -30 : 30, y - fb.center().y()));
        line.lineTo(from + QPointF(growRight ? -rng.range(150, 260) : rng.range(150, 260), (y - fb.center().y()) * 0.4));
        strokePath(p, line, ink(), 5);
    }
    extruded(p, face, c, QPointF(growRight ? -0.9 : 0.9, 1.3), 12, 5);
}

void styleBouncy(QPainter& p, const QString& text, const QFont& font, const Colors& c, Rng& rng)
{
    // Every letter hops and tilts on its own, in alternating colours.
    const QList<QPainterPath> letters = letterPaths(QString(text).replace(u'\n', u' '), font);
    QPainterPath all;
    for (const QPainterPath& l : letters)
        all.addPath(l);
    const QRectF b = all.boundingRect();
    const double scale = std::min(720 / b.width(), 260 / b.height());
    const Colors& second = palettes[(int(&c - palettes) + 3) % 10]; // c is one of the palettes
    QList<QPainterPath> moved;
    for (int i = 0; i < letters.size(); ++i) {
        const QRectF lb = letters[i].boundingRect();
        QTransform t;
        t.scale(scale, scale);
        t.translate(-b.center().x(), -b.center().y());
        QPainterPath l = t.map(letters[i]);
        const QPointF lc = t.map(lb.center());
        QTransform hop;
        hop.translate(lc.x(), lc.y() + (i % 2 ? -1 : 1) * rng.range(8, 26));
        hop.rotate(rng.range(-16, 16));
        hop.scale(rng.range(0.9, 1.12), rng.range(0.9, 1.12));
        hop.translate(-lc.x(), -lc.y());
        moved.append(hop.map(l));
    }
    for (int i = 0; i < moved.size(); ++i)
        extruded(p, moved[i], i % 2 ? second : c, QPointF(0.9, 1.2), 8, 4.5);
}

void styleShaky(QPainter& p, const QString& text, const QFont& font, const Colors& c, Rng& rng)
{
    // A trembling word: wobbly outlines, a coloured halo and vibration marks around it.
    QPainterPath face = placed(wordPath(text, font), 680, 260);
    face = wobbly(face, 3.5, 6, rng);
    p.rotate(rng.range(-6, 6));
    const QRectF b = face.boundingRect();
    for (double side : {-1.0, 1.0})
        for (int i = 0; i < 3; ++i) {
            QPainterPath mark;
            const double x = side > 0 ? b.right() + 26 + i * 22 : b.left() - 26 - i * 22;
            mark.moveTo(x, b.center().y() - 60 + i * 10);
            mark.quadTo(x + side * 14, b.center().y(), x, b.center().y() + 60 - i * 10);
            strokePath(p, mark, ink(), 6);
        }
    strokePath(p, face, Qt::white, 34);
    strokePath(p, face, c.depth, 24);
    strokePath(p, face, ink(), 10);
    p.setPen(Qt::NoPen);
    p.setBrush(gradient(b, c));
    p.drawPath(face);
    // A highlight line on the upper part of the letters.
    p.save();
    p.setClipPath(face);
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawRect(QRectF(b.left(), b.top(), b.width(), b.height() * 0.3));
    p.restore();
}

using Style = void (*)(QPainter&, const QString&, const QFont&, const Colors&, Rng&);
const Style styles[6] = {styleExtruded, styleBurst, styleArched, stylePerspective, styleBouncy, styleShaky};

}

QImage soundEffect(int number, Rng& rng)
{
    const int index = number - 1;
    const int count = int(words.size());
    const QString& word = words[index % count];
    // The second time round a word gets the next style but one.
    const int style = (index % count + 2 * (index / count)) % 6;
    const Colors& colors = palettes[(index * 7 + index / count) % 10];

    QImage image = transparentCanvas(1300, 1000);
    QPainter painter(&image);
    prepare(painter);
    painter.translate(650, 500);
    styles[style](painter, word, Fonts::display(160, rng), colors, rng);
    painter.end();
    return cropToContent(image, 6);
}

}
