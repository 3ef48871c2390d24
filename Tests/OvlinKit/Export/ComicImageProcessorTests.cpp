/*
 * Checks the way from encoded image bytes to a finished picture, and the memo that keeps such
 * pictures between draws. Small pictures with answers known beforehand are encoded in memory and
 * handed to ComicImageProcessor, which decodes them, applies the file's own orientation, then
 * turns, flips, keys, adjusts and filters as the settings say. PNG serves where results are
 * compared byte by byte, because it loses nothing; JPEG serves for Exif orientation and cut-off
 * data. Broken input must give the same error from the direct and the asynchronous entry. The memo
 * tests wrap the processor in a counter to see how often it really runs.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <cmath>

#include "Export/ComicImageMemo.h"
#include "Export/ComicImageProcessor.h"
#include "OvlinKit/TestSupport.h"

using Settings = ComicImageProcessor::Settings;
using ProcessingError = ComicImageProcessor::ProcessingError;

namespace {

QByteArray encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A quality below 0, the default, leaves the writer's own setting in place.
    if (quality >= 0)
        writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A 3 × 2 picture whose six pixels all differ, so that every turn and flip is told apart.
QImage sixColours()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    const QRgb colours[6] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                             qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255)};
    // Fills row by row: index 4 lands at (1, 1). The result is red, green, blue above yellow,
    // cyan, magenta.
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, colours[i]);
    return image;
}

// A picture with smooth colour everywhere: gradients across, a darker band down.
QImage gradient(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    // Dividing by the size less one makes the last column and row reach exactly 255. Both sides
    // must therefore be at least 2, as a side of 1 would divide by zero.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(255 * x / (size.width() - 1), 255 * y / (size.height() - 1),
                                      (x * 7 + y * 3) % 256));
    return image;
}

QImage processed(const QImage& image, const Settings& settings)
{
    // Goes through PNG so that the processor sees the very pixels the test made, and an exact
    // comparison is possible.
    return ComicImageProcessor::processedImage(encoded(image, "png"), settings);
}

int largestDifference(const QImage& a, const QImage& b)
{
    // A fatal assertion cannot be used in a function that returns a value, so a wrong size is
    // recorded and the loop goes on within a's bounds. Callers are expected to pass pictures of
    // one size.
    EXPECT_EQ(a.size(), b.size());
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

// The picture as the processor gives it back untouched: premultiplied, tagged sRGB.
QImage asArgb(const QImage& image)
{
    // Comparing QImages with == tells pixel formats apart, so an expected picture must be brought
    // to the processor's output format first.
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    result.setColorSpace(QColorSpace::SRgb);
    return result;
}

// The bytes of a JPEG with an Exif block carrying `orientation`, placed right after the start
// of image marker.
QByteArray jpegWithOrientation(const QImage& image, int orientation)
{
    QByteArray jpeg = encoded(image, "jpeg", 100);
    // The literals here contain zero bytes, so their lengths are given explicitly; without that
    // they would be cut at the first zero.
    QByteArray tiff("MM\0\x2a\0\0\0\x08", 8);  // big-endian header, first directory at 8
    // Room for the entry count, one entry of 12 bytes and the offset of the next directory. The
    // initialiser's zeros already say that no directory follows.
    char entry[2 + 12 + 4] = {};
    qToBigEndian<quint16>(1, entry);             // one entry
    qToBigEndian<quint16>(0x0112, entry + 2);    // Orientation
    qToBigEndian<quint16>(3, entry + 4);         // SHORT
    qToBigEndian<quint32>(1, entry + 6);         // one value
    // A SHORT fills the first two bytes of the four-byte value field, so in big-endian order it is
    // written at its start and the two bytes behind it stay zero. Written as 32 bits, the
    // orientation would land in the wrong half.
    qToBigEndian<quint16>(quint16(orientation), entry + 10);
    tiff.append(entry, sizeof entry);            // next directory offset 0
    QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    char length[2];
    // The length counts its own two bytes but not the marker: 6 + 8 + 18 = 32 bytes of Exif give
    // 34.
    qToBigEndian<quint16>(quint16(exif.size() + 2), length);
    segment.append(length, 2);
    segment.append(exif);
    // The first two bytes are the start of image marker; the new segment goes between them and the
    // rest of the file.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

quint32 crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (char c : bytes) {
        // The cast keeps a negative char from spreading its sign over the upper 24 bits.
        crc ^= quint8(c);
        // Shifts out one bit at a time. The mask 0u − (crc & 1u) is all ones when the lowest bit
        // is set and zero otherwise, so the polynomial is mixed in exactly for the bits that need
        // it, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A PNG whose header claims `width` × `height` and which has no pixel data.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    // The three bytes after depth and colour type stay zero, which is valid for compression,
    // filter and interlace.
    char fields[13] = {};
    qToBigEndian(width, fields);
    qToBigEndian(height, fields + 4);
    fields[8] = 8;  // bit depth
    fields[9] = 6;  // RGBA
    // The checksum covers the chunk's type and data but not its length, so these two are joined
    // before it is computed.
    const QByteArray chunk = QByteArray("IHDR") + QByteArray(fields, 13);
    char length[4], crc[4];
    qToBigEndian<quint32>(13, length);
    // The checksum has to be right for the claimed size to be what is tested: with a wrong one, a
    // reader could turn the file away for that reason alone.
    qToBigEndian(crc32(chunk), crc);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(length, 4) + chunk + QByteArray(crc, 4);
}

}

TEST(ComicImageProcessor, SettingsComeFromTheElementWithTheirDefaults)
{
    ComicElement element = OvlinTest::elementAt(ComicElementKind::image, CanvasRect(0, 0, 100, 100));
    // Clears the optional fields so that the values in the settings can come from the defaults
    // alone, whatever elementAt filled in.
    element.imageFilter.reset();
    element.imageFilterIntensity.reset();
    element.instantAlphaEnabled.reset();
    element.instantAlphaTolerance.reset();
    element.imageExposure.reset();
    element.imageContrast.reset();
    element.imageSaturation.reset();
    element.imageWarmth.reset();
    element.imageRotationQuarterTurns.reset();
    element.imageFlipHorizontal.reset();
    element.imageFlipVertical.reset();
    EXPECT_EQ(Settings::of(element), Settings());
    // Comparing with Settings() alone would also pass if the defaults changed on both sides, so
    // the ones that are not zero are pinned as numbers.
    const Settings defaults = Settings::of(element);
    EXPECT_EQ(defaults.intensity, 1);
    EXPECT_EQ(defaults.instantAlphaTolerance, 0.18);
    EXPECT_EQ(defaults.contrast, 1);
    EXPECT_EQ(defaults.saturation, 1);

    // The values set here differ from the defaults, so a field that Settings::of forgot to copy
    // would show.
    element.imageFilter = ComicImageFilter::bloom;
    element.imageFilterIntensity = 0.4;
    element.instantAlphaEnabled = true;
    element.instantAlphaTolerance = 0.3;
    element.imageExposure = -1;
    element.imageContrast = 1.2;
    element.imageSaturation = 0.5;
    element.imageWarmth = 0.7;
    element.imageRotationQuarterTurns = -1;
    element.imageFlipHorizontal = true;
    element.imageFlipVertical = true;
    const Settings settings = Settings::of(element);
    EXPECT_EQ(settings.filter, ComicImageFilter::bloom);
    EXPECT_EQ(settings.intensity, 0.4);
    EXPECT_TRUE(settings.instantAlphaEnabled);
    EXPECT_EQ(settings.instantAlphaTolerance, 0.3);
    EXPECT_EQ(settings.exposure, -1);
    EXPECT_EQ(settings.contrast, 1.2);
    EXPECT_EQ(settings.saturation, 0.5);
    EXPECT_EQ(settings.warmth, 0.7);
    EXPECT_EQ(settings.rotationQuarterTurns, -1);
    EXPECT_TRUE(settings.flipHorizontal);
    EXPECT_TRUE(settings.flipVertical);
}

TEST(ComicImageProcessor, NeutralSettingsLeaveThePixelsAsDecoded)
{
    const QImage picture = gradient(QSize(16, 9));
    EXPECT_EQ(processed(picture, Settings()), asArgb(picture));
    // Deviations of up to 0.0001 from neutral must count as none: the result has to equal the
    // decoded picture byte for byte.
    Settings nearlyNeutral;
    nearlyNeutral.contrast = 1.00005;
    nearlyNeutral.exposure = 0.00009;
    nearlyNeutral.warmth = -0.0001;
    nearlyNeutral.saturation = 1;
    EXPECT_EQ(processed(picture, nearlyNeutral), asArgb(picture));
}

TEST(ComicImageProcessor, AdjustmentsAreClampedToTheirRanges)
{
    const QImage picture = gradient(QSize(16, 9));
    // Plain function pointers are enough for the two setters, since the lambdas in the table
    // capture nothing.
    struct Case {
        const char* name;
        void (*outOfRange)(Settings&);
        void (*atLimit)(Settings&);
    };
    const Case cases[] = {
        {"contrast 0.2 as 0.5", [](Settings& s) { s.contrast = 0.2; }, [](Settings& s) { s.contrast = 0.5; }},
        {"contrast 3 as 1.5", [](Settings& s) { s.contrast = 3; }, [](Settings& s) { s.contrast = 1.5; }},
        {"saturation -1 as 0", [](Settings& s) { s.saturation = -1; }, [](Settings& s) { s.saturation = 0; }},
        {"saturation 9 as 2", [](Settings& s) { s.saturation = 9; }, [](Settings& s) { s.saturation = 2; }},
        {"exposure 5 as 2", [](Settings& s) { s.exposure = 5; }, [](Settings& s) { s.exposure = 2; }},
        {"exposure -5 as -2", [](Settings& s) { s.exposure = -5; }, [](Settings& s) { s.exposure = -2; }},
        {"warmth -3 as -1", [](Settings& s) { s.warmth = -3; }, [](Settings& s) { s.warmth = -1; }},
        {"warmth 3 as 1", [](Settings& s) { s.warmth = 3; }, [](Settings& s) { s.warmth = 1; }},
    };
    for (const Case& c : cases) {
        Settings outOfRange, atLimit;
        c.outOfRange(outOfRange);
        c.atLimit(atLimit);
        const QImage result = processed(picture, outOfRange);
        EXPECT_EQ(result, processed(picture, atLimit)) << c.name;
        // Without this, a processor that ignored the adjustment would pass the comparison above,
        // both results being the untouched picture.
        EXPECT_NE(result, asArgb(picture)) << c.name;
    }
}

TEST(ComicImageProcessor, AdjustmentsFollowTheirFormulas)
{
    const QImage picture = filled(QSize(2, 2), QColor(153, 102, 51));  // 0.6, 0.4, 0.2
    // Applies one change to otherwise neutral settings and returns a single pixel; the picture has
    // one colour, so the choice of pixel does not matter.
    auto only = [&](void (*set)(Settings&)) {
        Settings settings;
        set(settings);
        return processed(picture, settings).pixel(1, 1);
    };
    // Saturation 0 leaves the luma as grey.
    const QRgb grey = only([](Settings& s) { s.saturation = -1; });
    // Adds up to 0.1275 + 0.28616 + 0.01442 = 0.42808, which is 109.16 of 255 and rounds to 109.
    const int luma = int((0.2125 * 0.6 + 0.7154 * 0.4 + 0.0721 * 0.2) * 255 + 0.5);
    EXPECT_EQ(grey, qRgb(luma, luma, luma));
    // Contrast 1.5 spreads from the middle: (c − 0.5) × 1.5 + 0.5.
    EXPECT_EQ(only([](Settings& s) { s.contrast = 1.5; }), qRgb(166, 89, 13));
    // One stop more doubles the values, clamped once at the end.
    EXPECT_EQ(only([](Settings& s) { s.exposure = 1; }), qRgb(255, 204, 102));
    // Warmth −3 acts as −1: red × 0.9, blue × 1.1.
    EXPECT_EQ(only([](Settings& s) { s.warmth = -3; }), qRgb(138, 102, 56));
    // Exposure beyond white, brought back by low contrast: only the end result is clamped.
    EXPECT_EQ(only([](Settings& s) {
                  // Red goes from 0.6 to 1.2 by the exposure, then to (1.2 − 0.5) × 0.5 + 0.5 =
                  // 0.85, which is 217. Clamped to 1 in between, it would end at 0.75, which is
                  // 191.
                  s.exposure = 1;
                  s.contrast = 0.5;
              }),
              qRgb(217, 166, 115));
}

TEST(ComicImageProcessor, QuarterTurnsCountModuloFourAndSwapTheSize)
{
    const QImage picture = sixColours();
    auto turnedBy = [&](qint64 turns) {
        Settings settings;
        settings.rotationQuarterTurns = turns;
        return processed(picture, settings);
    };
    const QImage clockwise = turnedBy(1);
    EXPECT_EQ(clockwise.size(), QSize(2, 3));
    // A clockwise turn brings the left column to the top row, read from the bottom up.
    EXPECT_EQ(clockwise.pixel(0, 0), picture.pixel(0, 1));
    // Completes the top row: yellow from the bottom of the old left column, then red from its top.
    EXPECT_EQ(clockwise.pixel(1, 0), picture.pixel(0, 0));
    EXPECT_EQ(clockwise.pixel(1, 2), picture.pixel(2, 0));
    EXPECT_EQ(turnedBy(5), clockwise);
    // In C++ −1 % 4 is −1, so a negative count has to be brought into 0 to 3 before it can choose
    // a turn.
    EXPECT_EQ(turnedBy(-1), turnedBy(3));
    // Three clockwise turns make one counter-clockwise turn, which brings the old right column to
    // the top row, so blue comes first.
    EXPECT_EQ(turnedBy(3).pixel(0, 0), picture.pixel(2, 0));
    EXPECT_EQ(turnedBy(4), asArgb(picture));
    EXPECT_EQ(turnedBy(2).pixel(0, 0), picture.pixel(2, 1));
}

TEST(ComicImageProcessor, FlipsMirrorAndBothMakeAHalfTurn)
{
    const QImage picture = sixColours();
    Settings horizontal;
    horizontal.flipHorizontal = true;
    EXPECT_EQ(processed(picture, horizontal).pixel(0, 0), picture.pixel(2, 0));
    Settings vertical;
    vertical.flipVertical = true;
    EXPECT_EQ(processed(picture, vertical).pixel(0, 0), picture.pixel(0, 1));
    Settings both = horizontal;
    both.flipVertical = true;
    Settings halfTurn;
    halfTurn.rotationQuarterTurns = 2;
    EXPECT_EQ(processed(picture, both), processed(picture, halfTurn));
    // The turn comes first: turned then mirrored is not mirrored then turned.
    Settings turnThenFlip = horizontal;
    turnThenFlip.rotationQuarterTurns = 1;
    const QImage result = processed(picture, turnThenFlip);
    // Turned clockwise, the top row reads yellow, red; mirrored, red comes first. In the other
    // order the corner would be magenta.
    EXPECT_EQ(result.pixel(0, 0), picture.pixel(0, 0));
}

TEST(ComicImageProcessor, FileOrientationIsAppliedBeforeTheSettings)
{
    // Upright: red on top, blue below, wider than tall; coarse blocks survive JPEG.
    QImage upright(64, 32, QImage::Format_RGB32);
    upright.fill(Qt::blue);
    // The temporary painter is gone at the end of this statement, so nothing is painting on the
    // image when it is changed and transformed below.
    QPainter(&upright).fillRect(0, 0, 64, 16, Qt::red);
    upright.setPixelColor(0, 0, Qt::red);
    // A picture turned counter-clockwise measures 32 × 64, and orientation 6 in the file must undo
    // that.
    const QImage storedCounterClockwise = upright.transformed(QTransform().rotate(-90));

    // Orientation 6: the stored picture is to be turned clockwise to be seen upright.
    const QImage decoded = ComicImageProcessor::processedImage(
        jpegWithOrientation(storedCounterClockwise, 6), Settings());
    ASSERT_EQ(decoded.size(), QSize(64, 32));
    // The probes lie 4 and 28 rows down, well away from the colour border at row 16, where JPEG
    // mixes red and blue.
    EXPECT_GT(qRed(decoded.pixel(32, 4)), 200);
    EXPECT_GT(qBlue(decoded.pixel(32, 28)), 200);

    // Every orientation decodes without harm; 5 to 8 swap the stored width and height.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const QImage result = ComicImageProcessor::processedImage(jpegWithOrientation(upright, orientation),
                                                                  Settings());
        // The upright picture is stored as it is, so only its shape is judged here: four
        // orientations keep 64 × 32, and the four that include a quarter turn give 32 × 64.
        EXPECT_EQ(result.size(), orientation >= 5 ? QSize(32, 64) : QSize(64, 32)) << orientation;
    }
}

TEST(ComicImageProcessor, PicturesInAnotherColourSpaceComeOutInSRGB)
{
    QImage wide = filled(QSize(4, 4), QColor(200, 60, 40));
    // Setting the colour space only attaches a tag. The stored numbers remain 200, 60, 40 but now
    // mean a ProPhoto colour, so leaving the tag unread would give different colours.
    wide.setColorSpace(QColorSpace::ProPhotoRgb);
    const QImage result = processed(wide, Settings());
    EXPECT_EQ(result.colorSpace(), QColorSpace(QColorSpace::SRgb));
    const QImage expected = asArgb(wide.convertedToColorSpace(QColorSpace::SRgb));
    // One level is allowed because the expected picture is converted by a separate call, and the
    // two ways may round differently.
    EXPECT_LE(largestDifference(result, expected), 1);
    EXPECT_GT(qRed(result.pixel(0, 0)), 230);  // the wide red is redder than sRGB's 200
}

TEST(ComicImageProcessor, InstantAlphaKeysTheBottomLeftPixelAsSeen)
{
    // White bottom-left corner, black everywhere else.
    QImage picture = filled(QSize(2, 2), Qt::black);
    picture.setPixel(0, 1, qRgb(255, 255, 255));
    Settings settings;
    settings.instantAlphaEnabled = true;
    const QImage keyedWhite = processed(picture, settings);
    // In this 2 × 2 picture (0, 1) is the bottom-left pixel, the one whose colour is taken as the
    // key.
    EXPECT_EQ(qAlpha(keyedWhite.pixel(0, 1)), 0);
    EXPECT_EQ(qAlpha(keyedWhite.pixel(1, 0)), 255);

    // Mirrored, the corner seen is black: now black is keyed and the white pixel stays.
    settings.flipHorizontal = true;
    const QImage keyedBlack = processed(picture, settings);
    EXPECT_EQ(qAlpha(keyedBlack.pixel(1, 1)), 255);
    EXPECT_EQ(qAlpha(keyedBlack.pixel(0, 0)), 0);

    // A clockwise turn moves the white corner to the top-left: black is keyed again.
    settings.flipHorizontal = false;
    // The flip is switched off again just before, so the turn alone decides which pixel ends up in
    // the corner.
    settings.rotationQuarterTurns = 1;
    const QImage turned = processed(picture, settings);
    // The white pixel has moved from (0, 1) to (0, 0), and the black one from (1, 1) now stands at
    // the bottom left as the key.
    EXPECT_EQ(qAlpha(turned.pixel(0, 0)), 255);
    EXPECT_EQ(qAlpha(turned.pixel(0, 1)), 0);
}

TEST(ComicImageProcessor, InstantAlphaClearsColoursNearTheKey)
{
    // Bottom row: white, near-white, light grey, mid-grey.
    QImage picture(4, 1, QImage::Format_ARGB32);
    // With a single row, the first pixel is also the bottom-left one, so white is the key.
    picture.setPixel(0, 0, qRgb(255, 255, 255));
    picture.setPixel(1, 0, qRgb(245, 245, 240));
    picture.setPixel(2, 0, qRgb(200, 200, 200));
    picture.setPixel(3, 0, qRgb(128, 128, 128));
    Settings settings;
    settings.instantAlphaEnabled = true;
    settings.instantAlphaTolerance = 0.18;
    const QImage result = processed(picture, settings);
    EXPECT_EQ(qAlpha(result.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(result.pixel(1, 0)), 0);
    // 200 is 0.216 from white: inside the soft edge, partly transparent.
    EXPECT_GT(qAlpha(result.pixel(2, 0)), 60);
    // The two bounds leave the exact curve of the soft edge open; they demand a value clearly
    // between cleared and kept.
    EXPECT_LT(qAlpha(result.pixel(2, 0)), 160);
    // Mid-grey is (255 − 128) / 255 = 0.498 from white in each channel, far outside the tolerance
    // of 0.18 and its soft edge.
    EXPECT_EQ(qAlpha(result.pixel(3, 0)), 255);
    // What stays keeps its colour.
    EXPECT_EQ(result.pixel(3, 0), qRgb(128, 128, 128));

    const QImage picture2 = gradient(QSize(32, 32));
    auto withTolerance = [&](double tolerance) {
        Settings s;
        s.instantAlphaEnabled = true;
        s.instantAlphaTolerance = tolerance;
        return processed(picture2, s);
    };
    // The tolerance is held between 0.01 and 0.85, so values beyond either end must give the
    // picture of that end.
    EXPECT_EQ(withTolerance(0), withTolerance(0.01));
    EXPECT_EQ(withTolerance(1), withTolerance(0.85));
    // Shows that the tolerance matters within the range; otherwise the two equalities above would
    // prove nothing.
    EXPECT_NE(withTolerance(0.85), withTolerance(0.5));
}

TEST(ComicImageProcessor, NoneIgnoresTheIntensity)
{
    const QImage picture = gradient(QSize(16, 16));
    Settings settings;
    // The filter stays at its default, none. Exact equality means that an intensity below 1 must
    // not start a blend, which could cost a level of rounding.
    settings.intensity = 0.3;
    EXPECT_EQ(processed(picture, settings), asArgb(picture));
}

TEST(ComicImageProcessor, IntensityBlendsTheFilterIn)
{
    const QImage picture = gradient(QSize(24, 24));
    auto noir = [&](double intensity) {
        Settings settings;
        settings.filter = ComicImageFilter::noir;
        settings.intensity = intensity;
        return processed(picture, settings);
    };
    const QImage full = noir(1);
    // Makes sure that noir changes this picture a good deal, as the blend checks below would mean
    // little if the two ends looked alike.
    EXPECT_GT(largestDifference(full, asArgb(picture)), 40);
    EXPECT_LE(largestDifference(noir(0), asArgb(picture)), 1);
    // An intensity below 0 counts as 0, and one above 1, further down, as 1.
    EXPECT_LE(largestDifference(noir(-2), asArgb(picture)), 1);
    // So close to 1, the filtered picture must come back unblended, equal to full strength in
    // every byte.
    EXPECT_EQ(noir(0.999), full);
    EXPECT_EQ(noir(1.5), full);

    // Halfway: the mean of the picture and the filtered picture.
    const QImage half = noir(0.5);
    const QImage original = asArgb(picture);
    for (int y = 0; y < 24; y += 5) {
        for (int x = 0; x < 24; x += 5) {
            // The added 1 rounds a half upwards: 100 and 41 give (100 + 41 + 1) / 2 = 71. The loop
            // samples 25 points, at steps of 5.
            const int expected = (qRed(original.pixel(x, y)) + qRed(full.pixel(x, y)) + 1) / 2;
            EXPECT_NEAR(qRed(half.pixel(x, y)), expected, 1) << x << "," << y;
        }
    }
}

TEST(ComicImageProcessor, EveryFilterKeepsTheOrientedSize)
{
    QImage picture = gradient(QSize(40, 24));
    const QByteArray bytes = encoded(picture, "png");
    for (int raw = 0; raw <= int(ComicImageFilter::vignette); ++raw) {
        for (double intensity : {0.0, 0.5, 1.0}) {
            Settings settings;
            settings.filter = ComicImageFilter(raw);
            settings.intensity = intensity;
            // The quarter turn makes width and height trade places, 40 × 24 to 24 × 40, so a
            // filter stage that still used the decoded size would be noticed.
            settings.rotationQuarterTurns = 1;
            const QImage result = ComicImageProcessor::processedImage(bytes, settings);
            EXPECT_EQ(result.size(), QSize(24, 40)) << raw << " at " << intensity;
            EXPECT_EQ(result.format(), QImage::Format_ARGB32_Premultiplied);
            // At full strength a filter must change more than the turn does. Lower intensities are
            // left out because 0 shows next to nothing of the filter.
            if (raw != int(ComicImageFilter::none) && intensity == 1.0) {
                EXPECT_NE(result, processed(picture, Settings{.rotationQuarterTurns = 1})) << raw;
            }
        }
    }
}

TEST(ComicImageProcessor, HostileBytesAreUnreadableFromBothEntries)
{
    const QByteArray jpeg = encoded(gradient(QSize(256, 256)), "jpeg");
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                           "<rect width='10' height='10'/></svg>";
    // The header case is a few dozen bytes that ask for 100000 × 100000 pixels, some 40 GB at four
    // bytes each, and must be refused instead of allocated. The SVG is a well-formed picture, yet
    // it has to be turned away like the garbage.
    const QList<QPair<const char*, QByteArray>> unreadable = {
        {"empty", QByteArray()},
        {"garbage", QByteArray("not an image at all, just words")},
        {"png signature only", QByteArray("\x89PNG\r\n\x1a\n", 8)},
        {"header claiming 100000 x 100000", pngClaiming(100000, 100000)},
        {"svg", svg},
    };
    for (const auto& [name, bytes] : unreadable) {
        // Reaching the line after the call is itself a failure. An exception of another type is
        // not caught here, so it fails the test too.
        try {
            ComicImageProcessor::processedImage(bytes, Settings());
            ADD_FAILURE() << name << " was read";
        } catch (const ProcessingError& error) {
            EXPECT_EQ(error.errorCase(), ProcessingError::Case::unreadableImage) << name;
            EXPECT_EQ(error.message(), "Ovlin could not read this image.");
        }
        // This call stands outside the try block: bad bytes must not make it throw at once, but
        // have to surface when the future is waited for.
        QFuture<QImage> future = ComicImageProcessor::processedImageAsync(bytes, Settings(), {});
        try {
            future.waitForFinished();
            ADD_FAILURE() << name << " was read asynchronously";
        } catch (const ProcessingError& error) {
            EXPECT_EQ(error.errorCase(), ProcessingError::Case::unreadableImage) << name;
        }
    }

    // A truncated JPEG decodes what it has, a 1 × 1 picture takes every stage, every Exif
    // orientation reads: both entries give the same picture.
    Settings everything;
    // Turn, key, exposure and filter are switched on together, so that a picture of a single pixel
    // meets them one after another.
    everything.filter = ComicImageFilter::crystallize;
    everything.instantAlphaEnabled = true;
    everything.rotationQuarterTurns = 1;
    everything.exposure = 1;
    QList<QPair<QByteArray, QSize>> readable = {
        {jpeg.left(jpeg.size() * 7 / 10), QSize(256, 256)},
        {encoded(filled(QSize(1, 1), Qt::red), "png"), QSize(1, 1)},
    };
    for (int orientation = 1; orientation <= 8; ++orientation)
        readable.append({jpegWithOrientation(gradient(QSize(6, 4)), orientation), QSize(6, 4)});
    for (const auto& [bytes, size] : readable) {
        const QImage image = ComicImageProcessor::processedImage(bytes, everything);
        // Orientations 1 to 4 keep 6 × 4, and the quarter turn makes it 4 × 6. Orientations 5 to 8
        // swap the sides once already, so the turn brings them back to 6 × 4. Both shapes are
        // therefore right.
        EXPECT_TRUE(image.size() == size || image.size() == size.transposed()) << image.size().width();
        // result() waits for the work and hands over the picture, which must match the direct call
        // exactly.
        EXPECT_EQ(ComicImageProcessor::processedImageAsync(bytes, everything, {}).result(), image);
    }
}

TEST(ComicImageProcessor, AsyncGivesTheSameImageAndHonoursTheStopToken)
{
    const QByteArray bytes = encoded(gradient(QSize(48, 32)), "png");
    Settings settings;
    settings.filter = ComicImageFilter::sepia;
    settings.exposure = 0.5;
    QFuture<QImage> future = ComicImageProcessor::processedImageAsync(bytes, settings, {});
    EXPECT_EQ(future.result(), ComicImageProcessor::processedImage(bytes, settings));

    // With a stop requested beforehand, the call itself throws and no future is returned, unlike
    // the later case, where the exception comes out of the future.
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_THROW(ComicImageProcessor::processedImageAsync(bytes, settings, stopped.get_token()),
                 ComicCancelled);

    // Stopped after the call, before the work is done: its image is dropped. The picture is large
    // and the glow slow enough that the stop, requested at once, always comes before the end.
    const QByteArray large = encoded(gradient(QSize(2400, 2400)), "png");
    Settings slow = settings;
    slow.filter = ComicImageFilter::bloom;
    std::stop_source source;
    // The token must come from a source that is still unstopped here, otherwise this line would
    // throw and the later check would not be reached.
    QFuture<QImage> dropped = ComicImageProcessor::processedImageAsync(large, slow, source.get_token());
    source.request_stop();
    EXPECT_THROW(dropped.waitForFinished(), ComicCancelled);
}

TEST(ComicImageMemo, ProcessesAPictureOncePerSettingsAndDropsItAfterItsLastDraw)
{
    // Counts the calls that reach the processor, which is how a picture served from memory is told
    // from one made again.
    int runs = 0;
    ComicImageMemo memo([&runs](const QByteArray& data, const Settings& settings) {
        ++runs;
        return ComicImageProcessor::processedImage(data, settings);
    });
    const QByteArray photo = encoded(gradient(QSize(8, 8)), "png");
    Settings turned;
    turned.rotationQuarterTurns = 1;
    // Each expected draw is announced beforehand, and the memo keeps a picture until that many
    // draws have happened: three for the plain one, one for the turned one, under two keys.
    for (int page = 0; page < 3; ++page)
        memo.expectDraw(photo, Settings());
    memo.expectDraw(photo, turned);
    EXPECT_EQ(memo.heldCount(), 2);

    const QImage first = memo.draw(photo, Settings());
    // The second draw must be answered from memory, so the counter stays at 1.
    EXPECT_EQ(memo.draw(photo, Settings()), first);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(memo.draw(photo, turned).size(), QSize(8, 8));
    EXPECT_EQ(runs, 2);
    // The turned picture had one draw announced and has had it, so it is gone; the plain one is
    // still owed a third.
    EXPECT_EQ(memo.heldCount(), 1);
    EXPECT_EQ(memo.draw(photo, Settings()), first);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(memo.heldCount(), 0);

    // Same bytes in another buffer share the key; other settings or bytes do not.
    EXPECT_EQ(ComicImageMemo::keyOf(QByteArray(photo.constData(), photo.size()), Settings()),
              ComicImageMemo::keyOf(photo, Settings()));
    // Settings are part of the key, so one photo shown in two ways takes two entries.
    EXPECT_NE(ComicImageMemo::keyOf(photo, turned), ComicImageMemo::keyOf(photo, Settings()));
    EXPECT_NE(ComicImageMemo::keyOf(photo + "x", Settings()), ComicImageMemo::keyOf(photo, Settings()));
}

TEST(ComicImageMemo, AFailedPictureFailsOnEveryDrawButIsReadOnce)
{
    int runs = 0;
    ComicImageMemo memo([&runs](const QByteArray& data, const Settings& settings) {
        ++runs;
        return ComicImageProcessor::processedImage(data, settings);
    });
    const QByteArray garbage("garbage");
    // Two draws are announced for bytes that cannot be decoded, so the entry has to outlive its
    // first failure.
    memo.expectDraw(garbage, Settings());
    memo.expectDraw(garbage, Settings());
    EXPECT_THROW(memo.draw(garbage, Settings()), ProcessingError);
    EXPECT_THROW(memo.draw(garbage, Settings()), ProcessingError);
    // The second draw must throw from the remembered failure instead of decoding again.
    EXPECT_EQ(runs, 1);
    // Failed draws count towards the announced number like the others, so the entry leaves after
    // the last one.
    EXPECT_EQ(memo.heldCount(), 0);
}
