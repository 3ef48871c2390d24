/*
 * Draws one element's content for a single paint, in page space on its unturned frame, with the
 * element's kind choosing the painter. Drawn bodies go from the back forward: the fill, then any
 * picture or pattern, then the outline, then the text. A balloon whose picture decodes shows that
 * picture in place of its drawn body, and a sticker without one shows a titled placeholder.
 * Decoded and reduced pictures come from the view's CanvasElementLook, so a repaint seldom has to
 * make them again.
 */
#include "CanvasElementContent.h"

#include <QIcon>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>

#include "Canvas/BalloonShape.h"
#include "Canvas/CanvasElementLook.h"
#include "Canvas/CanvasElementView.h"
#include "Canvas/ComicElementShape.h"
#include "Canvas/ComicPatternShape.h"
#include "Canvas/ComicProgressIndicator.h"
#include "Canvas/ProcessedComicImageView.h"
#include "Design/ColorHex.h"
#include "Design/OVColors.h"
#include "Design/SymbolIcon.h"
#include "Editing/ComicTextLayout.h"
#include "Export/ComicDrawingTables.h"
#include "Export/ComicPictureScaling.h"
#include "Export/ComicPDFRenderer.h"
#include "Export/ComicShapeGeometry.h"
#include "Model/ComicLocalization.h"

namespace {

constexpr double placeholderSymbolSize = 32;
constexpr double placeholderSymbolOpacity = 0.55;
constexpr double progressIndicatorSize = 16;
constexpr double missingAssetSymbolSize = 36;
constexpr double missingAssetTitleSize = 17;
constexpr double missingAssetSpacing = 8;

void paintSymbol(QPainter& painter, const QString& symbol, const QRectF& rect, const QColor& color)
{
    const QIcon icon = SymbolIcon::icon(symbol, color);
    if (icon.isNull())
        return;
    // The pixmap is asked for in device pixels at a ratio of 1, then drawn into the rectangle in
    // the painter's own units. Asked for in points, it would be stretched and blurred on a dense
    // screen or when zoomed in.
    const QPixmap pixmap = icon.pixmap(ComicPictureScaling::devicePixels(painter, rect), 1.0);
    painter.drawPixmap(rect, pixmap, QRectF(pixmap.rect()));
}

void paintPlaceholderSymbol(QPainter& painter, const QRectF& frame, const QString& symbol)
{
    QColor color = OVColors::textSecondary();
    // Multiplied into the colour's own alpha, so that a theme colour already translucent stays so:
    // 0.8 becomes 0.44.
    color.setAlphaF(color.alphaF() * placeholderSymbolOpacity);
    const QRectF rect(frame.center().x() - placeholderSymbolSize / 2, frame.center().y() - placeholderSymbolSize / 2,
                      placeholderSymbolSize, placeholderSymbolSize);
    paintSymbol(painter, symbol, rect, color);
}

// A placeholder for content that is not there: the symbol above its title, centred together.
void paintMissingAsset(QPainter& painter, const QRectF& frame)
{
    ComicTextStyle title;
    title.font = ComicTextLayout::systemFont(missingAssetTitleSize, QFont::Bold);
    title.alignment = ComicTextAlignment::center;
    title.fill = OVColors::textPrimary();
    const QString text = CanvasElementContent::missingAssetTitle();
    const QSizeF titleSize = ComicTextDrawing::measure(text, title.font);
    // Symbol, gap and title are centred as one block: a title 20 high makes it 36 + 8 + 20 = 64,
    // so the symbol starts 32 above the frame's centre.
    const double height = missingAssetSymbolSize + missingAssetSpacing + titleSize.height();
    const double top = frame.center().y() - height / 2;
    paintSymbol(painter, QStringLiteral("photo.badge.exclamationmark"),
                QRectF(frame.center().x() - missingAssetSymbolSize / 2, top, missingAssetSymbolSize,
                       missingAssetSymbolSize),
                OVColors::textSecondary());
    // As wide as the frame, not the text, so that the centred alignment puts the title under the
    // symbol.
    const QRectF titleBox(frame.left(), top + missingAssetSymbolSize + missingAssetSpacing, frame.width(),
                          titleSize.height());
    ComicTextDrawing::draw(painter, text, titleBox, title);
}

}

