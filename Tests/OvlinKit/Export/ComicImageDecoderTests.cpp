#include <gtest/gtest.h>

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSet>

#include "Catalogs/ComicResourceLocator.h"
#include "Export/ComicImageDecoder.h"
#include "Export/ComicPDFRenderer.h"
#include "OvlinKit/Support/PageComparison.h"

namespace {

using namespace Qt::StringLiterals;

QImage sampleImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, QColor(20, 90, 200));
    return image;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return bytes;
}

// Qt writes no GIF: this one is a 1 x 1 image of one white pixel.
const QByteArray tinyGif = QByteArray::fromHex(
    "47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");

// An uncompressed 1 x 1 TGA, a format Qt could read but the decoder does not take.
const QByteArray tinyTga = QByteArray::fromHex("000002000000000000000000010001001800") + QByteArray("\x10\x20\x30", 3);

TEST(ComicImageDecoderTest, TheSixFormatsDecodeByTheirSignature)
{
    const QImage picture = sampleImage(12, 8);
    const struct {
        ComicRasterFormat format;
        QByteArray bytes;
        QSize size;
    } rows[] = {
        {ComicRasterFormat::png, encoded(picture, "png"), {12, 8}},
        {ComicRasterFormat::jpeg, encoded(picture, "jpeg"), {12, 8}},
        {ComicRasterFormat::tiff, encoded(picture, "tiff"), {12, 8}},
        {ComicRasterFormat::gif, tinyGif, {1, 1}},
        {ComicRasterFormat::webp, encoded(picture, "webp"), {12, 8}},
        {ComicRasterFormat::bmp, encoded(picture, "bmp"), {12, 8}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ComicImageDecoder::sniffRasterFormat(row.bytes), row.format);
        const ComicDecodedImage decoded = ComicPDFRenderer::decodedImage(row.bytes);
        EXPECT_FALSE(decoded.isSvg());
        EXPECT_EQ(decoded.image().size(), row.size);
        EXPECT_EQ(decoded.size(), QSizeF(row.size));
    }
    EXPECT_EQ(ComicImageDecoder::rasterFormats().size(), 6);
}

TEST(ComicImageDecoderTest, OtherBytesDecodeToNothing)
{
    const QByteArray png = encoded(sampleImage(4, 4), "png");
    const QByteArray cases[] = {
        QByteArray(),
        tinyTga,
        QByteArray("not an image at all"),
        QByteArray(4096, '\xAB'),
        png.left(20),                          // a PNG cut short
        QByteArray("\xff\xd8\xff") + QByteArray(50, 'x'),
        QByteArray("BM") + QByteArray(100, '\0'),
        QByteArray("<html><body>hi</body></html>"),
    };
    for (const QByteArray& bytes : cases)
        EXPECT_TRUE(ComicPDFRenderer::decodedImage(bytes).isEmpty()) << bytes.left(16).toHex().toStdString();
}

// Over the allocation limit a JPEG is decoded scaled to fit, other formats not at all.
TEST(ComicImageDecoderTest, LargeJpegsAreDecodedScaled)
{
    const QImage large = sampleImage(2000, 1500); // 12 MB of pixels
    const QImage jpeg = ComicImageDecoder::decodeRaster(encoded(large, "jpeg"), 1);
    EXPECT_EQ(jpeg.size(), QSize(500, 375)); // a quarter a side: 750 KB, under 1 MiB
    EXPECT_TRUE(ComicImageDecoder::decodeRaster(encoded(large, "png"), 1).isNull());
    EXPECT_EQ(ComicImageDecoder::decodeRaster(encoded(large, "png")).size(), QSize(2000, 1500));
}

