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

bool CanvasContentPicture::draw(QPainter& painter, quint64 generation, const QRectF& frame,
    const QRectF& visible, double opacity, QPainter::CompositionMode mode,
    const std::function<void(QPainter&)>& paintContent)
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform device = painter.worldTransform() * QTransform::fromScale(ratio, ratio);
    const QRect pixels = device.mapRect(visible).toAlignedRect();
    if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > largestContentPictureArea)
        return false;

    const QPointF origin = device.map(frame.topLeft()) - QPointF(pixels.topLeft());
    const QRectF visibleInFrame = visible.translated(-frame.topLeft());
    const QPointF scale(device.m11(), device.m22());
    const bool fresh = m_generation == generation && m_image.size() == pixels.size()
        && nearlyEqual(m_scale, scale) && nearlyEqual(m_origin, origin)
        && nearlyEqual(m_visible.topLeft(), visibleInFrame.topLeft())
        && nearlyEqual(m_visible.bottomRight(), visibleInFrame.bottomRight());
    if (!fresh) {
        QImage image(pixels.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter content(&image);
            content.setTransform(device * QTransform::fromTranslate(-pixels.left(), -pixels.top()));
            paintContent(content);
        }
        image.setDevicePixelRatio(ratio);
        m_generation = generation;
        m_visible = visibleInFrame;
        m_scale = scale;
        m_origin = origin;
        m_image = image;
        ++m_renderCount;
    }

    // Opacity and blending act on the finished content as one layer.
    painter.save();
    painter.resetTransform();
    painter.setOpacity(painter.opacity() * opacity);
    painter.setCompositionMode(mode);
    painter.drawImage(QPointF(pixels.topLeft()) / ratio, m_image);
    painter.restore();
    return true;
}
