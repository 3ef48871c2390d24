// The one layout of element texts: text blocks that centre and shrink, and the caption, balloon
// and lettering rules built on them. The canvas and every export draw from it.

#include "ComicTextDrawing.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <QTextLine>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "Editing/ComicGraphemes.h"
#include "Editing/ComicTextLayout.h"
#include "Export/ComicPDFRenderer.h"
#include "Export/ComicPathStore.h"
#include "Export/ComicPictureScaling.h"
#include "Export/ComicShapeGeometry.h"
#include "Model/ComicElement.h"

namespace {

constexpr double scalePrecision = 0.001;
// A face without a slanted member leans its glyph outlines by this much instead.
constexpr double syntheticObliqueness = 0.2;
// A face without a bold member thickens its glyphs with an outline this share of its size.
constexpr double syntheticBoldShare = 0.035;
// Wide enough that one character never wraps, and within the text layout's fixed-point range.
constexpr double unwrappedWidth = 1e6;
constexpr double balloonTextInset = 24;
constexpr double balloonTextBottomInset = 16;
constexpr double pictureBalloonMinimumScale = 0.5;
constexpr double defaultWarp = 0.45;
constexpr double pathFrameShare = 0.45;

// Qt's font database loads faces at whole pixel sizes only, so a 40.5-point face would be set
// at 41. Glyphs are therefore shaped at the next whole size and drawn scaled down to the
// fractional one; without hinting, outlines and advances scale exactly.
struct WholeSizedFont {
    QFont font;
    double scale = 1; // the size asked for over the whole size shaped at
};

WholeSizedFont wholeSized(const QFont& font)
{
    const double size = font.pointSizeF();
    const double whole = std::max(1.0, std::ceil(size));
    return {ComicTextLayout::sizedFont(font, whole), size / whole};
}

bool hasSlantedFace(const QFont& font)
{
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
    shapes.fill.setFillRule(Qt::WindingFill);
    return shapes.fill;
}

// ---- Blocks ----

QFont scaledFont(const QFont& font, double scale)
{
    return ComicTextLayout::sizedFont(font, font.pointSizeF() * scale);
}

ComicTextLayout::LineSettings lineSettings(const ComicTextStyle& style, double width)
{
    ComicTextLayout::LineSettings settings;
    settings.width = width;
    settings.alignment = style.alignment == ComicTextAlignment::center ? Qt::AlignHCenter : Qt::AlignLeft;
    settings.extraSpacing = style.lineSpacing;
    settings.firstCharacterFont = style.firstCharacterFont;
    return settings;
}

// How far down the lines that fit whole reach, and how much of the text they cover. When not
// even the first line fits, that line alone.
ComicTextBlock::Lines fittingLines(const QString& text, const ComicTextStyle& style, const QSizeF& box)
{
    ComicTextBlock::Lines lines;
    const ComicTextLayout::LineSettings settings = lineSettings(style, box.width());
    const auto visit = [&lines](const ComicTextLayout::LaidOutLine& laidOut) {
        if (laidOut.textStart == 0)
            lines.firstAscent = laidOut.line.ascent();
        lines.height = laidOut.top + laidOut.line.ascent() + laidOut.line.descent();
        lines.width = std::max(lines.width, laidOut.line.naturalTextWidth());
        lines.coveredLength = laidOut.textEnd;
    };
    ComicTextLayout::layOutLines(text, style.font, settings, box.height(),
                                 ComicTextLayout::LineStop::beforeFirstLineOverflowing, visit);
    if (lines.coveredLength == 0) {
        bool first = true;
        ComicTextLayout::layOutLines(text, style.font, settings, 1e-9, ComicTextLayout::LineStop::beforeFirstLineBelow,
                                     [&](const ComicTextLayout::LaidOutLine& laidOut) {
                                         if (first)
                                             visit(laidOut);
                                         first = false;
                                     });
    }
    return lines;
}

}

// ---- Blocks ----

ComicTextStyle ComicTextBlock::scaledStyle(double scale) const
{
    ComicTextStyle scaled = style;
    scaled.font = scaledFont(style.font, scale);
    if (style.firstCharacterFont)
        scaled.firstCharacterFont = scaledFont(*style.firstCharacterFont, scale);
    if (scaled.outline)
        scaled.outline->width *= scale;
    return scaled;
}

