/*
 * Draws a reduced picture of a comic page with one soft shadow under the whole of it.
 * TemplatePagePreview::paint() asks image() for a bitmap at the painter's resolution; image() fits
 * the page into the box, draws the background and then the elements in list order, and puts the
 * shadow beneath. TemplatePreviewElement applies rotation and opacity before passing an element to
 * the drawing code for its kind. Positions, corner radii and text sizes follow the page's scale,
 * whereas outlines and the sticker's symbol keep a fixed size. The pages of the built-in templates
 * are made on first use and shared for the life of the process.
 */
#include "TemplatePagePreview.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QSvgRenderer>
#include <algorithm>
#include <array>
#include <map>
#include <cmath>
#include <mutex>
#include <vector>

#include "Design/ColorHex.h"
#include "Design/SymbolIcon.h"
#include "Editing/ComicTextLayout.h"
#include "Export/ComicShapeGeometry.h"
#include "Export/ComicSoftShadow.h"
#include "Story/TemplatePreviewGeometry.h"
#include "Story/TemplatePreviewText.h"

namespace Geometry = TemplatePreviewGeometry;

namespace {

constexpr double templatePagePreviewShadowOpacity = 0.12;
// Halved and multiplied by the pixel ratio before it is handed to ComicSoftShadow::of(): at a
// ratio of 2 the argument is 8 / 2 * 2 = 8.
constexpr double templatePagePreviewShadowBlurRadius = 8;
constexpr QPointF templatePagePreviewShadowOffset(0, 4);
constexpr double previewOutlineWidth = 1;
// Line joins as the thumbnail's lines are drawn: mitred up to ten line widths.
constexpr double miterLimit = 10;
// The side of the sticker's symbol, which keeps its size whatever the page's scale.
constexpr double stickerSymbolSide = 16;
constexpr const char* stickerSymbol = "sparkles";
// The largest image side drawn, in pixels: a box beyond it draws nothing rather than allocating
// a huge bitmap.
constexpr int largestImageSide = 8192;

QPen linePen(const QColor& color, double width)
{
    // Cap and join are given explicitly because a QPen otherwise has square caps and bevelled
    // joins.
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(miterLimit);
    return pen;
}

// The scale from the painter's coordinates to device pixels.
double pixelsPerPoint(const QPainter& painter)
{
    const QTransform& t = painter.worldTransform();
    // The root of the determinant is the scale whatever the rotation: doubling gives sqrt(2 * 2) =
    // 2, and doubling with a quarter turn gives the same from the other two terms. On a device
    // with a ratio of 2 the result is 4. A collapsed transform gives 0, which is replaced by 1
    // below.
    const double world = std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21()));
    const double device = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const double scale = world * device;
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

bool isFiniteRect(const QRectF& rect)
{
    // NaN and infinite values are refused as well as negative sizes; a size of zero passes.
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height()) && rect.width() >= 0 && rect.height() >= 0;
}

// ---- Text ----

QFont textFont(const ComicElement& element, double size)
{
    QFont font = ComicTextLayout::fontFor(element.fontName, size, QFont::Normal, FontRegistry::shared(),
                                          ComicTextLayout::MissingFace::systemFont);
    font.setItalic(false);
    return font;
}

// The balloon's or caption's text, in the frame less the kind's inset.
void drawElementText(QPainter& painter, const ComicElement& element, double scale, const QRectF& rect,
                     const QColor& color)
{
    const std::optional<Geometry::TextLook> look = Geometry::textLook(element.kind);
    if (!look || element.text.isEmpty())
        return;
    // The inset is not scaled, so it can use up a small frame: an inset of 6 in a width of 10
    // leaves -2, and no text is drawn.
    const QRectF box = rect.adjusted(look->inset, look->inset, -look->inset, -look->inset);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const bool balloon = element.kind == ComicElementKind::balloon;
    const QFont font = textFont(element, Geometry::textSize(element.fontSize, look->defaultSize, scale));
    // The text is laid out before it is placed, because the origin below depends on the size it
    // took.
    const TemplatePreviewText text(element.text, box.size(), {font, look->minimumScale, look->maximumLines, balloon});
    // A balloon's text sits in the bottom-trailing corner, a caption's in the middle.
    const QPointF origin = balloon
        ? QPointF(box.right() - text.size().width(), box.bottom() - text.size().height())
        : QPointF(box.center().x() - text.size().width() / 2, box.center().y() - text.size().height() / 2);
    text.draw(painter, origin, color);
}

// ---- The sticker's symbol ----