// Qt keeps one allocation limit for all readers of the process: decoding plans against it and
// never changes it, and it cannot be switched off by accident.
TEST(ComicImageDecoderTest, DecodingLeavesTheProcessLimitAlone)
{
    const int saved = QImageReader::allocationLimit();
    ComicImageDecoder::installAllocationLimit(64);
    const QByteArray jpeg = encoded(sampleImage(2000, 1500), "jpeg");
    EXPECT_EQ(ComicImageDecoder::decodeRaster(jpeg, 1).size(), QSize(500, 375));
    EXPECT_EQ(ComicImageDecoder::installedAllocationLimit(), 64);
    ComicImageDecoder::installAllocationLimit(8); // below the 12 MB the JPEG takes whole
    EXPECT_EQ(ComicImageDecoder::decodeRaster(jpeg).size(), QSize(1000, 750));
    ComicImageDecoder::installAllocationLimit(0);
    EXPECT_EQ(ComicImageDecoder::installedAllocationLimit(), 1);
    QImageReader::setAllocationLimit(saved);
}

// Qt's JPEG reader fills what is missing of a file cut short and reports success.
TEST(ComicImageDecoderTest, AJpegIsCompleteWhenItsMarkersReachTheEnd)
{
    const QImage picture = sampleImage(64, 48);
    QByteArray progressive;
    {
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(picture));
    }
    QByteArray optimized;
    {
        QBuffer buffer(&optimized);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setOptimizedWrite(true);
        writer.setQuality(100);
        ASSERT_TRUE(writer.write(picture));
    }
    const QByteArray baseline = encoded(picture, "jpeg");
    for (const QByteArray& jpeg : {baseline, progressive, optimized}) {
        EXPECT_TRUE(ComicImageDecoder::isCompleteJpeg(jpeg));
        EXPECT_TRUE(ComicImageDecoder::isCompleteJpeg(jpeg + "trailing bytes"));
        EXPECT_FALSE(ComicImageDecoder::isCompleteJpeg(jpeg.chopped(2)));
        EXPECT_FALSE(ComicImageDecoder::isCompleteJpeg(jpeg.left(jpeg.size() * 2 / 3)));
        EXPECT_TRUE(ComicImageDecoder::decodeUprightRaster(jpeg.left(jpeg.size() * 2 / 3), 100).isNull());
        EXPECT_EQ(ComicImageDecoder::decodeUprightRaster(jpeg, 100).size(), QSize(64, 48));
    }
}

// A blue disc with soft edges on a transparent square, as true colour.
QImage discPicture(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 60, 200));
    painter.drawEllipse(QRectF(0, 0, side, side));
    return image;
}

// The disc in a palette of its own: the blue at every opacity, so each pixel keeps its colour.
QImage inPalette(const QImage& disc)
{
    QList<QRgb> table;
    for (int alpha = 0; alpha < 256; ++alpha)
        table.append(qRgba(30, 60, 200, alpha));
    return disc.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
}

// The largest difference of two same-sized pictures in any premultiplied channel, so that the
// colour of nearly transparent pixels counts for as little as it shows.
int largestDifference(const QImage& a, const QImage& b)
{
    EXPECT_EQ(a.size(), b.size());
    if (a.size() != b.size())
        return 255;
    const QImage left = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* l = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            for (int shift = 0; shift < 32; shift += 8)
                largest = std::max(largest, std::abs(int((l[x] >> shift) & 0xff) - int((r[x] >> shift) & 0xff)));
        }
    }
    return largest;
}

QSet<QRgb> colorsIn(const QImage& image, const QRect& area)
{
    QSet<QRgb> colors;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            colors.insert(image.pixel(x, y));
    }
    return colors;
}

