#pragma once

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <functional>
#include <gtest/gtest.h>

#include "Export/ComicPDFDevice.h"
#include "OvlinKit/Support/PdfCheck.h"

// The same drawing on a bitmap and through the PDF device, both at one resolution, and how far
// the two pictures are apart. Anti-aliasing differs between Qt's rasteriser and poppler's, so
// edges may differ; shapes, positions and colours may not.
namespace PageComparison {

using Drawing = std::function<void(QPainter&)>;

constexpr int dpi = 150;
constexpr double pixelsPerPoint = dpi / 72.0;

inline QImage raster(QSizeF size, const Drawing& draw)
{
    QImage image(qRound(size.width() * pixelsPerPoint), qRound(size.height() * pixelsPerPoint),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixelsPerPoint, pixelsPerPoint);
    draw(painter);
    painter.end();
    return image;
}

inline QByteArray pdf(QSizeF size, const Drawing& draw)
{
    ComicPDFDevice device;
    EXPECT_TRUE(device.newPage(size));
    QPainter painter(&device);
    EXPECT_TRUE(painter.isActive());
    draw(painter);
    painter.end();
    return device.finish().value_or(QByteArray());
}

struct Difference {
    double meanChannelDifference = 255; // over all pixels and channels, 0...255
    double shareFarApart = 1;           // of pixels with a channel more than 64 apart
    qsizetype inkedPixels = 0;          // pixels of the bitmap that are not white
};

inline Difference compare(const QImage& bitmap, const QImage& fromPdf)
{
    Difference difference;
    if (bitmap.size() != fromPdf.size()) {
        ADD_FAILURE() << "sizes differ: " << bitmap.width() << "x" << bitmap.height() << " and "
                      << fromPdf.width() << "x" << fromPdf.height();
        return difference;
    }
    double total = 0;
    qsizetype farApart = 0;
    for (int y = 0; y < bitmap.height(); ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            const QRgb a = bitmap.pixel(x, y);
            const QRgb b = fromPdf.pixel(x, y);
            const int dr = std::abs(qRed(a) - qRed(b));
            const int dg = std::abs(qGreen(a) - qGreen(b));
            const int db = std::abs(qBlue(a) - qBlue(b));
            total += dr + dg + db;
            farApart += std::max({dr, dg, db}) > 64;
            difference.inkedPixels += (a & 0xFFFFFF) != 0xFFFFFF;
        }
    }
    const double pixels = double(bitmap.width()) * bitmap.height();
    difference.meanChannelDifference = total / (3 * pixels);
    difference.shareFarApart = farApart / pixels;
    return difference;
}

// Draws on both and expects the pictures to agree within anti-aliasing.
inline Difference expectAlike(QSizeF size, const Drawing& draw)
{
    const QImage bitmap = raster(size, draw);
    const QImage fromPdf = PdfCheck::rasterise(pdf(size, draw), dpi);
    const Difference difference = compare(bitmap, fromPdf);
    EXPECT_GT(difference.inkedPixels, 0) << "nothing was drawn";
    EXPECT_LT(difference.meanChannelDifference, 2.0);
    EXPECT_LT(difference.shareFarApart, 0.01);
    return difference;
}

}
