// The bitmap balloon collections: lettered sets (classic, outline, holiday, dynamic, expressive)
// and the empty "No Text" sets.

#include <QFontMetricsF>
#include <QtMath>
#include <cmath>
#include <functional>
#include <optional>

#include "BalloonShapes.h"
#include "Generators.h"

namespace gen {

namespace {

using B = BalloonBody;
using T = BalloonTail;

// How drawBalloon paints a form. The defaults give a plain white balloon with a solid ink outline,
// so each set changes only what differs. `width` is doubled for the pen, because the outline is
// centred on the path's edge.
struct Look {
    QBrush fill = QColor(Qt::white);
    QColor outline = ink();
    double width = 5;
    bool dashed = false;
    std::optional<QColor> shadow;
    QPointF shadowOffset{10, 10};
    bool outlineOnly = false; // transparent inside: the outline follows the true union
    double wobble = 0;        // hand-drawn unevenness of the outline
    std::optional<QColor> innerLine; // a second, thin line inside the outline
};

// Words and their style for one balloon. The font's pixel size is where fitting starts, so it acts
// as the largest size; a given `outline` selects the branch of drawBalloon that turns letters into
// paths.
struct Lettering {
    QString text;
    QFont font;
    QColor color = ink();
    std::optional<QColor> outline; // a halo around the letters
    double rotation = 0;
};

// Where the letters go inside each kind of body.
QRectF textBox(const BalloonForm& form, QPointF offset)
{
    // Shares of the body's width and height, kept by ovals and wavy bodies. They put the box's
    // corners inside the ellipse: 0.7 squared plus 0.62 squared is 0.87, below 1.
    double kx = 0.7, ky = 0.62;
    switch (form.shape) {
    case B::box:
    case B::scroll:
        kx = 0.86;
        ky = 0.78;
        break;
    case B::rounded:
    case B::squircle:
    case B::octagon:
    case B::pill:
        kx = 0.8;
        ky = 0.7;
        break;
    case B::burst:
        // The notches between the spikes cut into the body, so the box is smaller than an oval's.
        kx = 0.56;
        ky = 0.5;
        break;
    case B::cloud:
        kx = 0.66;
        ky = 0.58;
        break;
    case B::twin:
        kx = 0.55;
        ky = 0.45;
        break;
    case B::drip:
        kx = 0.8;
        ky = 0.62;
        break;
    default:
        break;
    }
    QRectF body = form.body.translated(offset);
    // Letters go into the big ellipse of the pair. The factors repeat those of twinEllipses in
    // BalloonShapes.cpp and must change together with them.
    if (form.shape == B::twin)
        body = QRectF(body.left(), body.top(), body.width() * 0.68, body.height() * 0.72);
    const QSizeF size(body.width() * kx, body.height() * ky);
    // Centred on the body, not on the whole balloon, so the tail does not pull the words aside. A
    // 450 x 160 caption box leaves 387 x 125 for letters.
    return QRectF(body.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

// A real outline of the joined shape, without the contours inside overlaps that
// BalloonGeometry::united keeps. Pieces that do not touch stay separate contours. It needs at
// least one piece, which balloonGeometry supplies with the body.
QPainterPath trueUnion(const BalloonGeometry& g)
{
    QPainterPath u = g.pieces.first();
    for (qsizetype i = 1; i < g.pieces.size(); ++i)
        u = u.united(g.pieces[i]);
    return u;
}

// One balloon of a lettered set: its body, its tail and the tail's direction, its words and, in
// the coloured sets, the hue of its colours.
struct LetteredRow {
    B shape;
    T tail;
    // Nominal direction in screen degrees; baseSpec varies it by up to 10 either way. Rows without
    // a tail put 0 here, which has no effect.
    double angle;
    const char* text;
    double hue = 0;
};

using Decoration = std::function<void(QPainter&, const BalloonGeometry&, const QRectF& body)>;

// Paints in a fixed order: `behind`, shadow, balloon, `front`, letters. Both callbacks receive the
// geometry and body already moved to canvas coordinates. Random numbers are taken first for the
// shape, then for the wobble and last by the callbacks as they paint, so moving a step changes the
// picture made from a given generator.
QImage drawBalloon(const BalloonForm& form, const Look& look, Rng& rng, const std::optional<Lettering>& lettering = {},
                   const Decoration& behind = {}, const Decoration& front = {}, double canvasRotation = 0)
{
    BalloonGeometry g = balloonGeometry(form, rng);
    // Done before measuring, so that the bounds include the uneven outline. A wobble of 0 takes no
    // random numbers.
    if (look.wobble > 0)
        for (QPainterPath& piece : g.pieces)
            piece = wobbly(piece, look.wobble, 5, rng);

    const QRectF bounds = g.bounds();
    // The bounds leave out pen width, shadow, decorations and tilt, so this margin must hold them;
    // what reaches further is cut off at the canvas edge. The spare part is cropped at the end.
    const double pad = 160;
    // Brings the top-left of the bounds to (160, 160): a tail reaching 20 left of the body gives
    // bounds.left() = -20 and a shift of 180.
    const QPointF offset(pad - bounds.left(), pad - bounds.top());
    g.translate(offset);
    const QRectF body = form.body.translated(offset);
    QImage image = transparentCanvas(int(bounds.width() + pad * 2), int(bounds.height() + pad * 2));
    QPainter painter(&image);
    prepare(painter);
    // Set before anything is painted, so decorations, shadow, balloon and letters tilt as one. A
    // rotation in the lettering is added to it.
    if (canvasRotation != 0)
        rotateAbout(painter, QPointF(image.width() / 2.0, image.height() / 2.0), canvasRotation);

    if (behind)
        behind(painter, g, body);

    const QPainterPath all = g.united();
    if (look.shadow) {
        painter.save();
        painter.translate(look.shadowOffset);
        // The shadow colour serves as both fill and outline. The balloon is painted over it next,
        // so only the shifted rim stays in view.
        inked(painter, all, *look.shadow, look.width, *look.shadow);
        painter.restore();
    }

    if (look.outlineOnly) {
        // With a clear inside no fill would hide the outlines where body and tail overlap, so the
        // line has to follow the real union.
        const QPainterPath u = trueUnion(g);
        painter.setPen(Qt::NoPen);
        painter.setBrush(look.fill);
        painter.drawPath(u);
        strokePath(painter, u, look.outline, look.width * 2);
        if (look.innerLine) {
            painter.save();
            painter.setClipPath(u);
            // The clip keeps only the inner half of the stroke, 1.7 widths. The outline is then
            // drawn again and covers 1 width of that, which leaves a band of 0.7: for width 7, a
            // band of 4.9.
            strokePath(painter, u, *look.innerLine, look.width * 3.4);
            strokePath(painter, u, look.outline, look.width * 2);
            painter.restore();
        }
    } else {
        // Twice the visible width, because the fills painted after the outlines cover the half
        // that lies inside.
        QPen pen(look.outline, look.width * 2, look.dashed ? Qt::CustomDashLine : Qt::SolidLine, Qt::RoundCap,
                 Qt::RoundJoin);
        // Qt counts dashes in pen widths: for width 4 the pen is 8, so dashes are 12.8 and gaps
        // 11.2. Round caps lengthen every dash by 4 at both ends, which leaves 3.2 clear.
        if (look.dashed)
            pen.setDashPattern({1.6, 1.4});
        inkedPieces(painter, g.pieces, look.fill, pen);
        if (look.innerLine) {
            const QPainterPath u = trueUnion(g);
            painter.save();
            painter.setClipPath(u);
            // Clipped to the inside, where 1.2 widths of the line show over the fill's edge; the
            // outline outside the shape is untouched.
            strokePath(painter, u, *look.innerLine, look.width * 2.4);
            painter.restore();
        }
    }

    if (front)
        front(painter, g, body);

    if (lettering) {
        const QRectF box = textBox(form, offset);
        painter.save();
        // Turning about the box's centre keeps the words in the middle of the body at any angle.
        rotateAbout(painter, box.center(), lettering->rotation);
        if (lettering->outline) {
            // Letters as outlines so they can carry a halo.
            QFont font = lettering->font;
            const int flags = Qt::AlignCenter | Qt::TextWordWrap;
            // The font must be sized in pixels: one sized in points reports -1 here, and the loop
            // below would not run.
            int size = font.pixelSize();
            while (size > 12) {
                font.setPixelSize(size);
                const QRectF needed = QFontMetricsF(font).boundingRect(box, flags, lettering->text);
                if (needed.width() <= box.width() && needed.height() <= box.height())
                    break;
                // Steps of 2 from an even start such as 110 make 14 the smallest size tried.
                size -= 2;
            }
            const QStringList lines = lettering->text.split(u'\n');
            const QFontMetricsF metrics(font);
            const double lineHeight = metrics.height() * 0.95;
            QPainterPath letters;
            // Spreads the lines evenly about the box's centre: three lines of height 40 sit at
            // -40, 0 and +40, and a single line sits on the centre.
            double y = box.center().y() - lineHeight * (lines.size() - 1) / 2.0;
            for (const QString& line : lines) {
                letters.addPath(textPath(line, font, QPointF(box.center().x(), y)));
                y += lineHeight;
            }
            // The halo grows with the letters but keeps at least 3: letters of 100 pixels get 9,
            // and letters of 20 get 3 instead of 1.8.
            inked(painter, letters, lettering->color, std::max(3.0, font.pixelSize() * 0.09), *lettering->outline);
        } else {
            drawFittedText(painter, box, lettering->text, lettering->font, lettering->color, 12);
        }
        painter.restore();
    }
    painter.end();
    // The canvas was made with a generous margin, so the final picture's size depends on what was
    // painted.
    return cropToContent(image, 6);
}

// Random proportions for a shape, with the body's top-left at the origin. Passing a width skips
// one random draw, so it also changes the values that follow. Callers that need a fixed bump count
// or body overwrite those fields afterwards.
BalloonForm baseSpec(Rng& rng, B shape, T tail, double tailAngle, double width = 0)
{
    BalloonForm form;
    const double w = width > 0 ? width : rng.range(400, 500);
    // Drawn for each shape, even when a later line replaces it, so pills, boxes, scrolls, clouds
    // and bursts use one number more. At a width of 450 an oval is 248 to 315 high and a pill 144
    // to 180.
    double h = w * rng.range(0.55, 0.7);
    if (shape == B::pill)
        h = w * rng.range(0.32, 0.4);
    if (shape == B::box || shape == B::scroll)
        h = w * rng.range(0.3, 0.4);
    if (shape == B::cloud || shape == B::burst)
        h = w * rng.range(0.66, 0.8);
    form.body = QRectF(0, 0, w, h);
    form.shape = shape;
    form.tail = tail;
    form.tailAngle = tailAngle + rng.range(-10, 10);
    form.tailLength = rng.range(60, 110);
    form.tailWidth = rng.range(40, 60);
    // The size starts at 0.2, so a curved tail has a bend that can be seen, and the sign chooses
    // its side.
    form.tailBend = rng.sign() * rng.range(0.2, 0.6);
    // Each branch takes one number, so the choice of shape here does not shift the draws that
    // follow.
    form.bumps = shape == B::burst ? rng.integer(14, 22) : shape == B::wavy ? rng.integer(9, 14) : rng.integer(9, 13);
    form.roughness = shape == B::burst ? rng.range(0.18, 0.3) : rng.range(0.25, 0.45);
    return form;
}

// Tail directions in screen degrees. The first five point downwards and the last three upwards, so
// sets that start at index 0 show the usual hanging tails first.
const double eightWays[8] = {118, 62, 90, 150, 30, 240, 300, 200};

// Three lines through the centre, at 15, 75 and 135 degrees, make six arms. With a radius of 20
// the twigs leave an arm 11 from the centre and end 16 out and 6 to the side.
void snowflake(QPainter& painter, QPointF c, double r, const QColor& color)
{
    for (int i = 0; i < 3; ++i) {
        const double a = qDegreesToRadians(60.0 * i + 15);
        const QPointF d(std::cos(a) * r, std::sin(a) * r);
        QPainterPath arm;
        arm.moveTo(c - d);
        arm.lineTo(c + d);
        for (double s : {-0.55, 0.55}) {
            const QPointF p = c + d * s;
            const QPointF n(-d.y() * 0.3, d.x() * 0.3);
            // The sign turns the twigs on both halves of the line outwards; without it those on
            // one half would point at the centre.
            arm.moveTo(p + d * 0.25 * (s > 0 ? 1 : -1) + n);
            arm.lineTo(p);
            arm.lineTo(p + d * 0.25 * (s > 0 ? 1 : -1) - n);
        }
        strokePath(painter, arm, color, r * 0.16);
    }
}

// Drawn around the origin after moving and turning the painter, so the shape needs no angles of
// its own; save and restore keep that from later drawing.
void holly(QPainter& painter, QPointF c, double size, double rotation)
{
    painter.save();
    painter.translate(c);
    painter.rotate(rotation);
    for (double side : {-1.0, 1.0}) {
        QPainterPath leaf;
        leaf.moveTo(0, 0);
        // Only x takes the side's sign, so the second leaf mirrors the first.
        const double L = size * side;
        leaf.cubicTo(L * 0.2, -size * 0.35, L * 0.45, -size * 0.2, L * 0.5, -size * 0.32);
        leaf.cubicTo(L * 0.62, -size * 0.18, L * 0.8, -size * 0.28, L, -size * 0.1);
        leaf.cubicTo(L * 0.85, size * 0.08, L * 0.7, size * 0.02, L * 0.62, size * 0.16);
        leaf.cubicTo(L * 0.45, size * 0.05, L * 0.3, size * 0.18, 0, 0);
        inked(painter, leaf, QColor(30, 132, 73), size * 0.05);
        QPainterPath vein;
        vein.moveTo(0, 0);
        vein.lineTo(L * 0.85, -size * 0.08);
        strokePath(painter, vein, QColor(18, 90, 48), size * 0.035);
    }
    for (int i = 0; i < 3; ++i) {
        QPainterPath berry;
        // The middle berry sits higher. At size 90 the berries have radius 9.9 and are about 18
        // apart, so they overlap a little, and being painted last they cover the point where the
        // leaves meet.
        berry.addEllipse(QPointF((i - 1) * size * 0.16, -size * 0.05 + (i == 1 ? -size * 0.12 : 0)), size * 0.11,
                         size * 0.11);
        inked(painter, berry, QColor(214, 38, 49), size * 0.035);
        painter.setBrush(QColor(255, 255, 255, 200));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF((i - 1) * size * 0.16 - size * 0.035, -size * 0.09 + (i == 1 ? -size * 0.12 : 0)),
                            size * 0.03, size * 0.03);
    }
    painter.restore();
}

}

// Classic black-and-white comic balloons with hand lettering.
QImage classicBalloon(int number, Rng& rng)
{
    static const LetteredRow rows[19] = {
        {B::oval, T::pointed, 118, "HEY! OVER HERE!"},
        {B::oval, T::curved, 62, "WAIT FOR ME!"},
        {B::cloud, T::bubbles, 120, "I HAVE A PLAN..."},
        {B::burst, T::pointed, 100, "LOOK OUT!"},
        {B::box, T::none, 0, "MEANWHILE..."},
        {B::oval, T::curved, 150, "WHAT WAS THAT?"},
        {B::rounded, T::pointed, 70, "LET'S GO!"},
        {B::oval, T::pointed, 300, "OH NO..."},
        {B::burst, T::pointed, 60, "NOT AGAIN!"},
        {B::twin, T::pointed, 110, "HOLD ON!"},
        {B::cloud, T::bubbles, 60, "HMM..."},
        {B::oval, T::twin, 90, "HELLO, EVERYONE!"},
        {B::box, T::none, 0, "LATER THAT DAY..."},
        {B::rounded, T::zigzag, 120, "THIS IS BASE. COME IN!"},
        {B::oval, T::curved, 40, "FOLLOW ME!"},
        {B::burst, T::pointed, 130, "WE DID IT!"},
        {B::oval, T::curved, 100, "psst... over here"},
        {B::oval, T::pointed, 240, "WHO'S THERE?"},
        {B::scroll, T::none, 0, "ONCE UPON A TIME..."},
    };
    // Numbers start at 1; 0 would give index -1. Number 20 returns to the first row, but with
    // other random proportions.
    const LetteredRow& row = rows[(number - 1) % 19];
    BalloonForm form = baseSpec(rng, row.shape, row.tail, row.angle);
    Look look;
    look.width = rng.range(3.5, 5);
    look.wobble = 1.4;
    // The dashed whisper is recognised by its words, so rewording that row would give it a solid
    // outline.
    look.dashed = QString(row.text).startsWith("psst");
    if (row.shape == B::box || row.shape == B::scroll)
        look.fill = QColor(255, 226, 122);
    Lettering text;
    text.text = row.text;
    text.font = Fonts::pick({"ComicNeue-Regular.ttf", "PatrickHand-Regular.ttf", "Acme-Regular.ttf"}, 48);
    text.font.setBold(true);
    return drawBalloon(form, look, rng, text);
}

// Balloons drawn as bold coloured outlines with a clear inside.
QImage outlineBalloon(int number, Rng& rng)
{
    static const LetteredRow rows[11] = {
        {B::oval, T::pointed, 118, "HI!", 215},          {B::burst, T::pointed, 70, "NO WAY!", 355},
        {B::rounded, T::curved, 120, "REALLY?", 280},     {B::cloud, T::bubbles, 60, "hmm...", 190},
        {B::pill, T::curved, 100, "OKAY!", 150},          {B::squircle, T::pointed, 60, "WOW!", 30},
        {B::wavy, T::curved, 140, "HELP!", 0},            {B::octagon, T::pointed, 110, "SO COOL", 260},
        {B::twin, T::pointed, 80, "GOT IT!", 170},        {B::oval, T::twin, 90, "BYE!", 320},
        {B::drip, T::pointed, 120, "YUM!", 95},
    };
    const LetteredRow& row = rows[(number - 1) % 11];
    BalloonForm form = baseSpec(rng, row.shape, row.tail, row.angle);
    Look look;
    look.outlineOnly = true;
    // Nothing is painted inside, so the balloon stays see-through apart from its white inner line
    // and its letters.
    look.fill = Qt::NoBrush;
    look.outline = hsv(row.hue, 0.85, 0.78);
    // The inner line adds a white band of 0.7 of this width, 4.2 to 5.6, inside the coloured
    // outline.
    look.width = rng.range(6, 8);
    look.innerLine = QColor(255, 255, 255);
    Lettering text;
    text.text = row.text;
    text.font = Fonts::pick({"Bangers-Regular.ttf", "LilitaOne-Regular.ttf", "Boogaloo-Regular.ttf"}, 110);
    text.color = look.outline;
    text.outline = QColor(255, 255, 255);
    text.rotation = rng.range(-6, 6);
    return drawBalloon(form, look, rng, text);
}

// Festive balloons: snow caps, holly, candy-cane outlines, gifts and snowflakes.
QImage holidayBalloon(int number, Rng& rng)
{
    // A row of its own instead of LetteredRow, since the sets differ by decoration and not by hue.
    // The line breaks in the texts mark where the words should split.
    struct Row {
        B shape;
        T tail;
        double angle;
        const char* text;
        int decoration; // 0 snow cap, 1 holly, 2 candy cane, 3 snowflakes, 4 bow, 5 lights
    };
    static const Row rows[12] = {
        {B::rounded, T::pointed, 118, "HAPPY\nHOLIDAYS!", 0}, {B::oval, T::curved, 62, "HO HO HO!", 1},
        {B::cloud, T::bubbles, 120, "LET IT SNOW...", 3},     {B::pill, T::pointed, 100, "MERRY & BRIGHT!", 2},
        {B::oval, T::pointed, 60, "IS THAT\nFOR ME?", 4},     {B::rounded, T::curved, 150, "SEASON'S\nGREETINGS", 5},
        {B::burst, T::pointed, 80, "JOY!", 3},                {B::squircle, T::pointed, 120, "WARM\nWISHES", 1},
        {B::oval, T::curved, 40, "HAPPY\nNEW YEAR!", 5},      {B::drip, T::pointed, 110, "SNOW DAY!", 0},
        {B::rounded, T::pointed, 70, "CHEERS!", 4},           {B::oval, T::twin, 90, "PEACE & LOVE", 2},
    };
    const Row& row = rows[(number - 1) % 12];
    BalloonForm form = baseSpec(rng, row.shape, row.tail, row.angle);
    const QColor red(200, 32, 46), green(22, 122, 66), gold(232, 178, 46);
    Look look;
    look.width = 5;
    // Later lines override this, and their order counts: candy canes become red, then drips become
    // blue. The table has an even number of rows, so a row keeps its colour when the numbers wrap
    // around.
    look.outline = (number % 2) ? red : green;
    look.fill = QColor(255, 252, 243);
    if (row.decoration == 2)
        look.outline = red;
    if (row.shape == B::drip) {
        look.fill = QColor(232, 246, 255);
        look.outline = QColor(40, 96, 160);
    }

    // Captures colours and the generator by reference, which holds because drawBalloon calls it
    // before this function returns. Its random numbers are therefore taken during painting, after
    // those for the shape.
    const Decoration front = [&, row](QPainter& p, const BalloonGeometry& g, const QRectF& body) {
        switch (row.decoration) {
        case 0: { // snow cap on the top edge
            QPainterPath cap;
            const double top = body.top();
            cap.moveTo(body.left() + body.width() * 0.08, top + body.height() * 0.12);
            const int lumps = 7;
            // The upper edge runs left to right in humps, from 8% to 92% of the width; the next
            // loop returns along the lower edge.
            for (int i = 0; i <= lumps; ++i) {
                const double x = body.left() + body.width() * (0.08 + 0.84 * i / lumps);
                cap.quadTo(x - body.width() * 0.06, top - body.height() * rng.range(0.06, 0.12), x, top);
            }
            cap.lineTo(body.right() - body.width() * 0.08, top + body.height() * 0.1);
            for (int i = lumps; i >= 0; --i) {
                const double x = body.left() + body.width() * (0.08 + 0.84 * i / lumps);
                // Odd steps hang lower than even ones: on a body 300 high the control points lie
                // 54 to 84 below the top, against 39, which makes the snow's edge uneven.
                const double drop = (i % 2) ? body.height() * rng.range(0.1, 0.2) : body.height() * 0.05;
                cap.quadTo(x + body.width() * 0.05, top + body.height() * 0.08 + drop, x, top + body.height() * 0.06);
            }
            cap.closeSubpath();
            inked(p, cap, QColor(255, 255, 255), 3.5, QColor(120, 160, 200));
            break;
        }
        case 1:
            holly(p, QPointF(body.left() + body.width() * 0.14, body.top() + body.height() * 0.1), body.width() * 0.2,
                  rng.range(-20, 10));
            break;
        case 2: { // candy-cane stripes over the outline
            QPen pen(QColor(255, 255, 255), 7, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
            // In pen widths, so dashes and gaps are both 11.2 long. Flat caps matter here: round
            // ones would run into the gaps and shrink the coloured stripes.
            pen.setDashPattern({1.6, 1.6});
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawPath(trueUnion(g));
            break;
        }
        case 3: // snowflakes around
            for (int i = 0; i < 6; ++i) {
                const double a = rng.range(0, 2 * M_PI);
                // The half axes are 0.58 and 0.62 of the body instead of 0.5, so the flakes'
                // centres lie just outside an oval's edge. Angles are random, and flakes may
                // overlap.
                const QPointF c = body.center() + QPointF(std::cos(a) * body.width() * 0.58, std::sin(a) * body.height() * 0.62);
                snowflake(p, c, rng.range(10, 20), QColor(90, 150, 210));
            }
            break;
        case 4: { // a gift bow on the top
            const QPointF c(body.center().x() + body.width() * 0.25, body.top() + 4);
            for (double side : {-1.0, 1.0}) {
                QPainterPath loop;
                loop.moveTo(c);
                // A curve that starts and ends at the same point makes one loop of the bow. The
                // knot is painted after both loops and hides where they meet.
                loop.cubicTo(c + QPointF(side * 60, -50), c + QPointF(side * 70, 20), c);
                inked(p, loop, red, 3.5);
                QPainterPath ribbon;
                ribbon.moveTo(c);
                ribbon.lineTo(c + QPointF(side * 30, 45));
                ribbon.lineTo(c + QPointF(side * 18, 50));
                ribbon.closeSubpath();
                inked(p, ribbon, red, 3.5);
            }
            QPainterPath knot;
            knot.addEllipse(c, 11, 9);
            inked(p, knot, QColor(160, 20, 34), 3);
            break;
        }
        case 5: { // a string of lights along the top
            QPainterPath wire;
            const double y = body.top() - 6;
            wire.moveTo(body.left() - 10, y + 10);
            wire.cubicTo(body.left() + body.width() * 0.3, y + 40, body.left() + body.width() * 0.7, y - 20,
                         body.right() + 10, y + 12);
            strokePath(p, wire, QColor(40, 60, 40), 3);
            const QColor bulbs[] = {red, gold, QColor(40, 150, 220), green};
            for (int i = 1; i < 8; ++i) {
                // Seven bulbs between the wire's ends, which stay bare. Each is centred 12 below
                // the wire and is 12 high from its centre, so its top touches the wire.
                const QPointF at = wire.pointAtPercent(i / 8.0);
                QPainterPath bulb;
                bulb.addEllipse(at + QPointF(0, 12), 8, 12);
                inked(p, bulb, bulbs[i % 4], 2.5);
            }
            break;
        }
        }
        // A small gold star in a corner on most of them.
        if (row.decoration != 1)
            inked(p, starPath(QPointF(body.right() - body.width() * 0.06, body.top() + body.height() * 0.12), 20, 9, 5,
                              rng.range(-15, 15)),
                  gold, 3);
    };

    Lettering text;
    text.text = row.text;
    text.font = Fonts::pick({"Bangers-Regular.ttf", "Ranchers-Regular.ttf", "LilitaOne-Regular.ttf"}, 64);
    // Follows the outline's red or green, except on the drip balloon, whose outline is blue while
    // its words stay green.
    text.color = (row.decoration == 2 || number % 2) ? red : green;
    return drawBalloon(form, look, rng, text, {}, front);
}

// Action balloons: jagged shouts, speed lines, hard shadows and a tilt.
QImage dynamicBalloon(int number, Rng& rng)
{
    static const LetteredRow rows[14] = {
        {B::burst, T::pointed, 118, "LOOK OUT!", 52},   {B::burst, T::pointed, 62, "GO GO GO!", 0},
        {B::oval, T::zigzag, 100, "INCOMING!", 195},    {B::burst, T::pointed, 150, "NOOO!", 30},
        {B::rounded, T::pointed, 60, "FASTER!", 52},    {B::burst, T::twin, 90, "CHARGE!", 355},
        {B::wavy, T::pointed, 120, "WHOA!", 180},       {B::octagon, T::pointed, 70, "STOP!", 0},
        {B::burst, T::pointed, 240, "NOW!", 45},        {B::oval, T::curved, 130, "GOTCHA!", 285},
        {B::burst, T::zigzag, 50, "TAKE THAT!", 20},    {B::pill, T::pointed, 110, "HURRY!", 140},
        {B::burst, T::pointed, 300, "RUN!", 60},        {B::squircle, T::curved, 80, "HANG ON!", 210},
    };
    const LetteredRow& row = rows[(number - 1) % 14];
    BalloonForm form = baseSpec(rng, row.shape, row.tail, row.angle);
    // Replaces the milder values from baseSpec: 10 to 18 spikes instead of 14 to 22, and deeper
    // ones. The first values were still drawn, so the generator has moved on by both.
    if (row.shape == B::burst) {
        form.roughness = rng.range(0.22, 0.34);
        form.bumps = rng.integer(10, 18);
    }
    Look look;
    look.width = 5.5;
    look.fill = hsv(row.hue, 0.75, 1.0);
    look.shadow = ink();
    look.shadowOffset = QPointF(rng.range(10, 16), rng.range(10, 16));

    const double hue = row.hue;
    // Runs before the shadow and the body are painted, so these cover whatever part of a line
    // falls under them.
    const Decoration behind = [&rng, hue](QPainter& p, const BalloonGeometry&, const QRectF& body) {
        // Speed lines burst out behind the balloon.
        const QPointF c = body.center();
        const int lines = rng.integer(26, 40);
        for (int i = 0; i < lines; ++i) {
            const double a = 2 * M_PI * i / lines + rng.range(-0.05, 0.05);
            // Taken from the longer side, so the lines start clear of the body: on one of 450 x
            // 300, `r0` is 234 to 270, well over the half height of 150.
            const double r0 = std::max(body.width(), body.height()) * rng.range(0.52, 0.6);
            const double r1 = r0 + rng.range(30, 90);
            QPainterPath spike;
            const QPointF d(std::cos(a), std::sin(a));
            const QPointF n(-d.y(), d.x());
            // The sideways factor stretches the ring to suit a wide body: 450 x 300 gives 1.2, so
            // lines start 281 to 324 from the centre, beyond the half width of 225. The base is 8
            // wide and narrows to a point.
            spike.moveTo(c + QPointF(d.x() * r0 * body.width() / body.height() * 0.8, d.y() * r0) + n * 4);
            spike.lineTo(c + QPointF(d.x() * r1 * body.width() / body.height() * 0.8, d.y() * r1));
            spike.lineTo(c + QPointF(d.x() * r0 * body.width() / body.height() * 0.8, d.y() * r0) - n * 4);
            spike.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(i % 3 == 0 ? hsv(hue + 180, 0.7, 0.9) : ink());
            p.drawPath(spike);
        }
    };

    Lettering text;
    text.text = row.text;
    text.font = Fonts::pick({"Bangers-Regular.ttf", "Knewave-Regular.ttf", "BowlbyOneSC-Regular.ttf"}, 110);
    text.font.setItalic(true);
    text.color = ink();
    text.outline = QColor(255, 255, 255);
    text.rotation = rng.range(-8, 8);
    // The tilt turns the whole picture and adds to the letters' own rotation, so the words can
    // lean up to 15 degrees. It is drawn before drawBalloon takes any number.
    return drawBalloon(form, look, rng, text, behind, {}, rng.range(-7, 7));
}

// Balloons whose shape and colour carry a feeling.
QImage expressiveBalloon(int number, Rng& rng)
{
    Lettering text;
    text.font = Fonts::pick({"PatrickHand-Regular.ttf", "Kalam-Regular.ttf", "ComicNeue-Regular.ttf"}, 64);
    // Applies only while this font is kept; the cases that pick another font do not set it bold
    // again.
    text.font.setBold(true);
    Look look;
    look.width = 5;
    Decoration front;
    BalloonForm form;
    // Every case sets up form, look, words and perhaps a decoration, and the drawing follows after
    // the switch. Fields that baseSpec chose at random are overwritten where a feeling needs a
    // fixed value.
    switch ((number - 1) % 11) {
    case 0: // scared: trembling outline
        form = baseSpec(rng, B::wavy, T::curved, 120);
        // About twice as many waves as baseSpec gives, so the edge reads as a tremble and not as a
        // slow swell.
        form.bumps = 26;
        form.roughness = 0.35;
        look.fill = QColor(226, 240, 255);
        text.text = "W-W-WHAT?!";
        front = [](QPainter& p, const BalloonGeometry&, const QRectF& body) {
            for (int i = 0; i < 3; ++i) {
                QPainterPath shiver;
                const double x = body.right() + 14 + i * 12;
                shiver.moveTo(x, body.top() + body.height() * 0.25);
                // Zigzags 7 to either side on the way down from 25% to 73% of the body's height.
                for (int k = 1; k <= 6; ++k)
                    shiver.lineTo(x + ((k % 2) ? 7 : -7), body.top() + body.height() * (0.25 + k * 0.08));
                strokePath(p, shiver, ink(), 3);
            }
        };
        break;
    case 1: // freezing: icicles hang from the balloon
        form = baseSpec(rng, B::drip, T::pointed, 110);
        look.fill = QColor(214, 242, 255);
        look.outline = QColor(32, 92, 150);
        text.text = "SO... COLD...";
        text.color = QColor(32, 92, 150);
        break;
    case 2: { // love: a heart-shaped balloon
        form = baseSpec(rng, B::oval, T::none, 90);
        // A fixed body, since the hearts below are spaced for a width of 460: they sit at 30, 160,
        // 290 and 420, and every second one is 20 higher.
        form.body = QRectF(0, 0, 460, 420);
        look.fill = QColor(255, 205, 222);
        look.outline = QColor(196, 30, 92);
        text.text = "I LOVE IT!";
        text.color = QColor(196, 30, 92);
        front = [](QPainter& p, const BalloonGeometry&, const QRectF& body) {
            for (int i = 0; i < 4; ++i)
                inked(p, heartPath(QPointF(body.left() + 30 + i * 130, body.top() - 26 - (i % 2) * 20), 34 + (i % 3) * 8),
                      QColor(240, 70, 120), 3, QColor(150, 20, 70));
        };
        break;
    }
    case 3: // gloomy: a dark thought cloud
        form = baseSpec(rng, B::cloud, T::bubbles, 120);
        look.fill = QColor(70, 74, 92);
        look.outline = ink();
        text.text = "sigh...";
        text.color = QColor(230, 232, 240);
        front = [](QPainter& p, const BalloonGeometry&, const QRectF& body) {
            for (int i = 0; i < 5; ++i) {
                QPainterPath line;
                const double x = body.left() + body.width() * (0.2 + 0.15 * i);
                line.moveTo(x, body.bottom() + 8);
                // The control points swing 8 to the left and then to the right, so each line waves
                // gently as it falls from 8 to 70 below the body.
                line.cubicTo(x - 8, body.bottom() + 30, x + 8, body.bottom() + 45, x, body.bottom() + 70);
                strokePath(p, line, QColor(80, 84, 110), 3);
            }
        };
        break;
    case 4: // angry: red burst
        form = baseSpec(rng, B::burst, T::pointed, 70);
        form.bumps = 12;
        form.roughness = 0.3;
        look.fill = QColor(232, 52, 40);
        look.shadow = QColor(120, 12, 12);
        text.text = "GRRR!";
        text.color = QColor(255, 240, 200);
        text.font = Fonts::pick({"Bangers-Regular.ttf", "Knewave-Regular.ttf"}, 120);
        text.outline = ink();
        break;
    case 5: // delighted: a flower-edged balloon
        form = baseSpec(rng, B::cloud, T::pointed, 100);
        form.bumps = 18;
        look.fill = QColor(255, 240, 150);
        look.outline = QColor(210, 110, 20);
        text.text = "SO CUTE!";
        text.color = QColor(200, 70, 30);
        front = [&rng](QPainter& p, const BalloonGeometry&, const QRectF& body) {
            for (int i = 0; i < 5; ++i)
                inked(p, sparklePath(QPointF(body.left() + rng.range(0, body.width()), body.top() - rng.range(10, 40)),
                                     rng.range(26, 44)),
                      QColor(255, 200, 40), 2.5, QColor(210, 110, 20));
        };
        break;
    case 6: // speechless: a tiny balloon with dots
        // A width of 240 replaces the usual 400 to 500, while the dots start from larger letters
        // than the set's 64.
        form = baseSpec(rng, B::oval, T::pointed, 120, 240);
        look.width = 4;
        text.text = ". . .";
        text.font.setPixelSize(80);
        break;
    case 7: // disgusted: slimy green drips
        form = baseSpec(rng, B::drip, T::curved, 60);
        look.fill = QColor(186, 230, 120);
        look.outline = QColor(60, 110, 30);
        text.text = "ugh... gross";
        text.color = QColor(50, 90, 20);
        break;
    case 8: // amazed: sparkles around an oval
        form = baseSpec(rng, B::oval, T::curved, 130);
        look.fill = QColor(255, 255, 255);
        look.innerLine = QColor(255, 214, 90);
        text.text = "WOW!!";
        text.font = Fonts::pick({"Bangers-Regular.ttf", "LilitaOne-Regular.ttf"}, 120);
        text.color = QColor(235, 120, 20);
        front = [&rng](QPainter& p, const BalloonGeometry&, const QRectF& body) {
            for (int i = 0; i < 7; ++i) {
                // Random places on an ellipse a little wider than the body, so the sparkles circle
                // it without even spacing.
                const double a = rng.range(0, 2 * M_PI);
                inked(p,
                      sparklePath(body.center() + QPointF(std::cos(a) * body.width() * 0.6, std::sin(a) * body.height() * 0.66),
                                  rng.range(24, 48)),
                      QColor(255, 214, 60), 2.5);
            }
        };
        break;
    case 9: // secretive: a dashed whisper
        form = baseSpec(rng, B::oval, T::curved, 60);
        look.dashed = true;
        look.outline = QColor(110, 70, 170);
        look.fill = QColor(244, 236, 255);
        text.text = "psst!\na secret...";
        text.color = QColor(110, 70, 170);
        break;
    default: // nervous: sweat drops fly off
        form = baseSpec(rng, B::wavy, T::pointed, 120);
        form.bumps = 16;
        form.roughness = 0.2;
        look.fill = QColor(236, 250, 244);
        text.text = "uh-oh...";
        front = [&rng](QPainter& p, const BalloonGeometry&, const QRectF& body) {
            // Drops go outwards and down, each 16 further right and 34 lower, while their sizes
            // shrink from 44 to 36 and 28.
            for (int i = 0; i < 3; ++i)
                inked(p, dropPath(QPointF(body.right() + 10 + i * 16, body.top() + 20 + i * 34), 44 - i * 8, 40 + i * 10),
                      QColor(120, 200, 250), 3);
        };
        break;
    }
    // Must name the same case as the heart in the switch above. This path does not use
    // drawBalloon, so only fill, width and outline of the look count here.
    if ((number - 1) % 11 == 2) {
        // The heart balloon: its body is a heart, drawn with a tail of its own.
        BalloonGeometry g;
        const QRectF body = form.body;
        QPainterPath heart = heartPath(body.center(), body.width() * 0.92);
        // With the shift below, a 460 x 420 body gets 100 at the left, right and bottom and 140 at
        // the top, where the small hearts float.
        QImage image = transparentCanvas(int(body.width() + 200), int(body.height() + 240));
        QPainter p(&image);
        prepare(p);
        p.translate(100, 140);
        QPainterPath tail;
        tail.moveTo(body.center() + QPointF(-40, body.height() * 0.3));
        tail.quadTo(body.center() + QPointF(-90, body.height() * 0.55), body.center() + QPointF(-150, body.height() * 0.62));
        tail.quadTo(body.center() + QPointF(-40, body.height() * 0.5), body.center() + QPointF(20, body.height() * 0.3));
        tail.closeSubpath();
        // Heart and tail are inked together, so no line crosses the place where the tail joins.
        inkedPieces(p, {heart, tail}, look.fill, look.width, look.outline);
        // Passes an empty geometry, which works because this case's decoration looks only at the
        // body.
        front(p, g, body);
        // A box in the upper, wider part of the heart, from 18% to 58% of its height; lower down
        // the sides close in on the point.
        const QRectF box(body.center().x() - body.width() * 0.32, body.top() + body.height() * 0.18, body.width() * 0.64,
                         body.height() * 0.4);
        drawFittedText(p, box, text.text, text.font, text.color, 12);
        p.end();
        return cropToContent(image, 6);
    }
    return drawBalloon(form, look, rng, text, {}, front);
}

// Empty balloons: every shape with its tail in every direction, in plain black and white.
QImage noTextBalloonA(int number, Rng& rng)
{
    static const B shapes[11] = {B::oval,     B::rounded, B::cloud, B::burst, B::wavy, B::squircle,
                                 B::octagon,  B::pill,    B::box,   B::twin,  B::scroll};
    // Splits the number into a shape and a pass through all shapes: number 70 gives i = 69, so
    // shape 3, the burst, on pass 6, which has the twin tail.
    const int i = number - 1;
    const B shape = shapes[i % 11];
    const int pass = i / 11; // 0...11
    T tail = T::pointed;
    // Clouds are settled first and so skip the special tails of later passes; every third pass
    // gives them a speech tail.
    if (shape == B::cloud)
        tail = pass % 3 == 2 ? T::pointed : T::bubbles;
    else if (pass % 4 == 1)
        tail = T::curved;
    else if (pass == 6)
        tail = T::twin;
    else if (pass == 10)
        tail = T::zigzag;
    // Comes after the choices above and overrides them, so on passes 0, 3, 6 and 9 a scroll is a
    // plain caption.
    if (shape == B::scroll && pass % 3 == 0)
        tail = T::none;
    // Passes 8 to 11 use the first four directions again, turned by 22.5 degrees so that they
    // differ: pass 9 aims at 84.5 instead of 62.
    BalloonForm form = baseSpec(rng, shape, tail, eightWays[pass % 8] + (pass / 8) * 22.5);
    Look look;
    // The last four passes vary the line instead of the direction: 3, 4.5, 6 and 7.5 wide, with
    // the second one dashed and the last one uneven.
    look.width = pass < 8 ? 4.5 : 3 + (pass - 8) * 1.5;
    look.dashed = pass == 9;
    look.wobble = pass == 11 ? 2.2 : 0;
    return drawBalloon(form, look, rng);
}

// Empty balloons in soft colours with a drop shadow.
QImage noTextBalloonB(int number, Rng& rng)
{
    static const B shapes[19] = {B::oval,  B::rounded, B::cloud,    B::burst, B::pill,  B::squircle, B::wavy,
                                 B::twin,  B::octagon, B::oval,     B::drip,  B::rounded, B::cloud,  B::box,
                                 B::burst, B::scroll,  B::squircle, B::pill,  B::oval};
    const int i = number - 1;
    const B shape = shapes[i % 19];
    const T tail = shape == B::cloud ? T::bubbles : (i % 3 == 1 ? T::curved : T::pointed);
    // The cycles of 19 shapes, 8 directions and 3 tail steps share no factor, so a combination
    // returns only after 456 numbers.
    BalloonForm form = baseSpec(rng, shape, tail, eightWays[i % 8]);
    Look look;
    // Steps of 47 degrees put neighbouring numbers far apart in colour, as 10, 57 and 104. 47 and
    // 360 share no factor, so a hue returns only after 360 numbers.
    const double hue = std::fmod(i * 47.0 + 10, 360.0);
    look.fill = hsv(hue, 0.28, 1.0);
    look.outline = hsv(hue, 0.7, 0.35);
    look.width = 5;
    look.shadow = hsv(hue, 0.45, 0.75);
    look.shadowOffset = QPointF(12, 12);
    return drawBalloon(form, look, rng);
}

// Empty balloons for conversations and special voices: pairs, trios, captions, sketchy and
// shaded ones.
QImage noTextBalloonC(int number, Rng& rng)
{
    const int i = number - 1;
    const int kind = i % 11;
    // Indexes tables of four shapes below, so numbers must stay within 1 to 44.
    const int variant = i / 11; // 0...3
    // Steps of three visit all eight directions in eight numbers and keep neighbours apart: 118,
    // 150, 300, 62 and so on.
    const double way = eightWays[(i * 3) % 8];
    Look look;
    look.width = 4.5;
    switch (kind) {
    case 0:
    case 1:
    case 2: {
        // Two or three balloons in one conversation, joined by short necks.
        const int count = kind == 2 ? 3 : 2;
        QList<BalloonGeometry> parts;
        QList<QRectF> bodies;
        double x = 0, y = 0;
        for (int k = 0; k < count; ++k) {
            static const B shapes[] = {B::oval, B::rounded, B::cloud, B::squircle};
            // Only the last balloon gets a tail, so the group reads as one speaker. Adding `k`
            // gives neighbours different shapes.
            BalloonForm form = baseSpec(rng, shapes[(variant + k + kind) % 4], k + 1 == count ? T::pointed : T::none,
                                        way, rng.range(280, 360));
            if (form.shape == B::cloud)
                form.tail = k + 1 == count ? T::bubbles : T::none;
            form.body.translate(x, y);
            parts.append(balloonGeometry(form, rng));
            bodies.append(form.body);
            // The next body starts 55% to 75% of this width further right, and 55% to 80% of the
            // height lower, so their frames overlap at a corner while rounded bodies may not
            // touch. The necks close that gap.
            x += form.body.width() * rng.range(0.55, 0.75);
            y += form.body.height() * rng.range(0.55, 0.8);
        }
        QImage image = transparentCanvas(int(x + 700), int(y + 700));
        QPainter p(&image);
        prepare(p);
        p.translate(200, 200);
        QList<QPainterPath> pieces;
        for (int k = 0; k + 1 < count; ++k) {
            QPainterPath neck;
            const QPointF a = bodies[k].center(), b = bodies[k + 1].center();
            // The distance is not zero, because every body is placed further right and lower than
            // the one before.
            const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
            const QPointF n(-d.y() * 22, d.x() * 22);
            neck.moveTo(a + n);
            // The neck is 44 wide at the centres of the bodies, where their fills hide its ends,
            // and narrows to 28.6 halfway.
            neck.quadTo((a + b) / 2 + n * 0.3, b + n);
            neck.lineTo(b - n);
            neck.quadTo((a + b) / 2 - n * 0.3, a - n);
            neck.closeSubpath();
            pieces.append(neck);
        }
        for (const BalloonGeometry& g : parts)
            pieces.append(g.pieces);
        const QColor fill = variant % 2 ? hsv(40 + variant * 60, 0.12, 1.0) : QColor(Qt::white);
        // Necks and balloons are inked in one call; done one by one, each would leave its outline
        // across its neighbour.
        inkedPieces(p, pieces, fill, look.width);
        p.end();
        return cropToContent(image, 6);
    }
    case 3: { // a caption box with a balloon hanging below it
        BalloonForm form = baseSpec(rng, B::oval, T::pointed, way, 380);
        // Relative to the body's top-left: the caption ends 40 above the body and moves 30 to the
        // right with each variant. Its top, 150 above, fits into drawBalloon's margin of 160.
        const QRectF captionRect(-40 + variant * 30, -150, 420, 110);
        const QColor captionFill = hsv(45 + variant * 70, 0.45, 1.0);
        return drawBalloon(form, look, rng, {}, [captionRect, captionFill](QPainter& p, const BalloonGeometry&, const QRectF& body) {
            QPainterPath caption;
            caption.addRect(captionRect.translated(body.topLeft()));
            inked(p, caption, captionFill, 4.5);
        });
    }
    case 4: // sketchy: doubled hand-drawn outlines
    {
        static const B shapes[] = {B::oval, B::cloud, B::rounded, B::burst};
        BalloonForm form = baseSpec(rng, shapes[variant], shapes[variant] == B::cloud ? T::bubbles : T::curved, way);
        look.wobble = 3;
        look.width = 2.5;
        return drawBalloon(form, look, rng, {}, {}, [&rng](QPainter& p, const BalloonGeometry& g, const QRectF&) {
            // The second line gets its own random unevenness, so it drifts away from the first one
            // and back, like a shape drawn twice by hand.
            strokePath(p, wobbly(trueUnion(g), 3, 6, rng), ink(), 2.2);
        });
    }
    case 5: { // shaded with halftone dots
        static const B shapes[] = {B::oval, B::rounded, B::squircle, B::cloud};
        BalloonForm form = baseSpec(rng, shapes[variant], shapes[variant] == B::cloud ? T::bubbles : T::pointed, way);
        return drawBalloon(form, look, rng, {}, {}, [variant](QPainter& p, const BalloonGeometry& g, const QRectF& body) {
            p.save();
            // The grid of dots is a plain rectangle larger than the body; the clip keeps it from
            // spilling outside the balloon.
            p.setClipPath(g.united());
            p.setPen(Qt::NoPen);
            p.setBrush(variant % 2 ? QColor(80, 120, 200) : QColor(60, 60, 70));
            // Goes 120 past the body so that hanging tails are shaded too. Every second row is
            // shifted by half a step, 6.
            for (double y = body.top(); y < body.bottom() + 120; y += 12)
                for (double x = body.left() - 60; x < body.right() + 60; x += 12) {
                    const double t = (y - body.top()) / body.height();
                    // Dots grow from just below the middle downwards: radius 0 at 45% of the
                    // height, 2.1 at 75% and 3.85 at the bottom edge. Further down the tail they
                    // stop at 5.5, which keeps neighbours in a row from touching.
                    const double r = std::clamp((t - 0.45) * 7.0, 0.0, 5.5);
                    if (r > 0.3)
                        p.drawEllipse(QPointF(x + (int(y / 12) % 2) * 6, y), r, r);
                }
            p.restore();
        });
    }
    case 6: { // a radio or phone voice: square corners, electric tail
        BalloonForm form = baseSpec(rng, variant % 2 ? B::box : B::octagon, T::zigzag, way);
        look.innerLine = QColor(140, 200, 255);
        return drawBalloon(form, look, rng);
    }
    case 7: { // very wide or very tall balloons
        BalloonForm form = baseSpec(rng, variant % 2 ? B::rounded : B::oval, T::curved, way);
        // Variants 0 and 1 are wide, 2 and 3 tall, while the shape alternates, so the four give
        // each pairing once. The tail's size stays as baseSpec chose it.
        form.body = variant < 2 ? QRectF(0, 0, 640, 170) : QRectF(0, 0, 230, 420);
        return drawBalloon(form, look, rng);
    }
    case 8: { // thought clouds of a fluffy kind
        BalloonForm form = baseSpec(rng, B::cloud, T::bubbles, way);
        // 14, 17, 20 and 23 scallops, above the 9 to 13 that baseSpec gives a cloud.
        form.bumps = 14 + variant * 3;
        look.fill = variant % 2 ? QColor(242, 246, 255) : QColor(Qt::white);
        return drawBalloon(form, look, rng);
    }
    case 9: { // a balloon with a thick double outline
        static const B shapes[] = {B::oval, B::rounded, B::burst, B::pill};
        BalloonForm form = baseSpec(rng, shapes[variant], T::pointed, way);
        look.width = 8;
        look.innerLine = QColor(Qt::white);
        look.outline = hsv(200 + variant * 40, 0.8, 0.45);
        return drawBalloon(form, look, rng);
    }
    default: { // a gradient-filled modern balloon
        static const B shapes[] = {B::rounded, B::oval, B::squircle, B::wavy};
        BalloonForm form = baseSpec(rng, shapes[variant], T::curved, way);
        // Runs in canvas coordinates, where 320 stands for drawBalloon's margin of 160 above and
        // below and must follow it. A body 300 high with its tail below lies at 160 to 460 of 620,
        // so it shows the middle half of the ramp.
        QLinearGradient gradient(0, 0, 0, form.body.height() + 320);
        gradient.setColorAt(0, hsv(190 + variant * 50, 0.15, 1.0));
        gradient.setColorAt(1, hsv(190 + variant * 50, 0.45, 0.95));
        look.fill = QBrush(gradient);
        look.outline = hsv(190 + variant * 50, 0.7, 0.35);
        return drawBalloon(form, look, rng);
    }
    }
}

}