// The symbol's SVG, read once; empty when the icon is not installed.
const QByteArray& stickerSymbolData()
{
    // Initialisation of a local static is thread-safe and happens once. A failed read is
    // remembered too, so the sticker then stays absent until the process ends.
    static const QByteArray data = [] {
        QFile file(SymbolIcon::filePath(QString::fromLatin1(stickerSymbol)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return data;
}

// Drawn through an image of its own, tinted by compositing, at the painter's resolution. Uses
// no pixmap, so it may run off the GUI thread.
void drawSticker(QPainter& painter, const QRectF& rect, const QColor& color)
{
    QSvgRenderer renderer(stickerSymbolData());
    if (!renderer.isValid())
        return;
    // At 2 pixels per point the image is 32 pixels wide, and at 1.3 it is 20.8 rounded up to 21.
    // The clamp keeps extreme transforms from asking for an empty or enormous image.
    const int pixels = std::clamp(int(std::ceil(stickerSymbolSide * pixelsPerPoint(painter))), 1, largestImageSide);
    QImage symbol(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    symbol.fill(Qt::transparent);
    {
        // The inner block ends this painter before the image is drawn, so the image is complete
        // and no longer being painted on.
        QPainter symbolPainter(&symbol);
        renderer.render(&symbolPainter, QRectF(0, 0, pixels, pixels));
        // SourceIn keeps the alpha already in the image and replaces the colour, so the fill tints
        // the symbol's shape and leaves the surroundings transparent.
        symbolPainter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        symbolPainter.fillRect(symbol.rect(), color);
    }
    const QRectF target(rect.center() - QPointF(stickerSymbolSide / 2, stickerSymbolSide / 2),
                        QSizeF(stickerSymbolSide, stickerSymbolSide));
    painter.drawImage(target, symbol);
}

// ---- Kinds ----

void drawPanel(QPainter& painter, const ComicElement& element, double scale, const QRectF& rect)
{
    const QPainterPath shape = ComicShapeGeometry::roundedRectangle(
        rect, element.cornerRadius * scale, ComicShapeGeometry::CornerStyle::continuous);
    const QColor stroke = colorFromHex(element.strokeHex);
    painter.fillPath(shape, colorFromHex(element.fillHex));
    const ComicFillPattern pattern = element.fillPattern.value_or(ComicFillPattern::none);
    if (pattern != ComicFillPattern::none) {
        // The pattern is confined to the rounded shape, and intersecting keeps any clip already
        // set. The clip must be gone before the outline is stroked, or the outer half of the line
        // would be cut off.
        painter.save();
        painter.setClipPath(shape, Qt::IntersectClip);
        TemplatePatternOverlay{pattern, stroke}.paint(painter, rect);
        painter.restore();
    }
    painter.strokePath(shape, linePen(stroke, previewOutlineWidth));
}

void drawBalloon(QPainter& painter, const ComicElement& element, double scale, const QRectF& rect)
{
    const QColor fill = colorFromHex(element.fillHex);
    const QColor stroke = colorFromHex(element.strokeHex);
    QPainterPath ellipse;
    ellipse.addEllipse(rect);
    painter.fillPath(ellipse, fill);
    painter.strokePath(ellipse, linePen(stroke, previewOutlineWidth));
    QPainterPath tail;
    // The tail's points are relative to the frame's corner and are moved there. It is filled after
    // the ellipse is outlined and gets no outline itself, so it hides the ellipse's line wherever
    // the two overlap.
    tail.addPolygon(Geometry::balloonTail(scale).translated(rect.topLeft()));
    tail.closeSubpath();
    painter.fillPath(tail, fill);
    drawElementText(painter, element, scale, rect, stroke);
}

void drawCaption(QPainter& painter, const ComicElement& element, double scale, const QRectF& rect)
{
    painter.fillRect(rect, colorFromHex(element.fillHex));
    // Caption text is white whatever the element's stroke colour, unlike a balloon's.
    drawElementText(painter, element, scale, rect, Qt::white);
}

}

// ---- TemplatePatternOverlay ----

void TemplatePatternOverlay::paint(QPainter& painter, const QRectF& rect) const
{
    if (pattern == ComicFillPattern::none || !isFiniteRect(rect))
        return;
    // Only what the clip lets through is built, so a huge panel costs what shows of it.
    std::optional<QRectF> visible;
    // The clip is given in the painter's coordinates, but the strokes are built from the
    // rectangle's corner: with the rectangle at (100, 50), a clip starting at (120, 60) becomes
    // (20, 10). Without clipping the optional stays empty.
    if (painter.hasClipping())
        visible = painter.clipBoundingRect().translated(-rect.topLeft());
    const Geometry::PatternStrokes strokes = Geometry::patternStrokes(pattern, rect.size(), visible);
    if (strokes.path.isEmpty())
        return;
    QColor paint = color;
    // The pattern's opacity multiplies the colour's own alpha, so 0.5 and 0.4 give 0.2.
    paint.setAlphaF(float(paint.alphaF() * strokes.opacity));
    const QPainterPath path = strokes.path.translated(rect.topLeft());
    if (strokes.filled)
        painter.fillPath(path, paint);
    else
        painter.strokePath(path, linePen(paint, strokes.lineWidth));
}

// ---- TemplateLetteringPreview ----

QFont TemplateLetteringPreview::resolvedFont(const ComicElement& element, double scale)
{
    // textLook() must have an entry for lettering, as the result is dereferenced without a test.
    const double size = Geometry::textSize(element.fontSize, Geometry::textLook(ComicElementKind::lettering)->defaultSize, scale);
    const QFont face = ComicTextLayout::fontFor(element.fontName, size, QFont::Black, FontRegistry::shared(),
                                                ComicTextLayout::MissingFace::systemFont);
    // The italic is asked for first, so that a real slanted face is preferred over one that Qt has
    // to slant.
    QFont italic = face;
    italic.setItalic(true);
    QFont chosen = ComicTextLayout::nearestWeightMember(italic, QFont::Black);
    if (!chosen.styleName().isEmpty()) {
        // The family has no italic face: its heaviest upright face, slanted by Qt.
        chosen = ComicTextLayout::nearestWeightMember(face, QFont::Black);
        // Qt ignores style and weight in font matching while a style name is set, so the name has
        // to go for setItalic() to count.
        chosen.setStyleName(QString());
        chosen.setItalic(true);
    }
    return ComicTextLayout::sizedFont(chosen, size);
}

namespace {

TemplatePreviewText letteringText(const ComicElement& element, const QFont& font, const QRectF& rect)
{
    const Geometry::TextLook look = *Geometry::textLook(ComicElementKind::lettering);
    return TemplatePreviewText(element.text, rect.size(), {font, look.minimumScale, look.maximumLines, false});
}

void drawLetteringLayer(QPainter& painter, const TemplatePreviewText& text, const QRectF& rect,
                        const QColor& color, const QPointF& offset)
{
    // Lettering starts at the left edge and is centred vertically. The offset moves one layer and
    // leaves the layout as it is.
    const QPointF origin(rect.left(), rect.center().y() - text.size().height() / 2);
    text.draw(painter, origin + offset, color);
}

}

void TemplateLetteringPreview::lettering(QPainter& painter, const QRectF& rect, const QColor& color,
                                         const QPointF& offset) const
{
    // Draws a single layer and lays the text out for it, while paint() shares one layout between
    // its layers.
    drawLetteringLayer(painter, letteringText(element, font, rect), rect, color, offset);
}

void TemplateLetteringPreview::paint(QPainter& painter, const QRectF& rect) const
{
    if (element.text.isEmpty())
        return;
    // One layout serves every layer, so the copies have identical line breaks and differ by offset
    // and colour alone.
    const TemplatePreviewText text = letteringText(element, font, rect);
    const QColor fill = colorFromHex(element.fillHex);
    const QColor stroke = colorFromHex(element.strokeHex);
    // Later layers cover earlier ones, so the order in which letteringLayers() returns them is the
    // stacking order.
    for (const Geometry::LetteringLayer& layer : Geometry::letteringLayers(element, scale))
        drawLetteringLayer(painter, text, rect, layer.strokeColor ? stroke : fill, layer.offset);
}

// ---- TemplatePreviewElement ----

void TemplatePreviewElement::paint(QPainter& painter, const QRectF& rect) const
{
    // Tested before save(), so that the early return leaves the painter's state stack balanced.
    if (!isFiniteRect(rect))
        return;
    painter.save();
    // Moving the origin to the centre and back turns the element about its middle, and the drawing
    // code can go on using the unrotated rectangle.
    if (std::isfinite(element.rotationDegrees) && element.rotationDegrees != 0) {
        const QPointF centre = rect.center();
        painter.translate(centre);
        painter.rotate(element.rotationDegrees);
        painter.translate(-centre);
    }
    // Multiplies what the painter already has: 0.5 within 0.5 gives 0.25. A value of 1.4 is cut to
    // 1, and one that is not finite counts as opaque.
    painter.setOpacity(painter.opacity() * (std::isfinite(element.opacity) ? std::clamp(element.opacity, 0.0, 1.0) : 1.0));
    switch (element.kind) {
    // An image element is drawn as a panel, with its fill, pattern and outline standing in for a
    // picture.
    case ComicElementKind::panel:
    case ComicElementKind::image:
        drawPanel(painter, element, scale, rect);
        break;
    case ComicElementKind::balloon:
        drawBalloon(painter, element, scale, rect);
        break;
    case ComicElementKind::caption:
        drawCaption(painter, element, scale, rect);
        break;
    case ComicElementKind::lettering:
        TemplateLetteringPreview{element, scale, TemplateLetteringPreview::resolvedFont(element, scale)}.paint(painter, rect);
        break;
    case ComicElementKind::sticker:
        drawSticker(painter, rect, colorFromHex(element.fillHex));
        break;
    }
    painter.restore();
}

// ---- TemplatePagePreview ----

QImage TemplatePagePreview::image(const QSizeF& box, double devicePixelRatio) const
{
    const double ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0 ? devicePixelRatio : 1;
    // The margin on all four sides leaves room for the shadow and for elements that reach past the
    // page. With a margin of 10, a box 100 wide becomes 120, or 240 pixels at a ratio of 2.
    const QSizeF area = box.grownBy(QMarginsF(overflowMargin, overflowMargin, overflowMargin, overflowMargin));
    const double pixelWidth = std::ceil(area.width() * ratio);
    const double pixelHeight = std::ceil(area.height() * ratio);
    // Written as a negated "within limits" test because comparisons with NaN are false, so NaN is
    // rejected here too, before the conversion to int.
    if (!(pixelWidth >= 1 && pixelHeight >= 1 && pixelWidth <= largestImageSide && pixelHeight <= largestImageSide))
        return QImage();
    QImage layer(int(pixelWidth), int(pixelHeight), QImage::Format_ARGB32_Premultiplied);
    // With the ratio set before painting, the drawing below works in points and the painter scales
    // to pixels.
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    // A page that cannot be fitted gives a transparent image of the full size, not the null image
    // used for a box out of range.
    const std::optional<Geometry::PageFit> fit = Geometry::pageFit(box, page.width, page.height);
    if (!fit)
        return layer;
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The image's bounds, so that patterns build only what can show.
        painter.setClipRect(QRectF(QPointF(), area));
        // The clip is set before this move and therefore stays on the image's bounds. Afterwards
        // the origin is the page's corner, which is what elementRect() positions are drawn from.
        painter.translate(QPointF(overflowMargin, overflowMargin) + fit->pageRect.topLeft());
        painter.fillRect(QRectF(QPointF(), fit->pageRect.size()), colorFromHex(page.backgroundHex));
        for (const ComicElement& element : page.elements)
            TemplatePreviewElement{element, fit->scale}.paint(painter, Geometry::elementRect(element.frame, fit->scale));
    }
    // The page and its elements cast one shadow, drawn under them.
    QImage result = ComicSoftShadow::of(layer, templatePagePreviewShadowBlurRadius / 2 * ratio, templatePagePreviewShadowOpacity);
    // A third image is needed because the shadow has to lie beneath a layer that is already
    // painted. Its offset is in points, so 4 down becomes 8 pixels at a ratio of 2.
    QImage shifted(result.size(), QImage::Format_ARGB32_Premultiplied);
    shifted.setDevicePixelRatio(ratio);
    shifted.fill(Qt::transparent);
    {
        QPainter painter(&shifted);
        painter.drawImage(templatePagePreviewShadowOffset, result);
        painter.drawImage(QPointF(), layer);
    }
    return shifted;
}

void TemplatePagePreview::paint(QPainter& painter, const QRectF& box) const
{
    // The page is rendered again on every call, at the resolution of the target, so it is not
    // enlarged from a smaller bitmap.
    const QImage drawing = image(box.size(), pixelsPerPoint(painter));
    if (drawing.isNull())
        return;
    const QPointF margin(overflowMargin, overflowMargin);
    // The image is larger than the box by the margin on each side, so it starts that much further
    // up and left; the page then falls inside the box and the shadow may spill out.
    painter.drawImage(QRectF(box.topLeft() - margin, drawing.deviceIndependentSize()), drawing);
}

// ---- TemplatePreview ----

const ComicPage& TemplatePreview::page(ComicPageTemplate tmpl)
{
    // Guards the lookup and the insertion. The returned page is const, and callers read it without
    // holding the lock.
    static std::mutex mutex;
    // A map's entries stay where they are as others are added, so the references handed out
    // remain valid for the whole process.
    static std::map<ComicPageTemplate, const ComicPage> pages;
    // Held while makePage() runs as well, so two threads asking for the same template cannot both
    // build it; the second waits and finds the entry.
    const std::lock_guard lock(mutex);
    auto found = pages.find(tmpl);
    if (found == pages.end())
        found = pages.emplace(tmpl, makePage(tmpl, 1, 612, 792)).first;
    return found->second;
}
