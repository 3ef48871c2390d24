/*
 * Draws a single element: render() sets opacity, blending and rotation on the painter, then hands
 * the unrotated frame and the two parsed colours to the helper for the element's kind. Panels and
 * images get their picture through processedPicture(), which shares work through the export's
 * memo, and describe it to the PDF engine just before drawing it. Balloons and stickers decode
 * their picture at each draw and bypass the memo. A helper that changes the clip or a render hint
 * wraps that in save() and restore(), so later steps such as the outline are unaffected.
 */
#include "ComicPDFRenderer.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <array>
#include <cmath>

#include "Export/ComicDrawingTables.h"
#include "Export/ComicImageMemo.h"
#include "Export/ComicPictureScaling.h"
#include "Export/ComicImageProcessor.h"
#include "Export/ComicPDFPaintEngine.h"
#include "Export/ComicShapeGeometry.h"
#include "Export/ComicTextDrawing.h"

namespace {

// The page's outlines are mitred at their joins, as the context's default.
constexpr Qt::PenJoinStyle pageOutlineJoin = Qt::SvgMiterJoin;

// Strokes with a pen passed along, so the painter's own pen is neither used nor changed. An
// element with no stroke width yields no pen and gets no outline.
void outline(QPainter& painter, const QPainterPath& path, const ComicElement& element, const QColor& color)
{
    if (const std::optional<QPen> pen = ComicPDFRenderer::outlinePen(element, color))
        painter.strokePath(path, *pen);
}

// ---- Pictures ----

// The element's picture after its image settings, from the export's memo when there is one;
// nothing when it cannot be read or processed.
std::optional<QImage> processedPicture(const ComicElement& element, const ComicPDFRenderer::RenderContext& context)
{
    const ComicImageProcessor::Settings settings = ComicImageProcessor::Settings::of(element);
    try {
        // imageData is dereferenced unchecked, so callers test it first. With a memo, this call is
        // one of the draws that expectDraws() declared; asking for the picture in new places means
        // declaring them there too.
        QImage image = context.imageMemo ? context.imageMemo->draw(*element.imageData, settings)
                                         : ComicImageProcessor::processedImage(*element.imageData, settings);
        if (image.isNull())
            return std::nullopt;
        return image;
    } catch (const ComicError&) { // ProcessingError, or a failure the memo holds
        // Only ComicError means "leave the picture out"; an exception of another type passes
        // through to the caller.
        return std::nullopt;
    }
}

// On a PDF page, a picture is written once however many pages show it, and a stored JPEG that
// reaches the page unchanged goes in as its own bytes: smaller than its pixels and exactly what
// the user placed. Other painters draw the pixels.
void describePictureToPDF(QPainter& painter, const ComicElement& element, const QImage& picture)
{
    // The cast gives null for a bitmap's engine, and also when the painter has no engine, so other
    // painters leave here.
    auto* pdf = dynamic_cast<ComicPDFPaintEngine*>(painter.paintEngine());
    if (!pdf)
        return;
    const QByteArray& data = *element.imageData;
    const ComicImageProcessor::Settings settings = ComicImageProcessor::Settings::of(element);
    // A JPEG has no alpha, so its unchanged decoding is opaque.
    const bool passesJPEG = ComicImageProcessor::leavesPixelsUnchanged(settings) && ComicImageDecoder::isPlainJpeg(data);
    // The ID is made from the stored bytes together with the settings, since one stored picture
    // can be drawn with different settings. The engine keeps this for its next drawImage alone, so
    // no other image may be drawn between this call and the picture's own draw.
    pdf->setNextImageSource(picture, ComicImageMemo::keyOf(data, settings), passesJPEG ? data : QByteArray());
}

// A picture scaled to fit inside `rect` and centred in it, not clipped.
void drawFittedCentred(QPainter& painter, const ComicDecodedImage& picture, const QRectF& rect)
{
    const QRectF target = ComicDrawingTables::fittedRect(picture.size(), rect);
    if (!target.isEmpty())
        picture.draw(painter, target);
}

// ---- Kinds ----

void drawPanelOrImage(QPainter& painter, const ComicElement& element, const QRectF& rect, const QColor& fill,
                      const QColor& stroke, const ComicPDFRenderer::RenderContext& context)
{
    QPainterPath path = ComicPDFRenderer::elementPath(element, rect);
    // Under the odd-even rule an outline nested in another cuts a hole: a point inside both is
    // crossed twice, an even count, and stays empty. The fill, the picture's clip and the pattern
    // share this path, so they agree on the holes.
    path.setFillRule(Qt::OddEvenFill);
    painter.fillPath(path, fill);

    if (element.imageData) {
        // A picture that fails leaves the fill, pattern and outline to be drawn as usual.
        if (const std::optional<QImage> picture = processedPicture(element, context); picture && !picture->isNull()) {
            painter.save();
            // Intersecting keeps a clip the caller has set. The clip must be gone before the
            // outline is stroked, because half of the stroke's width lies outside the path and
            // would be cut off.
            painter.setClipPath(path, Qt::IntersectClip);
            const QRectF target = ComicDrawingTables::pictureRect(element, rect, picture->size(),
                                                                  ComicDrawingTables::OffsetBase::placementBox);
            // isEmpty() compares the sides with 0, and such a comparison is false for not a
            // number, so the finite checks are needed as well.
            if (!target.isEmpty() && std::isfinite(target.x()) && std::isfinite(target.y())
                && std::isfinite(target.width())) {
                describePictureToPDF(painter, element, *picture);
                ComicPictureScaling::drawSmoothly(painter, target, *picture);
            }
            painter.restore();
        }
    }

    // The pattern takes the stroke colour and lies over the picture; the outline comes last so
    // that neither covers its inner half.
    ComicPDFRenderer::drawPattern(element.fillPattern.value_or(ComicFillPattern::none), path, rect, stroke, painter);
    outline(painter, path, element, stroke);
}

// Balloon text as the page shows it: the shared text layout, in the balloon's dark text colour.
void drawBalloonText(QPainter& painter, const ComicElement& element, const QRectF& rect,
                     ComicTextDrawing::BalloonBody body)
{
    // The body tells the layout whether the text sits in a drawn balloon or inside a picture. The
    // result is glyph outlines filled as a path, so no font is needed at this point.
    const QPainterPath glyphs = ComicTextDrawing::elementText(element, rect, body).glyphs;
    if (!glyphs.isEmpty())
        painter.fillPath(glyphs, ComicTextDrawing::balloonTextColor());
}

void drawBalloon(QPainter& painter, const ComicElement& element, const QRectF& rect, const QColor& fill,
                 const QColor& stroke)
{
    // A balloon made from a library picture draws that picture alone, its text further inside.
    if (element.imageData) {
        // A picture that cannot be decoded falls through to the vector balloon below, so the text
        // still has a body around it.
        if (const ComicDecodedImage picture = ComicPDFRenderer::decodedImage(*element.imageData); !picture.isEmpty()) {
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            drawFittedCentred(painter, picture, rect);
            painter.restore();
            drawBalloonText(painter, element, rect, ComicTextDrawing::BalloonBody::picture);
            return;
        }
    }
    QPainterPath path = ComicPDFRenderer::balloonPath(rect, element);
    // Body, bubbles and tails are separate outlines that overlap. The nonzero rule fills the
    // overlap, where odd-even would count a point in both body and tail twice and leave a gap.
    path.setFillRule(Qt::WindingFill);
    painter.fillPath(path, fill);
    outline(painter, path, element, stroke);
    drawBalloonText(painter, element, rect, ComicTextDrawing::BalloonBody::drawn);
}

void drawCaption(QPainter& painter, const ComicElement& element, const QRectF& rect, const QColor& fill,
                 const QColor& stroke)
{
    // A caption uses just its rounded rectangle; compound paths and freeform points, which
    // elementPath() honours, play no part here.
    QPainterPath path = ComicShapeGeometry::roundedRectangle(rect, element.cornerRadius);
    path.setFillRule(Qt::WindingFill);
    painter.fillPath(path, fill);
    outline(painter, path, element, stroke);
    ComicPDFRenderer::drawCaptionText(element, rect, painter);
}

void drawLettering(QPainter& painter, const ComicElement& element, const QRectF& rect, const QColor& fill,
                   const QColor& stroke)
{
    // Lettering on a path is not handed the fill and stroke parsed by render();
    // drawPathLettering() works from the element alone. The other modes are laid out in the frame
    // and painted with both colours.
    if (element.letteringMode == ComicLetteringMode::path) {
        ComicPDFRenderer::drawPathLettering(element, rect, painter);
        return;
    }
    ComicTextDrawing::paintLettering(painter, ComicTextDrawing::elementText(element, rect).glyphs, element, fill,
                                     stroke);
}

// A sticker is its picture and nothing else: without one, or with one that cannot be decoded,
// nothing is drawn, not even a fill or outline.
void drawSticker(QPainter& painter, const ComicElement& element, const QRectF& rect)
{
    if (!element.imageData)
        return;
    const ComicDecodedImage picture = ComicPDFRenderer::decodedImage(*element.imageData);
    if (picture.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    drawFittedCentred(painter, picture, rect);
    painter.restore();
}

}

QRectF ComicPDFRenderer::drawingRect(const ComicElement& element)
{
    const CanvasRect& frame = element.frame;
    // The origin stays put while a side grows, so a frame 0 wide and 40 high becomes 1 by 40 and
    // its centre moves right by half a point. Rotation in render() turns about that moved centre.
    return {frame.minX(), frame.minY(), std::max(frame.width(), 1.0), std::max(frame.height(), 1.0)};
}

QPainterPath ComicPDFRenderer::elementPath(const ComicElement& element, const QRectF& rect)
{
    return ComicShapeGeometry::elementOutline(rect, element.compoundPaths, element.freeformPoints,
                                              element.cornerRadius, ComicShapeGeometry::CornerStyle::circular);
}

std::optional<QPen> ComicPDFRenderer::outlinePen(const ComicElement& element, const QColor& color)
{
    return ComicDrawingTables::outlinePen(element, color, pageOutlineJoin);
}

double ComicPDFRenderer::letteringFontSize(const ComicElement& element)
{
    // A drawing height of 100 gives 58, and 200 gives 116, cut to 72. A frame of no height counts
    // as 1 point high and gives 0.58, which the clamp raises to 4. The limit of 72 applies only to
    // this fallback; a size the element sets itself may be larger.
    return ComicTextDrawing::clampedFontSize(
        element.fontSize.value_or(std::min(drawingRect(element).height() * 0.58, 72.0)));
}

QColor ComicPDFRenderer::balloonTextColor()
{
    return ComicTextDrawing::balloonTextColor();
}

void ComicPDFRenderer::render(const ComicElement& element, QPainter& painter)
{
    render(element, painter, RenderContext());
}

void ComicPDFRenderer::render(const ComicElement& element, QPainter& painter, const RenderContext& context)
{
    const QRectF rect = drawingRect(element);
    const QColor fill = platformColor(element.fillHex);
    const QColor stroke = platformColor(element.strokeHex);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Opacity and composition mode replace the painter's values instead of combining with them;
    // the restore at the end brings the caller's back.
    painter.setOpacity(element.opacity);
    painter.setCompositionMode(ComicDrawingTables::compositionMode(element.blendMode));
    const QPointF centre = rect.center();
    // The three calls act on a point in reverse order: centre to the origin, turn, then back. For
    // a frame at 0, 0 of 100 by 50 turned by 90 degrees, the corner (0, 0) becomes (-50, -25),
    // then (25, -50), and lands at (75, -25), the top right of the turned frame.
    painter.translate(centre);
    // y points down: a positive angle turns clockwise.
    painter.rotate(std::isfinite(element.rotationDegrees) ? element.rotationDegrees : 0);
    painter.translate(-centre);

    // There is no default case, so a new kind draws nothing until it is given one here.
    switch (element.kind) {
    case ComicElementKind::panel:
    case ComicElementKind::image: drawPanelOrImage(painter, element, rect, fill, stroke, context); break;
    case ComicElementKind::balloon: drawBalloon(painter, element, rect, fill, stroke); break;
    case ComicElementKind::caption: drawCaption(painter, element, rect, fill, stroke); break;
    case ComicElementKind::lettering: drawLettering(painter, element, rect, fill, stroke); break;
    case ComicElementKind::sticker: drawSticker(painter, element, rect); break;
    }
    painter.restore();
}
