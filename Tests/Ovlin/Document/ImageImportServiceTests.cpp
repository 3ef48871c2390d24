/*
 * Checks the import step that turns picture bytes or a picture file into a bounded, upright JPEG
 * or PNG, and the suggestion of how a picture should fill its frame. Most tests encode a marked
 * picture, blue in the top-left corner and red elsewhere, run it through the import and decode the
 * result to compare size, format and corner colours. Input that cannot be imported must end in an
 * ImportError with one fixed message. Tests that depend on Qt's allocation limit set it through a
 * scope object, since the limit is shared by the process.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Document/ImageImportService.h"
#include "Catalogs/ComicResourceLocator.h"
#include "Export/ComicImageDecoder.h"
#include "Ovlin/Support/ImportPictures.h"

using namespace ImportPictures;
using ImageImportService::ImportError;

namespace {

const QString unsupported = QStringLiteral("The selected file is not a supported image.");

// Qt's readers keep one allocation limit for the process; a test that needs another puts the
// old one back.
class AllocationLimitScope {
public:
    // The object must have a name: an unnamed one would be destroyed at the end of its statement
    // and restore the limit at once.
    explicit AllocationLimitScope(int megabytes) { QImageReader::setAllocationLimit(megabytes); }
    ~AllocationLimitScope() { QImageReader::setAllocationLimit(m_saved); }

private:
    // Member initialisers run before the constructor's body, so this holds the limit as it was
    // before the change.
    int m_saved = QImageReader::allocationLimit();
};

QByteArray normalized(const QByteArray& bytes, int bound)
{
    return ImageImportService::normalizedImageData(bytes, bound);
}

// The message of the ImportError thrown, or "no error".
template <typename Call>
QString importMessage(Call call)
{
    try {
        call();
    } catch (const ImportError& error) {
        // Every refusal checked through this helper must be of this case. An exception of another
        // type is not caught and fails the test.
        EXPECT_EQ(error.errorCase(), ImportError::Case::unreadableImage);
        return error.message();
    }
    return QStringLiteral("no error");
}

// Takes x and y as fractions of the picture, so the same spot can be probed at any size. At a
// width of 64, 0.1 gives column 6 and 0.9 gives column 56.
QColor colorAt(const QImage& image, double x, double y)
{
    return image.pixelColor(int(x * (image.width() - 1)), int(y * (image.height() - 1)));
}

// The bounds are loose because JPEG coding and scaling shift the colours a little.
bool isBlue(const QColor& color) { return color.blue() > 150 && color.red() < 100; }
bool isRed(const QColor& color) { return color.red() > 150 && color.blue() < 100; }

}

TEST(ImageImportService, TheLongerSideIsBoundedAndSmallerImagesKeepTheirSize)
{
    // The shorter side follows the aspect and is rounded: 200 x 64 / 300 = 42.67 gives 43.
    const struct {
        QSize stored;
        const char* format;
        QSize expected;
    } rows[] = {
        {{300, 200}, "jpeg", {64, 43}}, // landscape: the width gets the bound
        {{200, 300}, "jpeg", {43, 64}}, // portrait: the height does
        {{300, 200}, "png", {64, 43}},  // a reader that scales itself
        {{300, 200}, "bmp", {64, 43}},  // a reader that cannot: scaled afterwards
        {{50, 40}, "jpeg", {50, 40}},   // within the bound: untouched
    };
    for (const auto& row : rows) {
        const QByteArray out = normalized(encoded(marked(row.stored.width(), row.stored.height()), row.format), 64);
        const Decoded result = decoded(out);
        EXPECT_EQ(result.format, "jpeg") << row.format;
        EXPECT_EQ(result.image.size(), row.expected) << row.format;
        EXPECT_TRUE(isBlue(colorAt(result.image, 0.1, 0.1)));
        EXPECT_TRUE(isRed(colorAt(result.image, 0.9, 0.9)));
    }
}

TEST(ImageImportService, APhotoOverTheDefaultAllocationLimitIsDecodedScaled)
{
    const AllocationLimitScope qtDefault(128); // 9000 x 6000 x 4 bytes is 216 MB
    QByteArray photo;
    {
        // The block frees the uncompressed picture before the import starts, so the two are not in
        // memory together.
        const QImage large = marked(9000, 6000);
        photo = encoded(large, "jpeg", 50);
    }
    // Off the GUI thread, as the photo story runs it.
    const QByteArray out = std::async(std::launch::async, [&photo] {
                               return normalized(photo, ImageImportService::defaultMaximumPixelSize);
                           }).get();
    // The default bound is 4096 on the longer side, and 6000 x 4096 / 9000 = 2730.67 gives 2731.
    EXPECT_EQ(decoded(out).image.size(), QSize(4096, 2731));
}

// A palette PNG is taken wherever a true-colour PNG of the same size is: at 6000 x 6000 it is
// over Qt's default limit whole, and is read straight to the bound.
TEST(ImageImportService, ALargePalettePngImportsAtTheBound)
{
    const AllocationLimitScope qtDefault(128); // 6000 x 6000 x 4 bytes is 137 MB
    QImage palette(6000, 6000, QImage::Format_Indexed8);
    // Entry 0 is fully transparent and entry 1 an opaque blue. The fill below makes every pixel
    // blue before one quarter is cleared.
    palette.setColorTable({qRgba(0, 0, 0, 0), qRgb(30, 60, 200)});
    palette.fill(1);
    // Indexed8 stores one byte per pixel, so 3000 zero bytes set the left 3000 pixels of a row to
    // entry 0.
    for (int y = 0; y < 3000; ++y)
        std::memset(palette.scanLine(y), 0, 3000); // a transparent top-left quarter
    const Decoded result = decoded(normalized(encoded(palette, "png"), ImageImportService::defaultMaximumPixelSize));
    EXPECT_EQ(result.format, "png");
    ASSERT_EQ(result.image.size(), QSize(4096, 4096));
    // The quarter's edge falls at 3000 x 4096 / 6000 = 2048, so this point lies well inside the
    // transparent part and the next one well inside the blue. PNG is lossless, which allows an
    // exact comparison.
    EXPECT_EQ(qAlpha(result.image.pixel(100, 100)), 0);
    EXPECT_EQ(result.image.pixel(3000, 3000), qRgb(30, 60, 200));
}

TEST(ImageImportService, ASidewaysPhotoComesOutUprightWithoutItsTag)
{
    // Stored 300 x 200 with the blue corner top-left; displayed turned a quarter clockwise.
    const QByteArray sideways = withOrientation(encoded(marked(300, 200), "jpeg", 95), 6);
    // The bound of 1000 exceeds both sides, so the photo is only turned. With 64 it is also
    // scaled, and the sides still come out swapped.
    for (const auto& [bound, size] : {std::pair{1000, QSize(200, 300)}, std::pair{64, QSize(43, 64)}}) {
        const QByteArray out = normalized(sideways, bound);
        const Decoded result = decoded(out);
        EXPECT_EQ(result.image.size(), size);
        // The pixels themselves have been turned, so a tag left in the output would make a viewer
        // turn them a second time.
        EXPECT_EQ(result.transformation, QImageIOHandler::TransformationNone);
        EXPECT_FALSE(out.contains("Exif"));
        EXPECT_TRUE(isBlue(colorAt(result.image, 0.9, 0.1))); // the corner is now top-right
        EXPECT_TRUE(isRed(colorAt(result.image, 0.1, 0.1)));
    }
}

TEST(ImageImportService, AlphaInThePixelFormatKeepsPngAndSourceTextIsDropped)
{
    // Every pixel is opaque, yet the format has an alpha channel. It is the channel that decides
    // for PNG, not the pixels' values.
    QImage opaqueWithAlpha = marked(40, 30, QImage::Format_ARGB32);
    opaqueWithAlpha.setText(QStringLiteral("Comment"), QStringLiteral("taken at home"));
    QImage opaque = marked(40, 30);
    opaque.setText(QStringLiteral("Comment"), QStringLiteral("taken at home"));
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray format;
    } rows[] = {
        {"opaque RGBA PNG", encoded(opaqueWithAlpha, "png"), "png"},
        {"RGB PNG", encoded(opaque, "png"), "jpeg"},
        {"JPEG", encoded(opaque, "jpeg"), "jpeg"},
    };
    for (const auto& row : rows) {
        // Proves that the source really carries the text; otherwise its absence from the output
        // would show nothing.
        ASSERT_TRUE(row.bytes.contains("taken at home")) << row.name;
        const QByteArray out = normalized(row.bytes, 4096);
        const Decoded result = decoded(out);
        EXPECT_EQ(result.format, row.format) << row.name;
        EXPECT_EQ(result.image.size(), QSize(40, 30)) << row.name;
        EXPECT_TRUE(result.image.textKeys().isEmpty()) << row.name;
        EXPECT_FALSE(out.contains("taken at home")) << row.name;
    }
    EXPECT_EQ(decoded(normalized(rows[0].bytes, 4096)).image.pixelColor(39, 29).alpha(), 255);
}

TEST(ImageImportService, WhatIsNoRasterPhotoIsNotASupportedImage)
{
    QFile modern(ComicResourceLocator::resourcesDirectory() + QStringLiteral("/CompanyComicAssets/speech/modern/speech_1.svg"));
    ASSERT_TRUE(modern.open(QIODevice::ReadOnly)) << modern.fileName().toStdString();
    const QByteArray jpeg = encoded(marked(300, 200), "jpeg");
    // A JPEG that breaks off is refused as a whole, even though its header is readable, so no
    // half-decoded photo is imported.
    const struct {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"SVG", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"><rect width="40" height="30"/></svg>)"},
        {"library balloon SVG", modern.readAll()},
        {"PDF", "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n"},
        {"text", "Dear diary, today I drew a comic."},
        {"JPEG cut short", jpeg.left(jpeg.size() / 2)},
        {"JPEG headers only", jpeg.left(300)},
        {"nothing", QByteArray()},
    };
    for (const auto& row : rows)
        EXPECT_EQ(importMessage([&] { normalized(row.bytes, 4096); }), unsupported) << row.name;

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString empty = folder.filePath(QStringLiteral("empty.jpg"));
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(empty).open(QIODevice::WriteOnly);
    const QString fifo = folder.filePath(QStringLiteral("pipe.jpg"));
    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here.
    // The import must refuse the path without waiting, or the test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {empty, folder.path(), fifo, folder.filePath(QStringLiteral("absent.jpg"))}) {
        EXPECT_EQ(importMessage([&] { ImageImportService::normalizedImageData(path, 4096); }), unsupported)
            << path.toStdString();
    }

    const QString photo = folder.filePath(QStringLiteral("photo.jpg"));
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpeg);
    // Closing writes out the buffered bytes before the import reads the file by its path. This
    // ordinary file shows that the refusals above come from the paths and not from the path
    // overload itself.
    file.close();
    EXPECT_EQ(decoded(ImageImportService::normalizedImageData(photo, 100)).image.size(), QSize(100, 67));
}

TEST(ImageImportService, TheErrorsSayWhatWentWrong)
{
    EXPECT_EQ(ImportError(ImportError::Case::unreadableImage).message(), unsupported);
    EXPECT_EQ(ImportError(ImportError::Case::cannotCreateDestination).message(),
              QStringLiteral("Ovlin could not prepare the image for import."));
    EXPECT_EQ(ImportError(ImportError::Case::cannotEncodeImage).message(),
              QStringLiteral("Ovlin could not finish importing the image."));
}

TEST(ImageImportService, TheSuggestedContentModeFollowsShapeAndAlpha)
{
    using Mode = ComicImageContentMode;
    // The pixels all use the opaque entry 0, so the alpha is found only in the colour table.
    QImage paletteWithAlpha(30, 10, QImage::Format_Indexed8);
    paletteWithAlpha.setColorTable({qRgba(255, 0, 0, 255), qRgba(0, 0, 0, 0)});
    paletteWithAlpha.fill(0);
    const std::optional<CanvasSize> none;
    const CanvasSize panel{220, 160};
    // Without a target the picture's own aspect decides: 2.4 and 0.42 give fit, 2.39 and 0.43 give
    // fill. With a target the two aspects are compared: the panel's is 1.375, close enough to 1.5
    // and 1.78 for fill but too far from 0.5625. Alpha gives fit even for a square, and unreadable
    // bytes give fill. Most pictures are left uninitialised, as their contents do not matter here.
    const struct {
        const char* name;
        QByteArray bytes;
        std::optional<CanvasSize> target;
        Mode expected;
    } rows[] = {
        {"2400 x 1000", encoded(QImage(2400, 1000, QImage::Format_RGB32), "png"), none, Mode::fit},
        {"2390 x 1000", encoded(QImage(2390, 1000, QImage::Format_RGB32), "png"), none, Mode::fill},
        {"420 x 1000", encoded(QImage(420, 1000, QImage::Format_RGB32), "jpeg"), none, Mode::fit},
        {"430 x 1000", encoded(QImage(430, 1000, QImage::Format_RGB32), "jpeg"), none, Mode::fill},
        {"square", encoded(QImage(500, 500, QImage::Format_RGB32), "jpeg"), none, Mode::fill},
        {"3:2 in 220 x 160", encoded(QImage(300, 200, QImage::Format_RGB32), "jpeg"), panel, Mode::fill},
        {"9:16 in 220 x 160", encoded(QImage(90, 160, QImage::Format_RGB32), "jpeg"), panel, Mode::fit},
        {"16:9 in 220 x 160", encoded(QImage(160, 90, QImage::Format_RGB32), "jpeg"), panel, Mode::fill},
        // A target of height 0 is measured as height 1: aspect 100 against 100.
        {"height 0", encoded(QImage(100, 1, QImage::Format_RGB32), "png"), CanvasSize{100, 0}, Mode::fill},
        {"alpha, square", encoded(QImage(100, 100, QImage::Format_ARGB32), "png"), none, Mode::fit},
        {"alpha in a palette", encoded(paletteWithAlpha, "png"), panel, Mode::fit},
        {"garbage", "not an image", none, Mode::fill},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ImageImportService::suggestedContentMode(row.bytes, row.target), row.expected) << row.name;
}
