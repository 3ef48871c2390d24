// The "Modern" balloons: clean vector outlines written as SVG text. Each balloon is drawn as
// outlines first (at twice the line width) and fills second, so the fill hides the inner half
// of every outline and the seam where the tail meets the body disappears.

#include "BalloonShapes.h"
#include "Generators.h"

namespace gen {

namespace {

struct ModernShape {
    // Body and tail feed the geometry, while `dashed` only affects how the ink outline is stroked.
    BalloonBody body;
    BalloonTail tail;
    bool dashed;
};

// Twelve kinds, each drawn with four tail directions and looks (48 balloons).
const ModernShape kinds[12] = {
    {BalloonBody::oval, BalloonTail::pointed, false},    {BalloonBody::rounded, BalloonTail::pointed, false},
    {BalloonBody::cloud, BalloonTail::bubbles, false},   {BalloonBody::burst, BalloonTail::pointed, false},
    {BalloonBody::oval, BalloonTail::curved, true},      {BalloonBody::box, BalloonTail::pointed, false},
    {BalloonBody::wavy, BalloonTail::curved, false},     {BalloonBody::pill, BalloonTail::curved, false},
    {BalloonBody::squircle, BalloonTail::pointed, false}, {BalloonBody::octagon, BalloonTail::pointed, false},
    {BalloonBody::twin, BalloonTail::pointed, false},    {BalloonBody::rounded, BalloonTail::zigzag, false},
};

// Tail angles in degrees, one for each row of twelve balloons, varied by up to 8 either way.
const double directions[4] = {118, 62, 158, 300};
const char* const pastels[] = {"#FFF6D6", "#E3F1FF", "#FFE4EC", "#E6F8E8", "#EFE6FF", "#FFEBD9",
                               "#E0F7F7", "#F4F4F4", "#FFF0F7", "#EAF4D9", "#E8ECFF", "#FFF9E8"};

// The elements carry no colours of their own and inherit them from the enclosing group. That lets
// one string serve as shadow, outline and fill with identical coordinates.
QByteArray pathElements(const BalloonGeometry& g)
{
    QByteArray out;
    for (const QPainterPath& piece : g.pieces)
        out += "    <path d=\"" + svgPathData(piece) + "\"/>\n";
    return out;
}

}

// Numbers start at 1. The remainder picks the kind and the quotient the look: 30 gives index 29,
// so kind 5 in row 2. Row 1 has a heavier line, row 2 a pastel fill and row 3 a shadow.
QByteArray modernBalloonSvg(int number, Rng& rng)
{
    const int index = number - 1;
    const ModernShape& kind = kinds[index % 12];
    const int row = (index / 12) % 4;

    BalloonForm form;
    const double w = rng.range(300, 380);
    // Pill, cloud and burst bodies replace this height below. The value is drawn for them too, so
    // removing it would shift all later random values and change the pictures.
    double h = w * rng.range(0.56, 0.72);
    if (kind.body == BalloonBody::pill)
        h = w * rng.range(0.34, 0.42);
    if (kind.body == BalloonBody::cloud || kind.body == BalloonBody::burst)
        h = w * rng.range(0.66, 0.8);
    form.body = QRectF(0, 0, w, h);
    form.shape = kind.body;
    form.tail = kind.tail;
    form.tailAngle = directions[row] + rng.range(-8, 8);
    form.tailLength = rng.range(52, 86);
    form.tailWidth = rng.range(34, 50);
    form.tailBend = (row % 2 ? -1 : 1) * rng.range(0.25, 0.55);
    form.bumps = kind.body == BalloonBody::burst ? rng.integer(14, 20) : kind.body == BalloonBody::wavy ? rng.integer(9, 13)
                                                                                                        : rng.integer(9, 12);
    form.roughness = kind.body == BalloonBody::burst ? rng.range(0.18, 0.26) : rng.range(0.25, 0.4);
    BalloonGeometry g = balloonGeometry(form, rng);

    const double line = row == 1 ? 6.5 : 4.5;
    const bool shadow = row == 3;
    const QPointF shadowOffset(9, 9);
    const QRectF b = g.bounds();
    // The visible outline extends `line` beyond the shape. A line of 4.5 gives a margin of 15,
    // which leaves 10.5 clear.
    const double margin = line * 2 + 6;
    // `b` keeps the bounds from before the move. Its width and height stay valid afterwards, its
    // position does not.
    g.translate(QPointF(margin - b.left(), margin - b.top()));
    const double width = b.width() + margin * 2 + (shadow ? shadowOffset.x() : 0);
    const double height = b.height() + margin * 2 + (shadow ? shadowOffset.y() : 0);

    const QByteArray inkColor = "#1D1B22";
    const QByteArray fill = row == 2 ? QByteArray(pastels[index % 12]) : QByteArray("#FFFFFF");
    const QByteArray stroke = QByteArray::number(line * 2, 'f', 1);
    const QByteArray paths = pathElements(g);

    QByteArray svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + QByteArray::number(qRound(width)) + "\" height=\"" +
           QByteArray::number(qRound(height)) + "\" viewBox=\"0 0 " + QByteArray::number(qRound(width)) + " " +
           QByteArray::number(qRound(height)) + "\">\n";
    // SVG paints in document order, so shadow, outline and fill must be written in this sequence.
    // The shadow is stroked as wide as the outline to match its full silhouette.
    if (shadow) {
        svg += "  <g transform=\"translate(" + QByteArray::number(shadowOffset.x()) + " " +
               QByteArray::number(shadowOffset.y()) + ")\" fill=\"#C9CED8\" stroke=\"#C9CED8\" stroke-width=\"" +
               stroke + "\" stroke-linejoin=\"round\">\n" + paths + "  </g>\n";
    }
    svg += "  <g fill=\"none\" stroke=\"" + inkColor + "\" stroke-width=\"" + stroke +
           "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
    // Round caps lengthen each dash by half the stroke width at both ends. A line of 4.5 gives a
    // stroke of 9, dashes of 14.4 and gaps of 11.7, of which about 2.7 remains open.
    if (kind.dashed)
        svg += " stroke-dasharray=\"" + QByteArray::number(line * 3.2, 'f', 1) + " " +
               QByteArray::number(line * 2.6, 'f', 1) + "\"";
    svg += ">\n" + paths + "  </g>\n";
    svg += "  <g fill=\"" + fill + "\" stroke=\"none\">\n" + paths + "  </g>\n";
    svg += "</svg>\n";
    return svg;
}

}
