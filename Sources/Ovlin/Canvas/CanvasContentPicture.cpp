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

bool CanvasContentPicture::isFresh(quint64 generation, const Placement& placement) const
{
    return m_generation == generation && m_image.size() == placement.pixels.size()
        && nearlyEqual(m_scale, placement.scale()) && nearlyEqual(m_origin, placement.origin)
        && nearlyEqual(m_visible.topLeft(), placement.visibleInFrame.topLeft())
        && nearlyEqual(m_visible.bottomRight(), placement.visibleInFrame.bottomRight());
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

bool CanvasContentPicture::draw(QPainter& painter, quint64 generation, const QRectF& frame,
    const QRectF& visible, double opacity, QPainter::CompositionMode mode,
    const std::function<void(QPainter&)>& paintContent)
{
    const std::optional<Placement> where = placement(painter, frame, visible);
    if (!where)
        return false;
    if (!isFresh(generation, *where))
        render(generation, *where, paintContent);

    // Opacity and blending act on the finished content as one layer.
    painter.save();
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * opacity);
    painter.setCompositionMode(mode);
    painter.drawImage(QPointF(where->pixels.topLeft()) / where->ratio, m_image);
    painter.restore();
    return true;
}
