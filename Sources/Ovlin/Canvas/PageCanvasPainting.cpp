/*
 * Paints the canvas in page points, from the background up to the page border. paint() draws
 * everything in one pass and relies on paintBase() to leave the painter scaled by the zoom and
 * clipped to the page. While elements move, makeMovingLayers() renders what stands still below and
 * above them into images, and paintMovingFrame() then draws only the views in between anew for
 * each frame.
 */
#include "PageCanvasPainting.h"

#include <QPainter>
#include <QPalette>
#include <algorithm>

#include "Canvas/CanvasElementView.h"
#include "Canvas/CanvasGuideView.h"
#include "Canvas/PageTextureOverlay.h"
#include "Design/ColorHex.h"
#include "Design/OVColors.h"
#include "Export/ComicDrawingTables.h"
#include "Export/ComicParallelWork.h"
#include "Model/ComicPage.h"

namespace {

constexpr double snapLineOpacity = 0.65;
constexpr double marqueeFillOpacity = 0.08;

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

}

QRectF PageCanvasPainting::exposedPageRect(const QRect& widgetRect) const
{
    // A pixel more on every side: an element whose antialiased edge reaches into it paints it.
    const QRectF grown = QRectF(widgetRect).adjusted(-1, -1, 1, 1);
    // From widget pixels to page points: at zoom 2 a rectangle at (10, 10) of 20 by 20 grows to
    // (9, 9) of 22 by 22 and becomes (4.5, 4.5) of 11 by 11.
    return { grown.topLeft() / zoom, grown.size() / zoom };
}

void PageCanvasPainting::paint(QPainter& painter, const QRectF& exposed) const
{
    paintBase(painter, exposed);
    paintElements(painter, 0, elementViews.size(), exposed);
    paintGuides(painter);
    paintSnapLinesAndMarquee(painter);
    paintBorder(painter);
}

void PageCanvasPainting::paintBase(QPainter& painter, const QRectF& exposed) const
{
    // Filled before the scaling and the clip, so the colour covers the whole widget, also where
    // the page does not reach.
    painter.fillRect(widgetRect, OVColors::canvas(palette));
    painter.scale(zoom, zoom);
    const QSizeF size(page.width, page.height);
    // Stays set for the steps that follow in paint(): elements that reach over the page's edge are
    // cut off there.
    painter.setClipRect(QRectF(QPointF(), size));
    painter.fillRect(QRectF(QPointF(), size), colorFromHex(page.backgroundHex));
    PageTextureOverlay { page.texture.value_or(ComicPageTexture::none) }.paint(painter, size);
    for (CanvasElementView* view : masterViews)
        if (view->paintedBounds().intersects(exposed))
            view->paint(painter);
}

// Paints the views from first up to, but not including, end, in list order, so later ones lie on
// top. Views outside the exposed part are neither prepared nor painted.
void PageCanvasPainting::paintElements(
    QPainter& painter, qsizetype first, qsizetype end, const QRectF& exposed) const
{
    // Stale text bitmaps (a page just opened or turned to) are drawn on every core first; the
    // loop below then only composites them in order.
    QList<CanvasElementView*> stale;
    for (qsizetype index = first; index < end; ++index) {
        CanvasElementView* view = elementViews.at(index);
        if (view->paintedBounds().intersects(exposed) && view->prepareContentPictureElsewhere(painter))
            stale.append(view);
    }
    // The largest first: the threads then end with small bitmaps and finish close together.
    std::stable_sort(stale.begin(), stale.end(), [](const CanvasElementView* a, const CanvasElementView* b) {
        return a->preparedPictureArea() > b->preparedPictureArea();
    });
    // All prepared pictures must be finished before the loop below paints their views.
    ComicParallelWork::forRanges(int(stale.size()), nullptr, [&stale](int begin, int end) {
        for (int index = begin; index < end; ++index)
            stale.at(index)->renderPreparedContentPicture();
    });
    for (qsizetype index = first; index < end; ++index) {
        CanvasElementView* view = elementViews.at(index);
        if (view->paintedBounds().intersects(exposed))
            view->paint(painter);
    }
}

void PageCanvasPainting::paintGuides(QPainter& painter) const
{
    for (const CanvasGuideView* guide : guideViews)
        guide->paint(painter);
}

void PageCanvasPainting::paintBorder(QPainter& painter) const
{
    // The inner half of the page's border; the frame around the canvas draws the outer half.
    painter.setRenderHint(QPainter::Antialiasing, true);
    // One point wide and centred on the page's edge, so the clip leaves the inner 0.5 point: one
    // pixel at zoom 2.
    QPen border(OVColors::border(palette), 1);
    border.setCosmetic(false);
    painter.setPen(border);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0, 0, page.width, page.height));
}