bool ComicTextBlock::fits(const QSizeF& box, double scale) const
{
    if (text.isEmpty())
        return true;
    const ComicTextStyle scaled = scaledStyle(scale);
    const ComicTextLayout::LineSettings settings = lineSettings(scaled, box.width());
    qsizetype covered = 0;
    ComicTextLayout::layOutLines(text, scaled.font, settings, box.height(),
                                 ComicTextLayout::LineStop::beforeFirstLineOverflowing,
                                 [&covered](const ComicTextLayout::LaidOutLine& line) { covered = line.textEnd; });
    return covered >= text.size();
}

double ComicTextBlock::fittingScale(const QSizeF& box) const
{
    const double minimum = std::isfinite(minimumScaleFactor) ? minimumScaleFactor : 1;
    if (minimum >= 1 || fits(box, 1))
        return 1;
    if (!(minimum > 0) || !fits(box, minimum))
        return std::max(minimum, scalePrecision);
    // Fitting only gets easier as the text gets smaller: halve the interval down to the precision.
    double fitting = minimum;
    double overflowing = 1;
    while (overflowing - fitting > scalePrecision) {
        const double middle = (fitting + overflowing) / 2;
        (fits(box, middle) ? fitting : overflowing) = middle;
    }
    return fitting;
}

ComicTextBlock::Lines ComicTextBlock::lines(const QSizeF& box) const
{
    if (text.isEmpty() || !(box.width() > 0) || !(box.height() > 0))
        return {};
    const double scale = fittingScale(box);
    Lines laidOut = fittingLines(text, scaledStyle(scale), box);
    laidOut.scale = scale;
    return laidOut;
}

QRectF ComicTextBlock::textRect(const QRectF& box) const
{
    return textRect(box, lines(box.size()));
}

QRectF ComicTextBlock::textRect(const QRectF& box, const Lines& laidOut) const
{
    const double top = box.top() + (box.height() - laidOut.height) / 2;
    const double left = style.alignment == ComicTextAlignment::center
        ? box.center().x() - laidOut.width / 2
        : box.left();
    return {left, top, laidOut.width, laidOut.height};
}

ComicTextDrawing::Shapes ComicTextBlock::shapes(const QRectF& box) const
{
    if (text.isEmpty() || !box.isValid())
        return {};
    return shapes(box, lines(box.size()));
}

ComicTextDrawing::Shapes ComicTextBlock::shapes(const QRectF& box, const Lines& laidOut) const
{
    if (text.isEmpty() || !box.isValid())
        return {};
    const double top = box.top() + (box.height() - laidOut.height) / 2;
    // A box exactly as high as the fitting lines: the drawing leaves out every line below them.
    return ComicTextDrawing::shapes(text, QRectF(box.left(), top, box.width(), laidOut.height),
                                    scaledStyle(laidOut.scale));
}

