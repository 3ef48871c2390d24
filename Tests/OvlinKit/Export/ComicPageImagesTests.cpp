#include <gtest/gtest.h>

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <cmath>

#include "Export/ComicExportService.h"
#include "Export/ComicPageImages.h"
#include "Model/ComicProject.h"
#include "OvlinKit/Support/PhotoLikeImage.h"
#include "OvlinKit/TestSupport.h"

namespace {

using namespace ComicExportService;
using F = ComicExportFormat;

ComicProject projectOf(const ComicPage& page)
{
    return ComicProject(ComicProject::currentFormatVersion, QUuid::createUuid(), QStringLiteral("Colours"), {}, {},
                        {page});
}

ComicPage pageOf(double width, double height, const QString& background)
{
    ComicPage page = ComicPage::blank(1);
    page.width = width;
    page.height = height;
    page.backgroundHex = background;
    return page;
}

ComicExportOptions optionsFor(F format, qint64 dpi, double bleed = 0, bool cropMarks = false)
{
    return ComicExportOptions(format, dpi, std::nullopt, bleed, cropMarks, 0.8, ComicExportColorProfile::sRGB,
                              ComicRasterPackaging::automatic, ComicRasterArrangement::pageImages, 1080, 0,
                              ComicExportMetadata(QString(), QString(), QString(), QStringLiteral("en"),
                                                  ComicReadingDirection::leftToRight));
}

QImage exported(const ComicProject& project, const ComicExportOptions& options)
{
    QImage image = QImage::fromData(exportProject(project, options).data);
    EXPECT_FALSE(image.isNull());
    return image;
}

QByteArray encodedPNG(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A page whose one image element shows a photograph: something JPEG quality visibly changes.
ComicProject photoPage()
{
    ComicPage page = pageOf(200, 150, QStringLiteral("#FFFFFF"));
    ComicElement photo = OvlinTest::elementAt(ComicElementKind::image, {0, 0, 200, 150});
    photo.imageData = encodedPNG(OvlinTest::photoLikeImage(400, 300));
    page.elements = {photo};
    return projectOf(page);
}

bool isNear(QRgb pixel, QRgb expected, int tolerance = 3)
{
    return std::abs(qRed(pixel) - qRed(expected)) <= tolerance
        && std::abs(qGreen(pixel) - qGreen(expected)) <= tolerance
        && std::abs(qBlue(pixel) - qBlue(expected)) <= tolerance;
}

// At 288 dpi (4 pixels a point) with a bleed of 9 points, the top-left crop mark runs along
// y = 9 points from 2.25 to 7 points across: pixel (18, 35) lies on it, (1, 1) in the bleed
// away from every mark, and (60, 60) on the page.
TEST(ComicPageImages, TheBleedHoldsThePageBackgroundAndTheMarksWhenAsked)
{
    const QRgb blue = qRgb(0x33, 0x66, 0xCC);
    const ComicProject project = projectOf(pageOf(100, 100, QStringLiteral("#3366CC")));

    const QImage marked = exported(project, optionsFor(F::png, 288, 9, true));
    ASSERT_EQ(marked.size(), QSize(472, 472));
    EXPECT_TRUE(isNear(marked.pixel(1, 1), blue));
    EXPECT_TRUE(isNear(marked.pixel(60, 60), blue));
    // Black at 70 % over the marks' white underlay.
    EXPECT_NEAR(qGray(marked.pixel(18, 35)), 77, 12) << "no crop mark";

    const QImage unmarked = exported(project, optionsFor(F::png, 288, 9, false));
    EXPECT_TRUE(isNear(unmarked.pixel(18, 35), blue));

    // A negative bleed is none: no margin, and no marks even when asked.
    const QImage negative = exported(project, optionsFor(F::png, 288, -4, true));
    const QImage none = exported(project, optionsFor(F::png, 288, 0, false));
    EXPECT_EQ(negative.size(), QSize(400, 400));
    EXPECT_EQ(negative, none);
}

// On a dark page the marks keep their black at 70 % and get a white underlay: the mark pixel
// (18, 35) and the underlay beside it (18, 33) differ by more than half the range, while the
// bleed away from the marks keeps the page's colour.
TEST(ComicPageImages, CropMarksShowOverADarkBleed)
{
    const QRgb night = qRgb(0x1B, 0x1B, 0x2F);
    const QImage marked = exported(projectOf(pageOf(100, 100, QStringLiteral("#1B1B2F"))), optionsFor(F::png, 288, 9, true));
    ASSERT_EQ(marked.size(), QSize(472, 472));
    EXPECT_GE(std::abs(qGray(marked.pixel(18, 35)) - qGray(marked.pixel(18, 33))), 128);
    EXPECT_TRUE(isNear(marked.pixel(1, 1), night));
    EXPECT_TRUE(isNear(marked.pixel(60, 60), night));
}

// Every file says the resolution it was drawn at, so that it prints at the page's size.
TEST(ComicPageImages, FilesCarryTheExportResolution)
{
    const ComicProject project = projectOf(pageOf(40, 30, QStringLiteral("#FFFFFF")));
    for (const F format : {F::png, F::jpeg, F::tiff})
        for (const qint64 dpi : {72, 300}) {
            const QImage image = exported(project, optionsFor(format, dpi));
            EXPECT_EQ(std::lround(image.dotsPerMeterX() * 0.0254), dpi) << rawValue(format).toStdString() << " " << dpi;
            EXPECT_EQ(std::lround(image.dotsPerMeterY() * 0.0254), dpi) << rawValue(format).toStdString() << " " << dpi;
        }
}

// A picture of one-pixel black and white squares drawn at a third of its pixel size or less
// averages to grey in a raster page; sampled without a prefilter it would keep whole black and
// white pixels or beat into moiré.
TEST(ComicPageImages, FinePicturesDrawnSmallAverageInsteadOfAliasing)
{
    QImage checkerboard(600, 600, QImage::Format_RGB32);
    for (int y = 0; y < checkerboard.height(); ++y)
        for (int x = 0; x < checkerboard.width(); ++x)
            checkerboard.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    ComicPage page = pageOf(100, 100, QStringLiteral("#FFFFFF"));
    ComicElement picture = OvlinTest::elementAt(ComicElementKind::image, {0, 0, 100, 100});
    picture.imageData = encodedPNG(checkerboard);
    picture.strokeWidth = 0;
    page.elements = {picture};
    const ComicProject project = projectOf(page);
    for (const qint64 dpi : {100, 144}) {
        const QImage image = exported(project, optionsFor(F::png, dpi));
        const int inset = int(dpi / 10);
        int lightest = 0;
        int darkest = 255;
        for (int y = inset; y < image.height() - inset; ++y)
            for (int x = inset; x < image.width() - inset; ++x) {
                lightest = std::max(lightest, qGray(image.pixel(x, y)));
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
            }
        EXPECT_GT(darkest, 90) << dpi << " dpi";
        EXPECT_LT(lightest, 165) << dpi << " dpi";
    }
}

// The quality is held to 0.1...1.0 (NaN as 0.1): the files equal those written at the bounds.
// PNG and TIFF ignore it.
TEST(ComicPageImages, JPEGQualityIsClampedAndIgnoredElsewhere)
{
    const ComicProject project = photoPage();
    const auto bytesAt = [&](F format, double quality) {
        ComicExportOptions options = optionsFor(format, 72);
        options.jpegQuality = quality;
        return exportProject(project, options).data;
    };
    EXPECT_EQ(bytesAt(F::jpeg, 0), bytesAt(F::jpeg, 0.1));
    EXPECT_EQ(bytesAt(F::jpeg, -3), bytesAt(F::jpeg, 0.1));
    EXPECT_EQ(bytesAt(F::jpeg, std::nan("")), bytesAt(F::jpeg, 0.1));
    EXPECT_EQ(bytesAt(F::jpeg, 1.5), bytesAt(F::jpeg, 1.0));
    EXPECT_LT(bytesAt(F::jpeg, 0.1).size() * 3, bytesAt(F::jpeg, 1.0).size());
    EXPECT_EQ(bytesAt(F::png, 0), bytesAt(F::png, 1));
    EXPECT_EQ(bytesAt(F::tiff, 0), bytesAt(F::tiff, 1));
}

// Drawn in sRGB and converted as a whole: the file names Display P3 and pure sRGB red moves
// inside the wider gamut, while sRGB output keeps it where it was.
TEST(ComicPageImages, DisplayP3FilesCarryTheProfileAndKeepTheLook)
{
    const ComicProject project = projectOf(pageOf(40, 30, QStringLiteral("#FF0000")));
    for (const F format : {F::png, F::jpeg, F::tiff}) {
        SCOPED_TRACE(rawValue(format).toStdString());
        ComicExportOptions options = optionsFor(format, 72);
        options.jpegQuality = 1;
        const QImage srgb = exported(project, options);
        EXPECT_EQ(srgb.colorSpace().primaries(), QColorSpace::Primaries::SRgb);
        EXPECT_TRUE(isNear(srgb.pixel(20, 15), qRgb(255, 0, 0)));

        options.colorProfile = ComicExportColorProfile::displayP3;
        const QImage p3 = exported(project, options);
        EXPECT_EQ(p3.colorSpace().primaries(), QColorSpace::Primaries::DciP3D65);
        // sRGB red in Display P3 is about (234, 51, 35).
        EXPECT_TRUE(isNear(p3.pixel(20, 15), qRgb(234, 51, 35), 4)) << std::hex << p3.pixel(20, 15);
        // Converted back it is red again: the colour kept its look.
        EXPECT_TRUE(isNear(p3.convertedToColorSpace(QColorSpace::SRgb).pixel(20, 15), qRgb(255, 0, 0), 4));
    }
}

TEST(ComicPageImages, EncodingsFollowTheFormat)
{
    EXPECT_EQ(imageEncoding(F::images), ImageEncoding::png);
    EXPECT_EQ(imageEncoding(F::png), ImageEncoding::png);
    EXPECT_EQ(imageEncoding(F::jpeg), ImageEncoding::jpeg);
    EXPECT_EQ(imageEncoding(F::tiff), ImageEncoding::tiff);
    for (const F format : {F::pdf, F::epub, F::cbz})
        EXPECT_EQ(imageEncoding(format), std::nullopt);
    EXPECT_EQ(encodingExtension(ImageEncoding::jpeg), QStringLiteral("jpg"));
}

}
