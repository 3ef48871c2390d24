/*
 * Draws a page as a small card with a shadow, either straight to a painter or into an image for
 * the cache. marks() scales the elements to card coordinates, drawCard() paints them between
 * background and border, and renderCard() wraps that in an image at a pixel ratio.
 * paintThumbnail() joins the parts on screen: shadow first, then the cached miniature, or the bare
 * card on a miss. The widget repaints on imageReady, and that repaint asks the cache again. The
 * shadow images are the one state the drawing functions share.
 */
#include "PageThumbnailView.h"

#include <QHash>
#include <QPainter>
#include <cmath>

#include "Canvas/CanvasStroke.h"
#include "Design/ColorHex.h"
#include "Design/OVColors.h"
#include "Export/ComicShapeGeometry.h"
#include "Export/ComicSoftShadow.h"
#include "Panels/PageThumbnailCache.h"

namespace {

constexpr double pageCornerRadius = 3;
constexpr double markCornerRadius = 1;
constexpr double markMinimumSide = 2;
constexpr double markOutlineWidth = 0.5;
constexpr double borderWidth = 1;
constexpr double pageThumbnailShadowOpacity = 0.08;
constexpr double shadowBlurRadius = 2;
constexpr QPointF shadowOffset{0, 1};

// A mark side: the scaled length, but never under 2 points; NaN fails the test and becomes 2.
double markSide(double scaled)
{
    return scaled >= markMinimumSide ? scaled : markMinimumSide;
}

bool isDrawableSize(double side)
{
    // Infinity and NaN are refused as well as zero and negative sides, because marks() divides by
    // the page's size.
    return std::isfinite(side) && side > 0;
}

QPainterPath roundedBox(const QRectF& rect, double radius)
{
    return ComicShapeGeometry::roundedRectangle(rect, radius, ComicShapeGeometry::CornerStyle::continuous);
}

// The card's shape in black at the shadow's opacity, blurred, with `margin` pixels on each side.
QImage makeShadowImage(qreal ratio, int margin)
{
    // Rounded up so that a fractional ratio loses no edge: at ratio 1.5 and margin 4 the image is
    // 108 x 138 pixels.
    const QSize pixels(int(std::ceil((PageThumbnailView::cardWidth + 2 * margin) * ratio)),
                       int(std::ceil((PageThumbnailView::cardHeight + 2 * margin) * ratio)));
    QImage mask(pixels, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        painter.translate(margin, margin);
        painter.fillPath(PageThumbnailView::cardOutline(), Qt::black);
    }
    // The ratio is set only after painting. A painter opened on an image that already has it would
    // scale by it a second time.
    mask.setDevicePixelRatio(ratio);
    // The card's shadow spreads to a standard deviation of 2/sqrt(3) of half its blur radius.
    const double sigma = shadowBlurRadius / 2 * ratio * 2 / std::sqrt(3.0);
    // At ratio 1 sigma is about 1.15 pixels and at ratio 2 about 2.31, so the blur looks equally
    // wide on both.
    return ComicSoftShadow::of(mask, sigma, pageThumbnailShadowOpacity);
}

}

QList<PageThumbnailMark> PageThumbnailView::marks(const ComicPage& page)
{
    QList<PageThumbnailMark> result;
    if (!isDrawableSize(page.width) || !isDrawableSize(page.height))
        return result;
    const double scaleX = cardWidth / page.width;
    const double scaleY = cardHeight / page.height;
    const qsizetype count = std::min<qsizetype>(page.elements.size(), maximumMarkCount);
    result.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const ComicElement& element = page.elements[i];
        const CanvasRect& frame = element.frame;
        // On a 640 x 840 page, an element at (100, 200) sized 10 x 300 scales to 1 x 30 and is
        // widened to 2 x 30. Its centre (10.5, 35) comes from the unwidened frame, so the mark
        // spans x 9.5 to 11.5 and grows evenly to both sides.
        const double width = markSide(frame.size.width / page.width * cardWidth);
        const double height = markSide(frame.size.height / page.height * cardHeight);
        const QPointF centre((frame.origin.x + frame.size.width / 2) * scaleX,
                             (frame.origin.y + frame.size.height / 2) * scaleY);
        // An element placed at a position that is not a number has nowhere to be drawn.
        if (!std::isfinite(centre.x()) || !std::isfinite(centre.y()))
            continue;
        result.append({element.id,
                       QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height),
                       colorFromHex(element.fillHex), colorFromHex(element.strokeHex)});
    }
    return result;
}

QPainterPath PageThumbnailView::cardOutline()
{
    return roundedBox(QRectF(0, 0, cardWidth, cardHeight), pageCornerRadius);
}