// Splits the views around the moving ones. With six views of which 1 and 3 move, the lower image
// takes 0, the upper one 4 and 5, and each frame paints 1 to 3, the still view 2 included.
std::optional<PageCanvasMovingLayers> PageCanvasPainting::makeMovingLayers(const QSet<QUuid>& moving) const
{
    PageCanvasMovingLayers layers;
    layers.lowest = elementViews.size();
    for (qsizetype index = 0; index < elementViews.size(); ++index) {
        if (moving.contains(elementViews.at(index)->element().id)) {
            layers.lowest = std::min(layers.lowest, index);
            layers.highest = index;
        }
    }
    const QSize pixels = widgetRect.size() * pixelRatio;
    // No layers when none of the moving ids has a view or the canvas has no size.
    if (layers.highest < 0 || pixels.isEmpty())
        return std::nullopt;
    // The whole page counts as exposed, because the layers serve later frames whatever part those
    // repaint.
    const QRectF everything(0, 0, page.width, page.height);
    // Opaque: the canvas's colour lies under everything.
    layers.below = QImage(pixels, QImage::Format_RGB32);
    layers.below.setDevicePixelRatio(pixelRatio);
    {
        QPainter painter(&layers.below);
        paintBase(painter, everything);
        paintElements(painter, 0, layers.lowest, everything);
    }
    // A layer keeps the still elements above only while they draw over what lies beneath them.
    bool blends = false;
    // An element with another blend mode needs the pixels beneath it, which a transparent layer
    // lacks. A single one leaves the upper layer null, and paintMovingFrame() paints those views
    // directly.
    for (qsizetype index = layers.highest + 1; index < elementViews.size() && !blends; ++index)
        blends = ComicDrawingTables::compositionMode(elementViews.at(index)->element().blendMode)
            != QPainter::CompositionMode_SourceOver;
    if (!blends) {
        layers.above = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        layers.above.setDevicePixelRatio(pixelRatio);
        layers.above.fill(Qt::transparent);
        QPainter painter(&layers.above);
        // paintBase() does not run for this layer, so the scale and clip are set here.
        painter.scale(zoom, zoom);
        painter.setClipRect(everything);
        paintElements(painter, layers.highest + 1, elementViews.size(), everything);
        paintGuides(painter);
    }
    return layers;
}

void PageCanvasPainting::paintMovingFrame(
    QPainter& painter, const PageCanvasMovingLayers& layers, const QRectF& exposed) const
{
    const QRectF pageRect(0, 0, page.width, page.height);
    // Drawn before scaling: the image already holds the zoom and carries its pixel ratio.
    painter.drawImage(QPointF(), layers.below);
    painter.save();
    painter.scale(zoom, zoom);
    painter.setClipRect(pageRect);
    paintElements(painter, layers.lowest, layers.highest + 1, exposed);
    if (layers.above.isNull()) {
        paintElements(painter, layers.highest + 1, elementViews.size(), exposed);
        paintGuides(painter);
    }
    // Back to widget pixels, so that the upper layer is not scaled a second time; the scale and
    // clip are then set again for the rest.
    painter.restore();
    if (!layers.above.isNull())
        painter.drawImage(QPointF(), layers.above);
    painter.scale(zoom, zoom);
    painter.setClipRect(pageRect);
    // Kept out of the layers because snap lines change during the move.
    paintSnapLinesAndMarquee(painter);
    paintBorder(painter);
}

// Expects a painter scaled to page points. Each snap line is one point wide and centred on its
// position: a line at 100 covers 99.5 to 100.5.
void PageCanvasPainting::paintSnapLinesAndMarquee(QPainter& painter) const
{
    const QColor snap = withAlpha(OVColors::accent(), snapLineOpacity);
    for (const double x : verticalSnapLines)
        painter.fillRect(QRectF(x - 0.5, 0, 1, page.height), snap);
    for (const double y : horizontalSnapLines)
        painter.fillRect(QRectF(0, y - 0.5, page.width, 1), snap);
    if (!marqueeRect)
        return;
    // Keeps the antialiasing, pen and brush of the marquee from whatever is painted next.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(*marqueeRect, withAlpha(OVColors::accent(), marqueeFillOpacity));
    QPen outline(OVColors::accent(), 1, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
    outline.setMiterLimit(10);
    outline.setDashPattern({ 4, 3 }); // in widths: the width is 1
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(*marqueeRect);
    painter.restore();
}
