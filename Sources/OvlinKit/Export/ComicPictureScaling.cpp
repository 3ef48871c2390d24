/*
 * Draws pictures smoothly at small sizes by choosing between two routes. On a raster painter the
 * target is measured in device pixels and the picture is reduced to that size when it is much
 * larger; on other devices it is passed on whole.
 */
#include "Export/ComicPictureScaling.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ComicPictureScaling {

bool needsPrefilter(QSize source, QSize covered)
{
    // Exactly half size still passes: 200 pixels over 100 are drawn directly, 201 over 100 are
    // reduced.
    return source.width() > 2 * covered.width() || source.height() > 2 * covered.height();
}

QSize devicePixels(const QPainter& painter, const QRectF& rect)
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QRectF mapped = painter.worldTransform().mapRect(rect);
    // Beyond this many pixels no picture needs reducing.
    static constexpr double largestSide = 1 << 24;
    const auto pixels = [ratio](double extent) {
        const double scaled = std::ceil(extent * ratio);
        // An infinite or NaN extent has no usable size and counts as one pixel.
        return std::isfinite(scaled) ? int(std::clamp(scaled, 1.0, largestSide)) : 1;
    };
    return QSize(pixels(mapped.width()), pixels(mapped.height()));
}

QImage prefiltered(const QImage& source, QSize covered)
{
    if (source.isNull() || !needsPrefilter(source.size(), covered))
        return source;
    // Each axis is reduced to the pixels it covers, never enlarged.
    const QSize reduced(std::min(source.width(), covered.width()), std::min(source.height(), covered.height()));
    // The axes are limited separately, so the aspect ratio may change: 1000 by 50 over 100 by 80
    // becomes 100 by 50.
    return source.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool drawsIntoPixels(const QPainter& painter)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster;
}

void drawSmoothly(QPainter& painter, const QRectF& target, const QImage& image)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (drawsIntoPixels(painter))
        painter.drawImage(target, prefiltered(image, devicePixels(painter, target)));
    else
        painter.drawImage(target, image);
    painter.restore();
}

}
