/*
 * Builds fonts, positions and glyph paths for caption text and block lettering from an element and
 * its frame. Both kinds fill in a CanvasTextBlock, run applyTextTraits() on its style and get
 * glyph shapes, whose thickening outline filledArea() merges into the fill. A caption with a
 * decorative capital is laid out as two parts on one baseline; lettering is shrunk to fit and then
 * sheared and tilted by letteringTransform(). The functions keep no state between calls.
 */
#include "CanvasTextContent.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "Canvas/CanvasElementView.h"
#include "Editing/ComicGraphemes.h"
#include "Editing/ComicTextLayout.h"
#include "Export/ComicTextDrawing.h"

namespace {

constexpr double minimumFontSize = 4;
constexpr double maximumFontSize = 512;
// A face without a slanted member leans its glyph outlines by this much instead.
constexpr double syntheticObliqueness = 0.2;
// A face without a bold member thickens its glyphs with an outline this share of its size.
constexpr double syntheticBoldShare = 0.035;
// Wide enough that one character never wraps, and within the text layout's fixed-point range.
constexpr double unwrappedWidth = 1e6;

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

double clampedFontSize(double size)
{
    if (!(size >= minimumFontSize)) // also catches NaN
        return minimumFontSize;
    return std::min(size, maximumFontSize);
}

bool hasSlantedFace(const QFont& font)
{
    // QFontInfo names the family in use after font matching, which can differ from the one asked
    // for, so the styles are looked up under that name.
    const QString family = QFontInfo(font).family();
    const QStringList styles = QFontDatabase::styles(family);
    return std::any_of(styles.cbegin(), styles.cend(),
                       [&family](const QString& style) { return QFontDatabase::italic(family, style); });
}

// The glyph fill together with the thickening outline of a synthetic bold, which is drawn in
// the same colour: one area, so that a translucent colour does not darken where they overlap.
QPainterPath filledArea(ComicTextDrawing::Shapes shapes)
{
    if (!shapes.outline.isEmpty())
        shapes.fill = shapes.fill.united(shapes.outline);
    return shapes.fill;
}

}