// Reduced decoding gives the picture as it looks: a palette or grey picture is averaged as true
// colour, never picked or re-quantised into a palette, whatever reads it.
TEST(ComicImageDecoderTest, APaletteOrGreyPictureDecodedToABoundLooksLikeItsTrueColourSelf)
{
    const QImage palette = inPalette(discPicture(400));
    const QImage grey = discPicture(400).convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Grayscale8);
    QImage wideColorPalette = palette;
    wideColorPalette.setColorSpace(QColorSpace::DisplayP3);
    QImage paletteOpaque(palette);
    paletteOpaque.setColorTable(QList<QRgb>(256, qRgb(30, 60, 200)));
    paletteOpaque.setColor(0, qRgb(250, 250, 250));
    const struct {
        const char* name;
        QImage picture; // what the file holds
        QByteArray format;
    } rows[] = {
        {"palette PNG with transparency", palette, "png"},
        {"palette PNG with a colour profile", wideColorPalette, "png"},
        {"opaque palette PNG", paletteOpaque, "png"},
        {"grey PNG", grey, "png"},
        {"palette BMP", paletteOpaque, "bmp"},
    };
    const QRect flatMiddle(36, 36, 24, 24); // well inside the disc, 96 pixels a side
    for (const auto& row : rows) {
        const QImage trueColor = row.picture.convertToFormat(
            row.picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        const QImage expected = ComicImageDecoder::decodeUprightRaster(encoded(trueColor, "png"), 96);
        const QByteArray bytes = encoded(row.picture, row.format);
        const QImage decoded = ComicImageDecoder::decodeUprightRaster(bytes, 96);
        ASSERT_EQ(decoded.size(), QSize(96, 96)) << row.name;
        EXPECT_NE(decoded.pixelFormat().colorModel(), QPixelFormat::Indexed) << row.name;
        EXPECT_EQ(decoded.hasAlphaChannel(), row.picture.hasAlphaChannel()) << row.name;
        EXPECT_EQ(decoded.colorSpace(), expected.colorSpace()) << row.name;
        EXPECT_LE(largestDifference(decoded, expected), 2) << row.name;
        EXPECT_EQ(colorsIn(decoded, flatMiddle).size(), 1) << row.name;
        EXPECT_EQ(colorsIn(decoded, flatMiddle), colorsIn(expected, flatMiddle)) << row.name;
        // A picture that came decoded is bounded the same way.
        EXPECT_LE(largestDifference(ComicImageDecoder::boundedPicture(row.picture, 96), expected), 2) << row.name;
    }
    EXPECT_EQ(qAlpha(ComicImageDecoder::decodeUprightRaster(encoded(palette, "png"), 96).pixel(0, 0)), 0);
}

// A palette PNG needs no more memory to decode to a bound than a true-colour one of the same
// size: only the reduced image is held, under the same allocation limit.
TEST(ComicImageDecoderTest, APalettePngOverTheLimitDecodesToABoundAsTrueColourDoes)
{
    const int saved = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(4); // 1500 x 1000 at four bytes a pixel is 6 MB
    QImage palette(1500, 1000, QImage::Format_Indexed8);
    palette.setColorTable({qRgba(0, 0, 0, 0), qRgb(30, 60, 200)});
    palette.fill(1);
    const QImage trueColor = palette.convertToFormat(QImage::Format_ARGB32);
    for (const QImage& picture : {palette, trueColor}) {
        const QByteArray bytes = encoded(picture, "png");
        EXPECT_TRUE(ComicImageDecoder::decodeUprightRaster(bytes, 1500).isNull()) << picture.format();
        EXPECT_EQ(ComicImageDecoder::decodeUprightRaster(bytes, 900).size(), QSize(900, 600)) << picture.format();
        // The reduced image is still held to the limit: 1300 x 867 is over 4 MB.
        EXPECT_TRUE(ComicImageDecoder::decodeUprightRaster(bytes, 1300).isNull()) << picture.format();
    }
    QImageReader::setAllocationLimit(saved);
}

// Palette PNGs decoded to a bound are read by libpng row by row: whatever a file holds, it
// decodes or comes back null.
TEST(ComicImageDecoderTest, ABrokenPalettePngDecodedToABoundIsNothing)
{
    const QByteArray png = encoded(inPalette(discPicture(200)), "png");
    const qsizetype pixelsStart = png.indexOf("IDAT") - 4;
    const qsizetype end = png.indexOf("IEND") - 4;
    ASSERT_GT(pixelsStart, 0);
    const struct {
        const char* name;
        QByteArray bytes;
        bool decodes;
    } rows[] = {
        {"the header alone", png.left(33), false},
        {"cut in the pixels", png.left((pixelsStart + end) / 2), false},
        {"cut before the last chunk", png.left(end), true},
        {"pixels that fail their checksum", QByteArray(png).replace(end - 40, 4, QByteArray("\xa5\x5a\xa5\x5a", 4)), false},
    };
    for (const auto& row : rows) {
        const QImage decoded = ComicImageDecoder::decodeUprightRaster(row.bytes, 64);
        EXPECT_EQ(!decoded.isNull(), row.decodes) << row.name;
    }
}

