// The content of each element kind on the canvas, drawn in page space on the element's unturned
// frame; the element view turns, fades, blends and masks it around this.

#include "CanvasElementView.h"

#include <QIcon>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>

#include "Canvas/BalloonShape.h"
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
    const QPixmap pixmap = icon.pixmap(ComicPictureScaling::devicePixels(painter, rect), 1.0);
    painter.drawPixmap(rect, pixmap, QRectF(pixmap.rect()));
}

}

void CanvasElementView::paintContent(QPainter& painter, const QRectF& frame)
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

void CanvasElementView::paintPanelOrImage(QPainter& painter, const QRectF& frame)
{
    QPainterPath outline = ComicElementShape{m_element}.path(frame);
    outline.setFillRule(Qt::WindingFill);
    const QColor stroke = colorFromHex(m_element.strokeHex);
    painter.fillPath(outline, colorFromHex(m_element.fillHex));

    painter.save();
    painter.setClipRect(frame, Qt::IntersectClip);
    if (m_element.imageData) {
        paintProcessedPicture(painter, frame, outline);
    } else {
        const QString symbol = m_element.kind == ComicElementKind::panel ? QStringLiteral("photo.on.rectangle.angled")
                                                                         : QStringLiteral("photo");
        paintPlaceholderSymbol(painter, frame, symbol);
    }
    painter.setClipPath(outline, Qt::IntersectClip);
    ComicPatternOverlay{m_element.fillPattern.value_or(ComicFillPattern::none), stroke}.paint(painter, frame);
    painter.restore();

    if (const std::optional<QPen> pen = viewStrokeStyle(m_element, stroke))
        painter.strokePath(outline, *pen);
}

void CanvasElementView::paintProcessedPicture(QPainter& painter, const QRectF& frame, const QPainterPath& outline)
{
    const QImage picture = m_processedImage ? m_processedImage->image() : QImage();
    if (picture.isNull()) {
        const QRectF indicator(frame.center().x() - progressIndicatorSize / 2,
                               frame.center().y() - progressIndicatorSize / 2, progressIndicatorSize,
                               progressIndicatorSize);
        ComicProgressIndicator::paint(painter, indicator, m_indicatorPhase, OVColors::textSecondary());
        return;
    }
    const QRectF target = importedImageRect(m_element, picture.size()).translated(frame.topLeft());
    const QRectF shown = target & frame;
    if (shown.isEmpty())
        return;
    // Filled through the outline with the picture as a brush, so that the outline's curved edges
    // are smooth; a clip path would cut them pixel by pixel.
    const QImage& drawn = pictureForPixels(picture, ComicPictureScaling::devicePixels(painter, target));
    QBrush brush(drawn);
    brush.setTransform(QTransform(target.width() / drawn.width(), 0, 0, target.height() / drawn.height(),
                                  target.left(), target.top()));
    painter.save();
    painter.setClipRect(shown, Qt::IntersectClip);
    painter.fillPath(outline, brush);
    painter.restore();
}

void CanvasElementView::paintPlaceholderSymbol(QPainter& painter, const QRectF& frame, const QString& symbol) const
{
    QColor color = OVColors::textSecondary();
    color.setAlphaF(color.alphaF() * placeholderSymbolOpacity);
    const QRectF rect(frame.center().x() - placeholderSymbolSize / 2, frame.center().y() - placeholderSymbolSize / 2,
                      placeholderSymbolSize, placeholderSymbolSize);
    paintSymbol(painter, symbol, rect, color);
}

// ---- Balloons ----

void CanvasElementView::paintBalloon(QPainter& painter, const QRectF& frame)
{
    if (m_element.imageData) {
        if (const ComicDecodedImage& picture = decodedPicture(); !picture.isEmpty()) {
            paintFittedPicture(painter, picture, frame);
            paintBalloonText(painter, frame, ComicTextDrawing::BalloonBody::picture);
            return;
        }
    }
    QPainterPath outline = BalloonShape{resolvedBalloonTails(m_element), m_element.balloonBubbleCount.value_or(1)}.path(frame);
    outline.setFillRule(Qt::WindingFill);
    painter.fillPath(outline, colorFromHex(m_element.fillHex));
    strokeOutline(painter, outline);
    paintBalloonText(painter, frame, ComicTextDrawing::BalloonBody::drawn);
}