namespace CanvasTextContent {

// Reads the style's font and fill, so callers set both first: a synthetic bold outline takes its
// colour from the fill. Italic is settled before bold, so that bold looks for its member starting
// from the slanted font.
void applyTextTraits(ComicTextStyle& style, bool bold, bool italic, bool strikethrough)
{
    if (italic) {
        if (hasSlantedFace(style.font)) {
            QFont slanted = style.font;
            // Asking for italic may change the face that is matched, so the weight passed on is
            // read from the font as it was before.
            slanted.setItalic(true);
            style.font = ComicTextLayout::nearestWeightMember(slanted, QFont::Weight(QFontInfo(style.font).weight()));
        } else {
            style.obliqueness = syntheticObliqueness;
        }
    }
    // Tests the weight of the face in use, not the one requested, so a Black face is left alone.
    if (bold && QFontInfo(style.font).weight() < QFont::Bold) {
        const QFont heavier = ComicTextLayout::nearestWeightMember(style.font, QFont::Bold);
        // DemiBold is accepted as bold enough. With a lighter result the original font stays and
        // gets an outline instead, 0.7 wide at 20 points.
        if (QFontInfo(heavier).weight() >= QFont::DemiBold)
            style.font = ComicTextLayout::sizedFont(heavier, style.font.pointSizeF());
        else
            style.outline = ComicTextOutline{style.fill, style.font.pointSizeF() * syntheticBoldShare};
    }
    style.strikethrough = strikethrough;
}

// ---- Captions ----

QRectF captionTextBox(const QRectF& frame)
{
    return frame.adjusted(captionSideInset, 0, -captionSideInset, 0);
}

QFont captionFont(const ComicElement& element, const FontRegistry& registry)
{
    return CanvasElementView::elementFont(element, captionTextSize, QFont::DemiBold, registry);
}

double decorativeCapitalSize(const ComicElement& element)
{
    // Clamped before it is scaled, so the capital itself may pass the limit: the default 17 gives
    // 28.9, and 512 gives 870.4.
    return clampedFontSize(element.fontSize.value_or(captionTextSize)) * decorativeCapitalScale;
}

QFont decorativeCapitalFont(const ComicElement& element, const FontRegistry& registry)
{
    const QFont font = ComicTextLayout::fontFor(element.fontName, decorativeCapitalSize(element), QFont::Black,
                                                registry, ComicTextLayout::MissingFace::systemFont);
    return ComicTextLayout::sizedFont(ComicTextLayout::nearestWeightMember(font, QFont::Black), font.pointSizeF());
}

bool showsDecorativeCapital(const ComicElement& element)
{
    return element.decorativeCapEnabled.value_or(false) && !element.text.isEmpty();
}

CaptionLayout captionLayout(const ComicElement& element, const QRectF& frame, const FontRegistry& registry)
{
    const QRectF box = captionTextBox(frame);
    CanvasTextBlock text;
    text.style.font = captionFont(element, registry);
    text.style.alignment = ComicTextAlignment::left;
    text.style.fill = Qt::white;
    applyTextTraits(text.style, element.isTextBold(), element.isTextItalic(), element.isTextStrikethrough());

    CaptionLayout layout;
    layout.textFont = text.style.font;
    if (!showsDecorativeCapital(element)) {
        text.text = element.text;
        const CanvasTextBlock::Lines lines = text.lines(box.size());
        const double top = box.top() + (box.height() - lines.height) / 2;
        layout.textBaseline = QPointF(box.left(), top + lines.firstAscent);
        layout.glyphs = filledArea(text.shapes(box));
        return layout;
    }

    // The capital: the first user-perceived character, without the text traits.
    const QString first = ComicGraphemes::clusters(element.text).value(0);
    CanvasTextBlock capital;
    capital.text = first;
    capital.style.font = decorativeCapitalFont(element, registry);
    capital.style.alignment = ComicTextAlignment::left;
    capital.style.fill = Qt::white;
    // The block keeps its minimumScaleFactor of 1, so this measures the capital at full size on a
    // single line.
    const CanvasTextBlock::Lines capitalLines = capital.lines(QSizeF(unwrappedWidth, unwrappedWidth));
    layout.capitalFont = capital.style.font;
    layout.capitalWidth = capitalLines.width;

    // The rest wraps in what the capital and the spacing leave of the box.
    text.text = element.text.mid(first.size());
    const double restLeft = box.left() + capitalLines.width + decorativeCapitalSpacing;
    // A capital as wide as the box leaves no room for the rest. The floor of 1 point keeps the
    // width positive, since lines() returns nothing for a width of 0 or less.
    const double restWidth = std::max(box.right() - restLeft, 1.0);
    const CanvasTextBlock::Lines restLines = text.lines(QSizeF(restWidth, box.height()));

    // Both parts sit on one baseline; the row they make is centred in the box.
    const double restAscent = text.text.isEmpty() ? 0 : restLines.firstAscent;
    // The larger ascent sets the baseline and the other part moves down to meet it: with ascents
    // of 27 and 16, the capital starts at 0 and the rest 11 lower. The row is as high as the part
    // that reaches lowest, so a rest of many lines extends it downwards.
    const double baseline = std::max(capitalLines.firstAscent, restAscent);
    const double capitalTop = baseline - capitalLines.firstAscent;
    const double restTop = baseline - restAscent;
    const double rowHeight = std::max(capitalTop + capitalLines.height, restTop + restLines.height);
    const double rowTop = box.top() + (box.height() - rowHeight) / 2;

    layout.capitalBaseline = QPointF(box.left(), rowTop + baseline);
    layout.textBaseline = QPointF(restLeft, rowTop + baseline);
    // Both parts go straight to ComicTextDrawing::shapes(), because CanvasTextBlock::shapes()
    // would centre each one in its own box and lose the shared baseline.
    layout.glyphs = filledArea(ComicTextDrawing::shapes(
        first, QRectF(box.left(), rowTop + capitalTop, unwrappedWidth, capitalLines.height), capital.style));
    if (!text.text.isEmpty())
        layout.glyphs.addPath(filledArea(ComicTextDrawing::shapes(
            text.text, QRectF(restLeft, rowTop + restTop, restWidth, restLines.height), text.style)));
    // Under the odd-even rule, places where the capital and the rest overlap could be left
    // unfilled.
    layout.glyphs.setFillRule(Qt::WindingFill);
    return layout;
}

// ---- Lettering ----

double outlineWidth(const ComicElement& element)
{
    const double width = element.strokeWidth;
    if (!(width > 0)) // also catches NaN
        return 0;
    return std::min(width, maximumOutlineWidth);
}

double depth(const ComicElement& element)
{
    const double value = element.letteringDepth.value_or(defaultDepth);
    // A negative or NaN depth becomes 0; the default of 4 is for elements that set no depth.
    if (!(value > 0))
        return 0;
    return std::min(value, maximumDepth);
}

QList<QPointF> outlineOffsets(const ComicElement& element)
{
    const double w = outlineWidth(element);
    if (w <= 0)
        return {};
    // A diagonal copy moves by this much on both axes, which puts it about as far out as the
    // straight ones: a width of 10 gives 7.2 each way, a distance of about 10.2.
    const double d = outlineDiagonalShare * w;
    return {{-w, 0}, {w, 0}, {0, -w}, {0, w}, {-d, -d}, {d, -d}, {-d, d}, {d, d}};
}

double blockDefaultSize(const ComicElement& element)
{
    // The cap takes over at a frame height of about 124: a height of 100 gives 58, while 200 would
    // give 116 and gets 72.
    return std::min(blockFrameShare * element.frame.height(), largestDefaultSize);
}

CanvasTextBlock letteringTextBlock(const ComicElement& element, const QColor& color, const FontRegistry& registry)
{
    CanvasTextBlock block;
    block.text = element.text;
    block.minimumScaleFactor = minimumLetteringScale;
    const QFont font = CanvasElementView::elementFont(element, blockDefaultSize(element), QFont::Black, registry);
    // A family may have no Black member, so the nearest one is taken and given the size
    // elementFont() settled on.
    block.style.font = ComicTextLayout::sizedFont(ComicTextLayout::nearestWeightMember(font, QFont::Black),
                                                  font.pointSizeF());
    block.style.alignment = ComicTextAlignment::center;
    // A missing spacing and one that is NaN or infinite both end up as the default.
    block.style.lineSpacing = finiteOr(element.letteringLineSpacing.value_or(defaultLineSpacing), defaultLineSpacing);
    // Has to come before applyTextTraits(), which copies the fill into a synthetic bold outline.
    block.style.fill = color;
    // Lettering always leans, whatever its italic trait says.
    applyTextTraits(block.style, element.isTextBold(), true, element.isTextStrikethrough());
    return block;
}

QTransform letteringTransform(const ComicElement& element, const QRectF& textRect)
{
    const double shear = finiteOr(element.letteringShear.value_or(defaultShear), defaultShear);
    const double tilt = finiteOr(element.glyphTiltDegrees.value_or(0), 0);
    // Both points come from the rectangle before the shear. With a shear of 0.12 the top edge
    // stays put and a point 50 below it moves 6 to the right; the turn is then about the centre
    // the text had before leaning.
    const QPointF corner = textRect.topLeft();
    const QPointF centre = textRect.center();
    // Applied left to right: the shear about the corner, then the turn about the centre.
    return QTransform::fromTranslate(-corner.x(), -corner.y()) * QTransform(1, 0, shear, 1, 0, 0)
        * QTransform::fromTranslate(corner.x(), corner.y()) * QTransform::fromTranslate(-centre.x(), -centre.y())
        * QTransform().rotate(tilt) * QTransform::fromTranslate(centre.x(), centre.y());
}

QPainterPath letteringGlyphs(const ComicElement& element, const QRectF& frame, const FontRegistry& registry)
{
    if (element.text.isEmpty() || !(frame.width() > 0) || !(frame.height() > 0))
        return {};
    // The colour has no effect on the result, as a bare path is returned.
    const CanvasTextBlock block = letteringTextBlock(element, Qt::black, registry);
    const QPainterPath glyphs = filledArea(block.shapes(frame));
    // Measures the same block in the same frame as the glyphs, so the corner and centre used for
    // turning belong to the text as drawn, at its shrunken size.
    return letteringTransform(element, block.textRect(frame)).map(glyphs);
}

}
