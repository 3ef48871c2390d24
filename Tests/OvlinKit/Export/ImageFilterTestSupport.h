#pragma once

// Small images and measures the image filter tests share.

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace OvlinTest {

// A premultiplied image of one colour (#AARRGGBB, not premultiplied).
inline QImage flatImage(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(qPremultiply(colour));
    return image;
}

// A horizontal grey ramp from `from` to `to` (0 … 255), opaque.
inline QImage greyRamp(int width, int height, int from = 0, int to = 255)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int grey = from + (to - from) * x / std::max(width - 1, 1);
            image.setPixel(x, y, qRgb(grey, grey, grey));
        }
    return image;
}

// A colourful image with opaque, half-transparent and fully transparent areas and a few hard
// edges: what every filter must handle.
inline QImage mixedTestImage(int width = 37, int height = 29)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int alpha = x < width / 4 ? 0 : (y < height / 3 ? 128 : 255);
            const QRgb colour = qRgba((x * 255) / std::max(width - 1, 1), (y * 255) / std::max(height - 1, 1),
                                      (x + y) % 7 < 3 ? 230 : 20, alpha);
            image.setPixel(x, y, qPremultiply(colour));
        }
    return image;
}

// The largest difference of any channel (alpha included) between two images of one size.
inline int maxChannelDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

// Whether every pixel is a valid premultiplied pixel: no colour channel above alpha.
inline bool colourNeverAboveAlpha(const QImage& image)
{
    const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (qRed(line[x]) > alpha || qGreen(line[x]) > alpha || qBlue(line[x]) > alpha)
                return false;
        }
    }
    return true;
}

// Un-premultiplied pixel.
inline QRgb colourAt(const QImage& image, int x, int y)
{
    return qUnpremultiply(image.pixel(x, y));
}

}