// Balloons and captions are outlined as the export outlines them: the element's stroke style
// with its dashes and caps, mitred joins.
void CanvasElementView::strokeOutline(QPainter& painter, const QPainterPath& outline) const
{
    if (const std::optional<QPen> pen = ComicPDFRenderer::outlinePen(m_element, colorFromHex(m_element.strokeHex)))
        painter.strokePath(outline, *pen);
}

// ---- Captions ----

void CanvasElementView::paintCaption(QPainter& painter, const QRectF& frame)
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

void CanvasElementView::paintSticker(QPainter& painter, const QRectF& frame)
{
    if (m_element.imageData) {
        if (const ComicDecodedImage& picture = decodedPicture(); !picture.isEmpty()) {
            paintFittedPicture(painter, picture, frame);
            return;
        }
    }
    paintMissingAsset(painter, frame);
}

// A placeholder for content that is not there: the symbol above its title, centred together.
void CanvasElementView::paintMissingAsset(QPainter& painter, const QRectF& frame) const
{
    ComicTextStyle title;
    title.font = ComicTextLayout::systemFont(missingAssetTitleSize, QFont::Bold);
    title.alignment = ComicTextAlignment::center;
    title.fill = OVColors::textPrimary();
    const QString text = placeholderTitle().value_or(QString());
    const QSizeF titleSize = ComicTextDrawing::measure(text, title.font);
    const double height = missingAssetSymbolSize + missingAssetSpacing + titleSize.height();
    const double top = frame.center().y() - height / 2;
    paintSymbol(painter, QStringLiteral("photo.badge.exclamationmark"),
                QRectF(frame.center().x() - missingAssetSymbolSize / 2, top, missingAssetSymbolSize,
                       missingAssetSymbolSize),
                OVColors::textSecondary());
    const QRectF titleBox(frame.left(), top + missingAssetSymbolSize + missingAssetSpacing, frame.width(),
                          titleSize.height());
    ComicTextDrawing::draw(painter, text, titleBox, title);
}

// ---- Pictures ----

void CanvasElementView::paintFittedPicture(QPainter& painter, const ComicDecodedImage& picture, const QRectF& frame)
{
    const QRectF target = ComicDrawingTables::fittedRect(picture.size(), frame);
    if (target.isEmpty())
        return;
    if (picture.isSvg()) {
        picture.draw(painter, target);
        return;
    }
    painter.drawImage(target, pictureForPixels(picture.image(), ComicPictureScaling::devicePixels(painter, target)));
}

const ComicDecodedImage& CanvasElementView::decodedPicture() const
{
    const QByteArray& bytes = *m_element.imageData;
    // Bytes still shared with the ones decoded are those bytes: no need to compare them.
    const bool same = m_decodedBytes
        && ((m_decodedBytes->constData() == bytes.constData() && m_decodedBytes->size() == bytes.size())
            || *m_decodedBytes == bytes);
    if (!same) {
        m_decoded = ComicImageDecoder::decode(bytes);
        m_decodedBytes = bytes;
    }
    return m_decoded;
}

const QImage& CanvasElementView::pictureForPixels(const QImage& source, const QSize& pixels)
{
    // The raster painter draws 32-bit pixels; any other format would be converted again at
    // every repaint (every frame of a drag), so the picture is kept converted.
    const QImage::Format painted = source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    // Smooth scaling samples well down to half the size; below that, the picture is reduced
    // once and kept for the repaints that follow.
    if (!ComicPictureScaling::needsPrefilter(source.size(), pixels) && source.format() == painted)
        return source;
    if (m_scaledPicture.sourceKey != source.cacheKey() || m_scaledPicture.pixels != pixels) {
        const QImage scaled = ComicPictureScaling::prefiltered(source, pixels);
        m_scaledPicture = ScaledPicture{source.cacheKey(), pixels, scaled.convertToFormat(painted)};
    }
    return m_scaledPicture.image;
}