void PageThumbnailView::drawCard(QPainter& painter, const ComicPage& page, const QColor& border, bool withMarks)
{
    const QPainterPath outline = cardOutline();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, colorFromHex(page.backgroundHex));
    if (withMarks) {
        // The marks go on a layer that is then cut to the outline, so that the clip is smooth:
        // a clip path on a raster painter has hard edges.
        const QRect layerPixels = painter.transform().mapRect(outline.boundingRect()).toAlignedRect();
        // The layer is in the painter's transformed pixels, rounded outward, so marks are drawn at
        // full resolution: a card at the origin scaled by 2 gets 128 x 168 pixels.
        QImage layer(layerPixels.size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        {
            QPainter marks(&layer);
            marks.setRenderHint(QPainter::Antialiasing);
            // The combined transform maps a card point as the target painter does and then shifts
            // it, so that the layer's pixel (0, 0) is the top-left of layerPixels.
            marks.translate(-layerPixels.topLeft());
            marks.setTransform(painter.transform(), true);
            // The qualified name is needed because the local painter called marks hides the
            // function.
            for (const PageThumbnailMark& mark : PageThumbnailView::marks(page)) {
                const QPainterPath box = roundedBox(mark.rect, markCornerRadius);
                marks.fillPath(box, mark.fill);
                strokeCanvasPath(marks, box, mark.stroke, markOutlineWidth);
            }
            // The mask covers the whole layer, so that everything outside the outline goes too.
            QImage mask(layer.size(), QImage::Format_ARGB32_Premultiplied);
            mask.fill(Qt::transparent);
            QPainter maskPainter(&mask);
            maskPainter.setRenderHint(QPainter::Antialiasing);
            maskPainter.translate(-layerPixels.topLeft());
            maskPainter.setTransform(painter.transform(), true);
            maskPainter.fillPath(outline, Qt::black);
            // The mask's painter must finish before the mask is read as an image below.
            maskPainter.end();
            marks.resetTransform();
            // DestinationIn multiplies what is already on the layer by the mask's alpha: marks
            // inside the outline stay, those outside vanish, and the edge pixels fade in
            // proportion.
            marks.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            marks.drawImage(0, 0, mask);
        }
        // The layer already holds transformed pixels, so it is copied without a transform. The old
        // one is put back because the border is still to be stroked in card coordinates.
        const QTransform transform = painter.transform();
        painter.resetTransform();
        painter.drawImage(layerPixels.topLeft(), layer);
        painter.setTransform(transform);
    }
    // The border comes last so that marks reaching the edge do not cover it.
    strokeCanvasPath(painter, outline, border, borderWidth);
    painter.restore();
}

QImage PageThumbnailView::renderCard(const ComicPage& page, qreal devicePixelRatio, const QColor& border)
{
    // A ratio that is zero, negative or NaN counts as 1, which keeps the image from being empty.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    // Rounded up to whole pixels: ratio 1.25 gives 80 x 105, and ratio 1.1 gives 71 x 93 instead
    // of 70.4 x 92.4.
    QImage image(QSize(int(std::ceil(cardWidth * ratio)), int(std::ceil(cardHeight * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.scale(ratio, ratio);
        drawCard(painter, page, border, true);
    }
    // Set after painting, as for the shadow mask; from here on the image measures its size in
    // points when drawn.
    image.setDevicePixelRatio(ratio);
    return image;
}

void PageThumbnailView::drawShadow(QPainter& painter, const QPointF& cardTopLeft)
{
    // Filled on demand with one image per pixel ratio and kept for the life of the program. No
    // lock guards it, hence the GUI thread rule.
    static QHash<qreal, QImage> shadows;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    auto found = shadows.find(ratio);
    if (found == shadows.end())
        found = shadows.insert(ratio, makeShadowImage(ratio, shadowMargin));
    // The image starts one margin outside the card: for a card at (4, 4) it is drawn at (0, 1).
    painter.drawImage(cardTopLeft + shadowOffset - QPointF(shadowMargin, shadowMargin), *found);
}

void PageThumbnailView::paintThumbnail(QPainter& painter, const QPointF& cardTopLeft, const ComicPage& page,
                                       PageThumbnailCache* cache, const QColor& border)
{
    drawShadow(painter, cardTopLeft);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    // Without a cache there is never a miniature, so the bare card is the final picture.
    if (const std::optional<QImage> miniature = cache ? cache->miniature(page, ratio, border) : std::nullopt) {
        painter.drawImage(cardTopLeft, *miniature);
        return;
    }
    // drawCard() works at the origin, so the painter is moved to the card's place for the call.
    painter.save();
    painter.translate(cardTopLeft);
    drawCard(painter, page, border, false);
    painter.restore();
}

PageThumbnailView::PageThumbnailView(PageThumbnailCache* cache, QWidget* parent)
    : QWidget(parent), m_cache(cache)
{
    setFixedSize(sizeHint());
    // The signal is taken for any finished miniature, not just this page's; a repaint for another
    // page merely looks up the cache again.
    if (m_cache)
        connect(m_cache, &PageThumbnailCache::imageReady, this, qOverload<>(&QWidget::update));
}

void PageThumbnailView::setPage(const ComicPage& page)
{
    // Setting an equal page causes no repaint, so owners may pass the page again freely.
    if (page == m_page)
        return;
    m_page = page;
    update();
}

QSize PageThumbnailView::sizeHint() const
{
    // The margin counts on both sides: 64 + 8 by 84 + 8, which is 72 x 92.
    return QSize(int(cardWidth) + 2 * shadowMargin, int(cardHeight) + 2 * shadowMargin);
}

void PageThumbnailView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintThumbnail(painter, QPointF(shadowMargin, shadowMargin), m_page, m_cache, OVColors::border(palette()));
}
