#include "CanvasContentPicture.h"

#include <QPaintDevice>
#include <cmath>

#include "Export/ComicPictureScaling.h"

namespace {

// A content bitmap of more pixels than this is not kept (64 MB): the element then draws directly.
constexpr qint64 largestContentPictureArea = qint64(4096) * 4096;

bool nearlyEqual(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) < 1e-6 && std::abs(a.y() - b.y()) < 1e-6;
}

}

bool CanvasContentPicture::suits(const QPainter& painter)
{
    return ComicPictureScaling::drawsIntoPixels(painter) && painter.worldTransform().type() <= QTransform::TxScale;
}

std::optional<CanvasContentPicture::Placement> CanvasContentPicture::placement(
    const QPainter& painter, const QRectF& frame, const QRectF& visible)
{
    Placement placement;
    placement.ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    placement.device = painter.worldTransform() * QTransform::fromScale(placement.ratio, placement.ratio);
    placement.pixels = placement.device.mapRect(visible).toAlignedRect();
    if (placement.pixels.isEmpty()
        || qint64(placement.pixels.width()) * placement.pixels.height() > largestContentPictureArea)
        return std::nullopt;
    placement.origin = placement.device.map(frame.topLeft()) - QPointF(placement.pixels.topLeft());
    placement.visibleInFrame = visible.translated(-frame.topLeft());
    return placement;
}

CanvasContentPicture::Fit CanvasContentPicture::fit(quint64 generation, const Placement& placement) const
{
    // A bitmap of more of the frame than is now shown serves too: an element moving out over the
    // page's edge shows less of the same content.
    const QRectF kept = m_visible.adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
    if (m_image.isNull() || m_generation != generation || !nearlyEqual(m_scale, placement.scale())
        || !kept.contains(placement.visibleInFrame))
        return Fit::stale;
    const QPointF topLeft = bitmapTopLeft(placement);
    return nearlyEqual(topLeft, topLeft.toPoint()) ? Fit::exact : Fit::shifted;
}

QPointF CanvasContentPicture::bitmapTopLeft(const Placement& placement) const
{
    return placement.origin + QPointF(placement.pixels.topLeft()) - m_origin;
}

void CanvasContentPicture::render(quint64 generation, const Placement& placement,
    const std::function<void(QPainter&)>& paintContent)
{
    QImage image(placement.pixels.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter content(&image);
        content.setTransform(
            placement.device * QTransform::fromTranslate(-placement.pixels.left(), -placement.pixels.top()));
        paintContent(content);
    }
    image.setDevicePixelRatio(placement.ratio);
    m_generation = generation;
    m_visible = placement.visibleInFrame;
    m_scale = placement.scale();
    m_origin = placement.origin;
    m_image = image;
    ++m_renderCount;
}

CanvasContentPicture::Drawn CanvasContentPicture::draw(QPainter& painter, quint64 generation, const QRectF& frame,
    const QRectF& visible, double opacity, QPainter::CompositionMode mode, bool takesShifted,
    const std::function<void(QPainter&)>& paintContent)
{
    const std::optional<Placement> where = placement(painter, frame, visible);
    if (!where)
        return Drawn::nothing;
    const Fit kept = fit(generation, *where);
    if (kept == Fit::stale || (kept == Fit::shifted && !takesShifted))
        render(generation, *where, paintContent);
    // The bitmap's top-left lies where the frame's top-left now falls less where it fell in the
    // bitmap, on a whole pixel when fresh, at the nearest one when shifted. Only the pixels of
    // the part shown are drawn.
    const QPoint topLeft = bitmapTopLeft(*where).toPoint();
    const QRect source = where->pixels.translated(-topLeft) & m_image.rect();

    // Opacity and blending act on the finished content as one layer.
    painter.save();
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * opacity);
    painter.setCompositionMode(mode);
    painter.drawImage(QPointF(source.topLeft() + topLeft) / where->ratio, m_image, source);
    painter.restore();
    return kept == Fit::shifted && takesShifted ? Drawn::shifted : Drawn::exact;
}
