#include "PageTextureOverlay.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "Canvas/CanvasStroke.h"
#include "Model/EnumTable.h"

namespace {

constexpr double hairlineWidth = 0.6;

}

quint64 PageTextureOverlay::seed(ComicPageTexture texture)
{
    // The platform's string hash is keyed anew in every process; a texture keeps its look
    // from one launch to the next only with a fixed hash.
    quint64 hash = 14695981039346656037ull;
    for (const char byte : rawValue(texture).toUtf8()) {
        hash ^= quint8(byte);
        hash *= 1099511628211ull;
    }
    return hash;
}

QColor PageTextureOverlay::color() const
{
    const bool dark = texture == ComicPageTexture::grunge || texture == ComicPageTexture::photocopy;
    QColor black(Qt::black);
    black.setAlphaF(dark ? 0.07f : 0.035f);
    return black;
}

QList<QLineF> PageTextureOverlay::lines(const QSizeF& size) const
{
    QList<QLineF> lines;
    if (texture == ComicPageTexture::none || !std::isfinite(size.width()) || !std::isfinite(size.height()))
        return lines;
    const quint64 value = seed(texture);
    const quint64 spacing = value % 12 + 5;
    const quint64 start = value % 7;
    for (quint64 i = 0;; ++i) {
        const quint64 y = start + i * spacing;
        if (double(y) > size.height())
            break;
        // The right end sits one point higher, level or one point lower.
        const double tilt = double((value % 3 + y % 3) % 3) - 1;
        lines.append(QLineF(0, double(y), size.width(), double(y) + tilt));
    }
    return lines;
}

void PageTextureOverlay::paint(QPainter& painter, const QSizeF& size) const
{
    const QColor ink = color();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const QLineF& line : lines(size)) {
        QPainterPath path;
        path.moveTo(line.p1());
        path.lineTo(line.p2());
        strokeCanvasPath(painter, path, ink, hairlineWidth);
    }
    painter.restore();
}