// Keeps references to the element, the look and the registry, so all three must outlive this
// object.
CanvasElementContent::CanvasElementContent(const ComicElement& element, CanvasElementLook& look,
                                           const FontRegistry& registry,
                                           const ProcessedComicImageView* processedImage, int indicatorPhase)
    : m_element(element), m_look(look), m_registry(registry), m_processedImage(processedImage),
      m_indicatorPhase(indicatorPhase)
{
}

QString CanvasElementContent::missingAssetTitle()
{
    return ComicLocalization::text(QStringLiteral("Missing Asset"));
}

void CanvasElementContent::paint(QPainter& painter, const QRectF& frame)
{
    switch (m_element.kind) {
    case ComicElementKind::panel:
    case ComicElementKind::image: paintPanelOrImage(painter, frame); break;
    case ComicElementKind::balloon: paintBalloon(painter, frame); break;
    case ComicElementKind::caption: paintCaption(painter, frame); break;
    case ComicElementKind::lettering: paintOutlinedLettering(painter, frame); break;
    case ComicElementKind::sticker: paintSticker(painter, frame); break;
    }
}

// ---- Panels and images ----

void CanvasElementContent::paintPanelOrImage(QPainter& painter, const QRectF& frame)
{
    QPainterPath outline = ComicElementShape{m_element}.path(frame);
    outline.setFillRule(Qt::WindingFill);
    const QColor stroke = colorFromHex(m_element.strokeHex);
    painter.fillPath(outline, colorFromHex(m_element.fillHex));

    painter.save();
    // Cuts off a placeholder symbol or progress indicator that is larger than a small frame.
    painter.setClipRect(frame, Qt::IntersectClip);
    if (m_element.imageData) {
        paintProcessedPicture(painter, frame, outline);
    } else {
        const QString symbol = m_element.kind == ComicElementKind::panel ? QStringLiteral("photo.on.rectangle.angled")
                                                                         : QStringLiteral("photo");
        paintPlaceholderSymbol(painter, frame, symbol);
    }
    // Set only now because the pattern is painted across the whole frame and has to be held to the
    // outline. The picture before it is filled through the outline instead.
    painter.setClipPath(outline, Qt::IntersectClip);
    ComicPatternOverlay{m_element.fillPattern.value_or(ComicFillPattern::none), stroke}.paint(painter, frame);
    painter.restore();

    // Stroked after the restore: under the clips above, the half of the line that lies outside the
    // outline would be lost. Without a pen there is no outline.
    if (const std::optional<QPen> pen = CanvasElementView::viewStrokeStyle(m_element, stroke))
        painter.strokePath(outline, *pen);
}

void CanvasElementContent::paintProcessedPicture(QPainter& painter, const QRectF& frame,
                                                 const QPainterPath& outline)
{
    // Null both without a processed image view and while that view has no picture yet; the
    // indicator then stands in for the picture.
    const QImage picture = m_processedImage ? m_processedImage->image() : QImage();
    if (picture.isNull()) {
        const QRectF indicator(frame.center().x() - progressIndicatorSize / 2,
                               frame.center().y() - progressIndicatorSize / 2, progressIndicatorSize,
                               progressIndicatorSize);
        ComicProgressIndicator::paint(painter, indicator, m_indicatorPhase, OVColors::textSecondary());
        return;
    }
    // The rectangle is worked out for a frame at (0, 0), hence the shift to where the frame stands
    // on the page.
    const QRectF target
        = CanvasElementView::importedImageRect(m_element, picture.size()).translated(frame.topLeft());
    const QRectF shown = target & frame;
    // An offset can push the picture wholly out of the frame; only the fill painted earlier then
    // shows.
    if (shown.isEmpty())
        return;
    // Filled through the outline with the picture as a brush, so that the outline's curved edges
    // are smooth; a clip path would cut them pixel by pixel.
    const QImage& drawn = m_look.pictureForPixels(picture, ComicPictureScaling::devicePixels(painter, target));
    QBrush brush(drawn);
    // Maps the bitmap's pixels onto the target: a bitmap 400 wide over a target 100 wide is scaled
    // by 0.25, and its pixel (0, 0) lands on the target's top-left. The scale uses the size of the
    // bitmap drawn, which may be a reduced copy of the picture.
    brush.setTransform(QTransform(target.width() / drawn.width(), 0, 0, target.height() / drawn.height(),
                                  target.left(), target.top()));
    painter.save();
    // A texture brush repeats past its image, so without this clip a picture smaller than the
    // frame would be tiled over the rest of the outline.
    painter.setClipRect(shown, Qt::IntersectClip);
    painter.fillPath(outline, brush);
    painter.restore();
}

