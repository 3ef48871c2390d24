#include "Export/ComicSoftShadow.h"

#include <QThreadPool>

#include "Export/ComicImageFilterSupport.h"

namespace ComicSoftShadow {

using namespace ComicImageFilterSupport;

namespace {

    // The alpha blurred on the calling thread: a pool of one thread starts none. A shadow is made
    // while painting, and the shared pool may be busy with slower work. The pool is never
    // destroyed: a drawing on another thread may still make a shadow while the process exits.
    QImage blurredAlpha(const QImage& alpha, double sigma)
    {
        struct CallingThreadOnly : QThreadPool {
            CallingThreadOnly() { setMaxThreadCount(1); }
        };
        static CallingThreadOnly* const pool = new CallingThreadOnly;
        return gaussianBlurred(alpha, sigma, pool);
    }

    // The opacity in 65536ths.
    std::uint32_t opacityLevel(double opacity)
    {
        return std::uint32_t(std::lround(std::clamp(finiteOr(opacity, 0.0), 0.0, 1.0) * 65536));
    }

    // A premultiplied black image whose alpha at (x, y) is `alphaOfRow(y)(x)`.
    template <typename AlphaOfRow> QImage blackImage(QSize size, const AlphaOfRow& alphaOfRow)
    {
        QImage image = uninitialisedImage(size, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return {};
        for (int y = 0; y < size.height(); ++y) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            const auto alphaAt = alphaOfRow(y);
            for (int x = 0; x < size.width(); ++x)
                out[x] = qRgba(0, 0, 0, int(alphaAt(x)));
        }
        return image;
    }

}

QImage of(const QImage& image, double sigma, double opacity)
{
    if (image.isNull())
        return {};
    const QImage alpha = blurredAlpha(image.convertToFormat(QImage::Format_Alpha8), sigma);
    const std::uint32_t level = opacityLevel(opacity);
    QImage shadow = blackImage(alpha.size(), [&](int y) {
        return [line = alpha.constScanLine(y), level](int x) { return (line[x] * level + 32768) >> 16; };
    });
    shadow.setDevicePixelRatio(image.devicePixelRatio());
    return shadow;
}

QImage ofRectangle(QSize size, const QRect& rectangle, double sigma, double opacity)
{
    if (size.isEmpty())
        return {};
    const QRect inside = rectangle.intersected(QRect(QPoint(), size));
    QImage row(size.width(), 1, QImage::Format_Alpha8);
    QImage column(1, size.height(), QImage::Format_Alpha8);
    row.fill(0);
    column.fill(0);
    if (!inside.isEmpty()) {
        std::fill_n(row.scanLine(0) + inside.left(), inside.width(), uchar(255));
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            column.scanLine(y)[0] = 255;
    }
    row = blurredAlpha(row, sigma);
    column = blurredAlpha(column, sigma);
    // Each line's 255 is one: their product, scaled by the opacity, is an alpha over 255.
    const std::uint64_t level = opacityLevel(opacity);
    const uchar* across = row.constScanLine(0);
    constexpr std::uint64_t denominator = 255 * std::uint64_t(65536);
    return blackImage(size, [&](int y) {
        const std::uint64_t down = column.constScanLine(y)[0] * level;
        return [across, down](
                   int x) { return std::uint32_t((across[x] * down + denominator / 2) / denominator); };
    });
}

}