namespace ComicTextDrawing {

QFont elementFont(const ComicElement& element, double defaultSize, QFont::Weight weight, const FontRegistry& registry)
{
    const double size = clampedFontSize(element.fontSize.value_or(defaultSize));
    return ComicTextLayout::fontFor(element.fontName, size, weight, registry, ComicTextLayout::MissingFace::systemFont);
}

void applyTextTraits(ComicTextStyle& style, bool bold, bool italic, bool strikethrough)
{
    if (italic) {
        if (hasSlantedFace(style.font)) {
            QFont slanted = style.font;
            slanted.setItalic(true);
            style.font = ComicTextLayout::nearestWeightMember(slanted, QFont::Weight(QFontInfo(style.font).weight()));
        } else {
            style.obliqueness = syntheticObliqueness;
        }
    }
    if (bold && QFontInfo(style.font).weight() < QFont::Bold) {
        const QFont heavier = ComicTextLayout::nearestWeightMember(style.font, QFont::Bold);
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
    return elementFont(element, captionTextSize, QFont::DemiBold, registry);
}

double decorativeCapitalSize(const ComicElement& element)
{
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
    ComicTextBlock text;
    text.style.font = captionFont(element, registry);
    text.style.alignment = ComicTextAlignment::left;
    text.style.fill = Qt::white;
    applyTextTraits(text.style, element.isTextBold(), element.isTextItalic(), element.isTextStrikethrough());

    CaptionLayout layout;
    layout.textFont = text.style.font;
    if (!showsDecorativeCapital(element)) {
        text.text = element.text;
        const ComicTextBlock::Lines lines = text.lines(box.size());
        const double top = box.top() + (box.height() - lines.height) / 2;
        layout.textBaseline = QPointF(box.left(), top + lines.firstAscent);
        layout.glyphs = filledArea(text.shapes(box, lines));
        layout.shownLength = lines.coveredLength;
        return layout;
    }

    // The capital: the first user-perceived character, without the text traits.
    const QString first = ComicGraphemes::clusters(element.text).value(0);
    ComicTextBlock capital;
    capital.text = first;
    capital.style.font = decorativeCapitalFont(element, registry);
    capital.style.alignment = ComicTextAlignment::left;
    capital.style.fill = Qt::white;
    const ComicTextBlock::Lines capitalLines = capital.lines(QSizeF(unwrappedWidth, unwrappedWidth));
    layout.capitalFont = capital.style.font;
    layout.capitalWidth = capitalLines.width;

    // The rest wraps in what the capital and the spacing leave of the box.
    text.text = element.text.mid(first.size());
    const double restLeft = box.left() + capitalLines.width + decorativeCapitalSpacing;
    const double restWidth = std::max(box.right() - restLeft, 1.0);
    const ComicTextBlock::Lines restLines = text.lines(QSizeF(restWidth, box.height()));

    // Both parts sit on one baseline; the row they make is centred in the box.
    const double restAscent = text.text.isEmpty() ? 0 : restLines.firstAscent;
    const double baseline = std::max(capitalLines.firstAscent, restAscent);
    const double capitalTop = baseline - capitalLines.firstAscent;
    const double restTop = baseline - restAscent;
    const double rowHeight = std::max(capitalTop + capitalLines.height, restTop + restLines.height);
    const double rowTop = box.top() + (box.height() - rowHeight) / 2;

    layout.capitalBaseline = QPointF(box.left(), rowTop + baseline);
    layout.textBaseline = QPointF(restLeft, rowTop + baseline);
    layout.glyphs = filledArea(ComicTextDrawing::shapes(
        first, QRectF(box.left(), rowTop + capitalTop, unwrappedWidth, capitalLines.height), capital.style));
    if (!text.text.isEmpty())
        layout.glyphs.addPath(filledArea(ComicTextDrawing::shapes(
            text.text, QRectF(restLeft, rowTop + restTop, restWidth, restLines.height), text.style)));
    layout.glyphs.setFillRule(Qt::WindingFill);
    layout.shownLength = first.size() + restLines.coveredLength;
    return layout;
}

// ---- Balloons ----

QRectF balloonTextBox(const QRectF& frame, BalloonBody body)
{
    if (body == BalloonBody::picture)
        return frame.adjusted(balloonTextInset, balloonTextInset, -balloonTextInset, -balloonTextInset);
    return frame.adjusted(balloonTextInset, 0, -balloonTextInset, -balloonTextBottomInset);
}

ComicTextBlock balloonTextBlock(const ComicElement& element, BalloonBody body, const FontRegistry& registry)
{
    ComicTextBlock block;
    block.text = element.text;
    block.minimumScaleFactor = body == BalloonBody::picture ? pictureBalloonMinimumScale : 1;
    block.style.font = elementFont(element, balloonTextSize, QFont::Medium, registry);
    block.style.alignment = ComicTextAlignment::center;
    block.style.fill = balloonTextColor();
    applyTextTraits(block.style, element.isTextBold(), element.isTextItalic(), element.isTextStrikethrough());
    return block;
}

QColor balloonTextColor()
{
    // Black at 85 %, whatever the theme: its text colour would turn white on a white balloon
    // under a dark theme.
    return QColor::fromRgbF(0, 0, 0, 0.85f);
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
    if (!(value > 0))
        return 0;
    return std::min(value, maximumDepth);
}

double blockDefaultSize(const ComicElement& element)
{
    return std::min(blockFrameShare * element.frame.height(), largestDefaultSize);
}

ComicTextBlock letteringTextBlock(const ComicElement& element, const QColor& color, const FontRegistry& registry)
{
    ComicTextBlock block;
    block.text = element.text;
    block.minimumScaleFactor = minimumLetteringScale;
    const QFont font = elementFont(element, blockDefaultSize(element), QFont::Black, registry);
    block.style.font = ComicTextLayout::sizedFont(ComicTextLayout::nearestWeightMember(font, QFont::Black),
                                                  font.pointSizeF());
    block.style.alignment = ComicTextAlignment::center;
    block.style.lineSpacing = finiteOr(element.letteringLineSpacing.value_or(defaultLineSpacing), defaultLineSpacing);
    block.style.fill = color;
    // Lettering always leans, whatever its italic trait says.
    applyTextTraits(block.style, element.isTextBold(), true, element.isTextStrikethrough());
    return block;
}

QTransform letteringTransform(const ComicElement& element, const QRectF& textRect)
{
    const double shear = finiteOr(element.letteringShear.value_or(defaultShear), defaultShear);
    const double tilt = finiteOr(element.glyphTiltDegrees.value_or(0), 0);
    const QPointF corner = textRect.topLeft();
    const QPointF centre = textRect.center();
    // Applied left to right: the shear about the corner, then the turn about the centre.
    return QTransform::fromTranslate(-corner.x(), -corner.y()) * QTransform(1, 0, shear, 1, 0, 0)
        * QTransform::fromTranslate(corner.x(), corner.y()) * QTransform::fromTranslate(-centre.x(), -centre.y())
        * QTransform().rotate(tilt) * QTransform::fromTranslate(centre.x(), centre.y());
}

namespace {

// Every point within `width` of `outline`: a stroke twice as wide, with round joins and caps so
// that the ring has no gaps on the diagonals.
QPainterPath strokedRing(const QPainterPath& outline, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(2 * width);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath ring = stroker.createStroke(outline);
    ring.setFillRule(Qt::WindingFill);
    return ring;
}

// A ring's key: the width and the contour's points relative to its first, to a millionth of a
// point. Nothing when a point lies too far out (or is not a number) to be kept that way.
std::optional<QByteArray> contourKey(const QPainterPath& contour, QPointF origin, double width)
{
    constexpr double precision = 1e6;
    QByteArray key;
    key.reserve(qsizetype(sizeof width) + contour.elementCount() * qsizetype(1 + 2 * sizeof(qint64)));
    key.append(reinterpret_cast<const char*>(&width), sizeof width);
    for (int index = 0; index < contour.elementCount(); ++index) {
        const QPainterPath::Element element = contour.elementAt(index);
        const double x = (element.x - origin.x()) * precision;
        const double y = (element.y - origin.y()) * precision;
        if (!(std::abs(x) < 1e15 && std::abs(y) < 1e15)) // also NaN
            return std::nullopt;
        const qint64 point[2] = {qRound64(x), qRound64(y)};
        key.append(char(element.type));
        key.append(reinterpret_cast<const char*>(point), sizeof point);
    }
    return key;
}

}

QPainterPath contourRing(const QPainterPath& contour, double width)
{
    if (contour.isEmpty())
        return strokedRing(contour, width);
    const QPointF origin = contour.elementAt(0);
    const std::optional<QByteArray> key = contourKey(contour, origin, width);
    if (!key)
        return strokedRing(contour, width);
    // Shared by every thread that draws lettering: 256 K path elements, some 6 MB. A ring is
    // stroked with its contour starting at the origin, whether it is then kept or found: a letter
    // looks the same wherever it stands.
    static ComicPathStore<QByteArray> rings(256 * 1024);
    return rings.path(*key, [&] { return strokedRing(contour.translated(-origin), width); }).translated(origin);
}

void paintLettering(QPainter& painter, const QPainterPath& glyphs, const ComicElement& element, const QColor& fill,
                    const QColor& stroke)
{
    if (glyphs.isEmpty())
        return;
    const bool raster = ComicPictureScaling::drawsIntoPixels(painter);
    const QList<QPainterPath> parts = ComicTextDrawing::glyphParts(painter, glyphs);
    const auto fillAt = [&](const QColor& color, QPointF offset) {
        // The one outline, filled where the copy goes: no copy of the path is made.
        painter.save();
        painter.translate(offset);
        for (const QPainterPath& part : parts)
            painter.fillPath(part, color);
        painter.restore();
    };
    if (const double d = depth(element); d > 0)
        fillAt(stroke, QPointF(d, d));
    if (const double width = outlineWidth(element); width > 0) {
        // Every point within the outline width of a glyph: what copies moved by that width in
        // each direction would cover, as a ring with round joins and no gaps on the diagonals.
        // The raster engine weighs every edge of a ring against every other: one ring of a whole
        // word takes twice as long as the rings of its contours filled one by one. An opaque
        // colour covers the same area either way; a translucent one, which must cover each spot
        // once, or a vector device that keeps paths as they are, takes the ring whole.
        if (raster && stroke.alpha() == 255) {
            for (const QPainterPath& contour : ComicShapeGeometry::contoursOf(glyphs))
                painter.fillPath(contourRing(contour, width), stroke);
        } else {
            painter.fillPath(strokedRing(glyphs, width), stroke);
        }
        // The glyphs under the ring too, so that a translucent fill shows the outline colour. An
        // opaque fill hides them, and on a bitmap the ring, a device pixel wide or more, already
        // lies under every pixel the fill's edge only partly covers.
        const QTransform device = painter.deviceTransform();
        const double pixelsPerUnit = std::sqrt(std::abs(device.determinant()));
        if (!(raster && fill.alpha() == 255 && width * pixelsPerUnit >= 1))
            fillAt(stroke, QPointF());
    }
    fillAt(fill, QPointF());
}

// ---- Lettering along a path ----

}

ComicPathLettering ComicPathLettering::forElement(const ComicElement& element, const QSizeF& frameSize,
                                                  const FontRegistry& registry)
{
    ComicPathLettering lettering;
    lettering.text = element.text;
    lettering.fontName = element.fontName;
    lettering.fontSize =
        ComicTextDrawing::clampedFontSize(element.fontSize.value_or(
            std::min(pathFrameShare * frameSize.height(), ComicTextDrawing::largestDefaultSize)));
    lettering.fill = ComicPDFRenderer::platformColor(element.fillHex);
    lettering.stroke = ComicPDFRenderer::platformColor(element.strokeHex);
    lettering.outlineWidth = element.strokeWidth > 0 && std::isfinite(element.strokeWidth) ? element.strokeWidth : 0;
    lettering.normalizedPath = element.letteringPath;
    lettering.warp = finiteOr(element.letteringWarp.value_or(defaultWarp), defaultWarp);
    lettering.glyphTilt = element.glyphTiltDegrees.value_or(0);
    lettering.depth = ComicTextDrawing::depth(element);
    lettering.registry = &registry;
    return lettering;
}

QStringList ComicPathLettering::characters() const
{
    return ComicGraphemes::clusters(text);
}

QList<QPointF> ComicPathLettering::pathPoints(const QSizeF& size) const
{
    if (normalizedPath && normalizedPath->size() >= 2) {
        QList<QPointF> points;
        for (const CanvasPoint& p : *normalizedPath)
            points.append(QPointF(p.x * size.width(), p.y * size.height()));
        return points;
    }
    return ComicShapeGeometry::defaultLetteringArc(QRectF(QPointF(0, 0), size), warp);
}

QFont ComicPathLettering::measuringFont() const
{
    // A name this machine lacks is set in the system font, not in a stand-in face.
    return ComicTextLayout::fontFor(fontName, fontSize, QFont::Black, *registry, ComicTextLayout::MissingFace::systemFont);
}

QFont ComicPathLettering::glyphFont() const
{
    // The heaviest real face of the family, never a lighter one emboldened by Qt.
    return ComicTextLayout::nearestWeightMember(measuringFont(), QFont::Black);
}

QList<double> ComicPathLettering::glyphFractions(const QStringList& characters) const
{
    const WholeSizedFont font = wholeSized(measuringFont());
    QList<double> widths;
    for (const QString& character : characters)
        widths.append(ComicTextDrawing::measure(character, font.font).width() * font.scale);
    return ComicShapeGeometry::glyphFractions(widths);
}

std::pair<QPointF, double> ComicPathLettering::samplePath(const QList<QPointF>& points, double fraction)
{
    return ComicShapeGeometry::samplePath(points, fraction);
}

ComicPathLettering::Glyphs ComicPathLettering::glyphs(const QSizeF& size) const
{
    Glyphs placed;
    placed.glyphs.setFillRule(Qt::WindingFill);
    placed.extrusion.setFillRule(Qt::WindingFill);
    const QStringList characters = this->characters();
    if (characters.isEmpty() || !(fontSize > 0) || !std::isfinite(fontSize))
        return placed;
    const QList<double> fractions = glyphFractions(characters);
    const ComicShapeGeometry::PathSampler sampler(pathPoints(size));
    const WholeSizedFont font = wholeSized(glyphFont());
    ComicTextStyle style;
    style.font = font.font;
    const QRectF unbounded(0, 0, unwrappedWidth, unwrappedWidth);
    const double extrusion = std::isfinite(depth) ? depth : 0;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const auto [point, angle] = sampler.sample(fractions.at(i));
        const double turn = angle * 180 / std::numbers::pi + glyphTilt;
        if (!std::isfinite(point.x()) || !std::isfinite(point.y()) || !std::isfinite(turn))
            continue;
        const QSizeF glyphSize = ComicTextDrawing::measure(characters.at(i), style.font);
        const QPainterPath outline = ComicTextDrawing::shapes(characters.at(i), unbounded, style).fill;
        // The character turns about its centre, placed on the line; its hard copy turns with it.
        QTransform place;
        place.translate(point.x(), point.y());
        place.rotate(turn);
        place.scale(font.scale, font.scale);
        place.translate(-glyphSize.width() / 2, -glyphSize.height() / 2);
        placed.glyphs.addPath(place.map(outline));
        if (extrusion > 0)
            placed.extrusion.addPath(place.map(outline.translated(extrusion / font.scale, extrusion / font.scale)));
    }
    return placed;
}