const QByteArray plainSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="40" height="30">
<defs><path id="a" d="M0 0 L40 0 L40 30 Z"/></defs>
<use xlink:href="#a" fill="#20A040"/></svg>)";

TEST(ComicImageDecoderTest, SelfContainedSvgIsKeptAsVectors)
{
    const ComicDecodedImage decoded = ComicPDFRenderer::decodedImage(plainSvg);
    ASSERT_TRUE(decoded.isSvg());
    EXPECT_EQ(decoded.size(), QSizeF(40, 30));
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        decoded.draw(painter, QRectF(0, 0, 40, 30));
    }
    EXPECT_EQ(image.pixelColor(38, 2), QColor(0x20, 0xA0, 0x40));
    EXPECT_EQ(image.pixelColor(2, 28).alpha(), 0);
}

TEST(ComicImageDecoderTest, SvgThatReachesOutsideIsRefused)
{
    const QByteArray head = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="10" height="10">)";
    const QByteArray padded = head + "<!--" + QByteArray(2 * 1024 * 1024, ' ') + "--></svg>";
    const struct {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"image", head + R"(<image href="file:///etc/hostname" width="10" height="10"/></svg>)"},
        {"xlink image", head + R"(<image xlink:href="#a" width="10" height="10"/></svg>)"},
        {"entity", "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY e \"x\">]>" + head + "<text>&e;</text></svg>"},
        {"doctype", "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">" + head + "</svg>"},
        {"script", head + "<script>alert(1)</script></svg>"},
        {"foreignObject", head + "<foreignObject width=\"10\" height=\"10\"/></svg>"},
        {"outside use", head + R"(<use href="b.svg#a"/></svg>)"},
        {"outside xlink use", head + R"(<use xlink:href="b.svg#a"/></svg>)"},
        {"2 MiB", padded},
        {"zero size", R"(<svg xmlns="http://www.w3.org/2000/svg" width="0" height="10"></svg>)"},
        {"not well-formed", head + "<rect></svg>"},
        {"other root", R"(<html xmlns="http://www.w3.org/2000/svg"><svg width="10" height="10"/></html>)"},
    };
    for (const auto& row : rows) {
        EXPECT_FALSE(ComicImageDecoder::checkedSvg(row.bytes)) << row.name;
        EXPECT_TRUE(ComicPDFRenderer::decodedImage(row.bytes).isEmpty()) << row.name;
    }
}

// The library's "Modern" balloons are SVG files; one draws its picture.
TEST(ComicImageDecoderTest, ModernLibraryBalloonDrawsAsVectors)
{
    QFile file(QDir(ComicResourceLocator::resourcesDirectory())
                   .filePath(u"CompanyComicAssets/speech/modern/speech_2.svg"_s));
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "the generated asset library is not in this build's Resources";
    const ComicDecodedImage decoded = ComicPDFRenderer::decodedImage(file.readAll());
    ASSERT_TRUE(decoded.isSvg());
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        decoded.draw(painter, QRectF(0, 0, 200, 200));
    }
    int inked = 0;
    for (int y = 0; y < 200; y += 4)
        for (int x = 0; x < 200; x += 4)
            inked += image.pixelColor(x, y).alpha() > 0;
    EXPECT_GT(inked, 200);

    // Through the PDF device it stays vector paths: the same picture, and no image in the file.
    const auto draw = [&](QPainter& painter) {
        painter.fillRect(QRectF(0, 0, 144, 144), QColor(0x9A, 0xB8, 0xD8)); // shows the white body
        decoded.draw(painter, QRectF(8, 20, 128, 104));
    };
    PageComparison::expectAlike({144, 144}, draw);
    const PdfCheck::PdfFile pdf(PageComparison::pdf({144, 144}, draw));
    const PdfCheck::ToolRun images = PdfCheck::runTool(u"pdfimages"_s, {u"-list"_s, pdf.path()});
    ASSERT_TRUE(images.ran && images.exitCode == 0) << images.output.toStdString();
    // pdfimages prints a header of two lines and one line an image.
    EXPECT_EQ(images.output.trimmed().split(u'\n').size(), 2) << images.output.toStdString();
}

}