// ---- Balloons ----

void CanvasElementContent::paintBalloon(QPainter& painter, const QRectF& frame)
{
    if (m_element.imageData) {
        // Bytes that do not decode fall through to the drawn balloon, as if the element had no
        // picture.
        if (const ComicDecodedImage& picture = decodedPicture(); !picture.isEmpty()) {
            paintFittedPicture(painter, picture, frame);
            paintBalloonText(painter, frame, ComicTextDrawing::BalloonBody::picture);
            return;
        }
    }
    const BalloonShape shape{CanvasElementView::resolvedBalloonTails(m_element),
                             m_element.balloonBubbleCount.value_or(1)};
    QPainterPath outline = shape.path(frame);
    // A path fills by the odd-even rule unless told otherwise, which would leave holes where tails
    // or puffs overlap the body.
    outline.setFillRule(Qt::WindingFill);
    painter.fillPath(outline, colorFromHex(m_element.fillHex));
    strokeOutline(painter, outline);
    // The text comes last, over fill and outline, and is told which body it stands on, since the
    // layout takes that into account.
    paintBalloonText(painter, frame, ComicTextDrawing::BalloonBody::drawn);
}

// Balloons and captions are outlined as the export outlines them: the element's stroke style
// with its dashes and caps, mitred joins.
void CanvasElementContent::strokeOutline(QPainter& painter, const QPainterPath& outline) const
{
    if (const std::optional<QPen> pen = ComicPDFRenderer::outlinePen(m_element, colorFromHex(m_element.strokeHex)))
        painter.strokePath(outline, *pen);
}

// ---- Captions ----

void CanvasElementContent::paintCaption(QPainter& painter, const QRectF& frame)
{
    // The radius as stored: the shared rounded rectangle reads a negative one as square.
    QPainterPath box = ComicShapeGeometry::roundedRectangle(frame, m_element.cornerRadius,
                                                            ComicShapeGeometry::CornerStyle::continuous);
    box.setFillRule(Qt::WindingFill);
    painter.fillPath(box, colorFromHex(m_element.fillHex));
    strokeOutline(painter, box);
    paintCaptionContent(painter, frame);
}

// ---- Stickers ----

void CanvasElementContent::paintSticker(QPainter& painter, const QRectF& frame)
{
    if (m_element.imageData) {
        if (const ComicDecodedImage& picture = decodedPicture(); !picture.isEmpty()) {
            paintFittedPicture(painter, picture, frame);
            return;
        }
    }
    // Reached without image data as well as with data that does not decode.
    paintMissingAsset(painter, frame);
}

// ---- Pictures ----

void CanvasElementContent::paintFittedPicture(QPainter& painter, const ComicDecodedImage& picture,
                                              const QRectF& frame)
{
    const QRectF target = ComicDrawingTables::fittedRect(picture.size(), frame);
    if (target.isEmpty())
        return;
    // A vector picture is drawn straight at its target and never goes through the look's reduced
    // bitmap.
    if (picture.isSvg()) {
        picture.draw(painter, target);
        return;
    }
    // Measured in device pixels, not points, so that zooming in asks for a finer bitmap. The look
    // keeps one reduced picture, keyed by source and pixel size, so a new zoom level may replace
    // it.
    const QSize pixels = ComicPictureScaling::devicePixels(painter, target);
    painter.drawImage(target, m_look.pictureForPixels(picture.image(), pixels));
}

const ComicDecodedImage& CanvasElementContent::decodedPicture() const
{
    // Image data must be set: the optional is read unchecked, and both callers test it first. The
    // reference is to the look's own picture, which is replaced when other bytes are decoded.
    return m_look.decodedPicture(*m_element.imageData);
}