void ComicPathLettering::paint(QPainter& painter, const QSizeF& size) const
{
    const Glyphs placed = glyphs(size);
    if (placed.glyphs.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (!placed.extrusion.isEmpty())
        painter.fillPath(placed.extrusion, stroke);
    painter.fillPath(placed.glyphs, fill);
    if (outlineWidth > 0) {
        QPen pen(stroke, outlineWidth, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
        pen.setMiterLimit(10);
        painter.strokePath(placed.glyphs, pen);
    }
    painter.restore();
}

namespace ComicTextDrawing {

// ---- Any element ----

namespace {

// The element's text laid out in `frame`; its glyphs only when `withGlyphs`, as measuring alone
// needs none of them.
ElementText layOutElementText(const ComicElement& element, const QRectF& frame, BalloonBody body,
                              const FontRegistry& registry, bool withGlyphs)
{
    ElementText result;
    result.length = element.text.size();
    if (element.text.isEmpty() || !(frame.width() > 0) || !(frame.height() > 0))
        return result;
    switch (element.kind) {
    case ComicElementKind::caption: {
        const CaptionLayout layout = captionLayout(element, frame, registry);
        result.glyphs = layout.glyphs;
        result.shownLength = layout.shownLength;
        break;
    }
    case ComicElementKind::balloon: {
        const ComicTextBlock block = balloonTextBlock(element, body, registry);
        const QRectF box = balloonTextBox(frame, body);
        if (!box.isValid())
            break;
        const ComicTextBlock::Lines lines = block.lines(box.size());
        if (withGlyphs)
            result.glyphs = filledArea(block.shapes(box, lines));
        result.shownLength = lines.coveredLength;
        break;
    }
    case ComicElementKind::lettering: {
        if (element.letteringMode == ComicLetteringMode::path) {
            result.shownLength = result.length;
            break;
        }
        const ComicTextBlock block = letteringTextBlock(element, Qt::black, registry);
        const ComicTextBlock::Lines lines = block.lines(frame.size());
        if (withGlyphs)
            result.glyphs = letteringTransform(element, block.textRect(frame, lines))
                                .map(filledArea(block.shapes(frame, lines)));
        result.shownLength = lines.coveredLength;
        break;
    }
    case ComicElementKind::panel:
    case ComicElementKind::image:
    case ComicElementKind::sticker:
        result.shownLength = result.length; // drawn without text
        break;
    }
    result.glyphs.setFillRule(Qt::WindingFill);
    result.shownLength = std::clamp<qsizetype>(result.shownLength, 0, result.length);
    return result;
}

}

ElementText elementText(const ComicElement& element, const QRectF& frame, BalloonBody body,
                        const FontRegistry& registry)
{
    return layOutElementText(element, frame, body, registry, true);
}

bool isTextCut(const ComicElement& element, const QRectF& frame, BalloonBody body, const FontRegistry& registry)
{
    return layOutElementText(element, frame, body, registry, false).isCut();
}

}
