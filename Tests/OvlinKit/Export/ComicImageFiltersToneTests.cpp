/*
 * Checks the look of the tone and glow filters on images simple enough to reason about by hand:
 * single pixels, grey ramps, flat fields and a white square on black. The tests call the filters
 * without naming a pool and compare channels of the result with the input, with another filter or
 * with fixed bounds. Where a look has no single right value a margin is used, so a formula can be
 * tuned while the character of the effect holds. Exact values stand where the result is settled,
 * such as an inversion done twice or the steps of a posterized ramp.
 */
#include <gtest/gtest.h>

#include <QThreadPool>

#include "Export/ComicImageFilters.h"
#include "OvlinKit/Export/ImageFilterTestSupport.h"

using namespace OvlinTest;

namespace {

// Measures colourfulness as the largest channel minus the smallest: 0 for a grey, and 150 − 110 =
// 40 for (150, 120, 110).
int saturationOf(QRgb colour)
{
    return std::max({qRed(colour), qGreen(colour), qBlue(colour)})
        - std::min({qRed(colour), qGreen(colour), qBlue(colour)});
}

// The distinct values of one channel over an image.
std::set<int> redValues(const QImage& image)
{
    // Reads the top row and the red channel alone, which is enough for a grey ramp whose rows are
    // alike. The set is sorted, so its first and last elements are the darkest and brightest
    // value.
    std::set<int> values;
    for (int x = 0; x < image.width(); ++x)
        values.insert(qRed(colourAt(image, x, 0)));
    return values;
}

}

TEST(ComicImageFiltersTone, NeutralParametersLeaveTheImageUnchanged)
{
    const QImage image = mixedTestImage();
    EXPECT_LE(maxChannelDifference(ComicImageFilters::sepiaTone(image, 0), image), 1);
    EXPECT_LE(maxChannelDifference(ComicImageFilters::bloom(image, 20, 0), image), 1);
    EXPECT_LE(maxChannelDifference(ComicImageFilters::gloom(image, 20, 0), image), 1);
    EXPECT_LE(maxChannelDifference(ComicImageFilters::vignette(image, 0, 0.5), image), 1);
    // Inverting twice must restore the exact bytes, translucent pixels included, while the
    // parameters above may cost one level of rounding. The line after it rules out a filter that
    // passes by doing nothing.
    EXPECT_EQ(ComicImageFilters::colorInvert(ComicImageFilters::colorInvert(image)), image);
    EXPECT_NE(ComicImageFilters::colorInvert(image), image);
}

TEST(ComicImageFiltersTone, BlackAndWhiteLooksGiveGreyAndNoirHasMoreContrast)
{
    const QImage coloured = mixedTestImage();
    for (const QImage& result : {ComicImageFilters::noir(coloured), ComicImageFilters::tonal(coloured)}) {
        for (int y = 0; y < result.height(); ++y)
            for (int x = 0; x < result.width(); ++x) {
                const QRgb colour = colourAt(result, x, y);
                if (qAlpha(colour) == 255) {
                    ASSERT_TRUE(qRed(colour) == qGreen(colour) && qGreen(colour) == qBlue(colour)) << x << "," << y;
                }
            }
    }
    // The ramp covers 64 levels, so a spread above 64 means that contrast was added. With a tonal
    // spread of 65, noir would have to reach at least 106.
    const QImage ramp = greyRamp(64, 1, 96, 160);
    const auto spread = [](const QImage& image) {
        return qRed(colourAt(image, image.width() - 1, 0)) - qRed(colourAt(image, 0, 0));
    };
    const int noirSpread = spread(ComicImageFilters::noir(ramp));
    const int tonalSpread = spread(ComicImageFilters::tonal(ramp));
    EXPECT_GT(tonalSpread, 64);
    EXPECT_GT(noirSpread, tonalSpread + 40);
}

TEST(ComicImageFiltersTone, ColourLooksShiftAsFilmPrintAndPolaroidDo)
{
    // The greys go in with equal channels, so a difference between red and blue comes from the
    // filter: shadows must turn bluish and highlights reddish.
    const QRgb darkGrey = colourAt(ComicImageFilters::process(flatImage(1, 1, qRgb(50, 50, 50))), 0, 0);
    EXPECT_GT(qBlue(darkGrey), qRed(darkGrey) + 5);
    const QRgb lightGrey = colourAt(ComicImageFilters::process(flatImage(1, 1, qRgb(200, 200, 200))), 0, 0);
    EXPECT_GT(qRed(lightGrey), qBlue(lightGrey) + 5);

    // This colour has a saturation of 40, so chrome must bring it above 50.
    const QRgb muted = qRgb(150, 120, 110);
    EXPECT_GT(saturationOf(colourAt(ComicImageFilters::chrome(flatImage(1, 1, muted)), 0, 0)),
              saturationOf(muted) + 10);
    // A muted colour loses saturation in the film look.
    EXPECT_LT(saturationOf(colourAt(ComicImageFilters::process(flatImage(1, 1, qRgb(90, 140, 200))), 0, 0)),
              saturationOf(qRgb(90, 140, 200)));

    // Black must come out lifted and white lowered, with blue more than 20 below red, which gives
    // the white a yellow cast.
    const QRgb black = colourAt(ComicImageFilters::instant(flatImage(1, 1, qRgb(0, 0, 0))), 0, 0);
    EXPECT_GT(qRed(black), 10);
    EXPECT_GT(qBlue(black), 5);
    const QRgb white = colourAt(ComicImageFilters::instant(flatImage(1, 1, qRgb(255, 255, 255))), 0, 0);
    EXPECT_LT(qBlue(white), qRed(white) - 20);
    EXPECT_LT(qRed(white), 255);
}

TEST(ComicImageFiltersTone, SepiaMovesTowardsBrownByTheIntensity)
{
    // The input's channels rise from red to blue, the reverse of brown, so the order checked below
    // cannot be left over from the input.
    const QImage blue = flatImage(1, 1, qRgb(40, 80, 200));
    const QRgb half = colourAt(ComicImageFilters::sepiaTone(blue, 0.5), 0, 0);
    const QRgb full = colourAt(ComicImageFilters::sepiaTone(blue, 1), 0, 0);
    EXPECT_GT(qRed(full), qGreen(full));
    EXPECT_GT(qGreen(full), qBlue(full));
    // Half intensity must lie strictly between the full effect and the input's blue of 200.
    EXPECT_GT(qBlue(half), qBlue(full));
    EXPECT_LT(qBlue(half), 200);
}

TEST(ComicImageFiltersTone, PosterizeLeavesThatManyValuesPerChannel)
{
    const QImage ramp = greyRamp(256, 1);
    // The last case asks for one level and gets two, since a single value could not hold both
    // black and white.
    const struct { double levels; std::size_t expected; } cases[] = {{3, 3}, {8, 8}, {5, 5}, {1, 2}};
    for (const auto& test : cases) {
        const std::set<int> values = redValues(ComicImageFilters::colorPosterize(ramp, test.levels));
        EXPECT_EQ(values.size(), test.expected) << test.levels;
        EXPECT_EQ(*values.begin(), 0);
        EXPECT_EQ(*values.rbegin(), 255);
    }
    // Three levels lie at 0, 127.5 and 255, and the middle one is rounded up to 128.
    EXPECT_EQ(redValues(ComicImageFilters::colorPosterize(ramp, 3)), (std::set<int>{0, 128, 255}));
}

TEST(ComicImageFiltersTone, BloomOnlyBrightensAndGlowsAroundALight)
{
    // The white square covers 18 to 22 in both directions. The probes at column 25 and row 14 are
    // 3 and 4 pixels outside it and must catch light, while the corner, 18 pixels away on both
    // axes, must stay black at radius 4.
    QImage dot = flatImage(41, 41, qRgb(0, 0, 0));
    for (int y = 18; y <= 22; ++y)
        for (int x = 18; x <= 22; ++x)
            dot.setPixel(x, y, qRgb(255, 255, 255));
    const QImage glowing = ComicImageFilters::bloom(dot, 4, 1);
    EXPECT_GT(qRed(colourAt(glowing, 25, 20)), 20);
    EXPECT_GT(qRed(colourAt(glowing, 20, 14)), 20);
    EXPECT_EQ(qRed(colourAt(glowing, 0, 0)), 0);

    const QImage image = mixedTestImage();
    for (const double radius : {2.0, 20.0}) {
        const QImage bloomed = ComicImageFilters::bloom(image, radius, 1);
        const QImage gloomed = ComicImageFilters::gloom(image, radius, 1);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // The stored values can be compared directly because both filters keep the alpha,
                // so no channel changes for that reason.
                const QRgb before = image.pixel(x, y);
                const QRgb brighter = bloomed.pixel(x, y);
                const QRgb darker = gloomed.pixel(x, y);
                ASSERT_GE(qRed(brighter), qRed(before));
                ASSERT_GE(qGreen(brighter), qGreen(before));
                ASSERT_GE(qBlue(brighter), qBlue(before));
                ASSERT_LE(qRed(darker), qRed(before));
                ASSERT_LE(qGreen(darker), qGreen(before));
                ASSERT_LE(qBlue(darker), qBlue(before));
            }
    }
}

TEST(ComicImageFiltersTone, GloomDullsHighlightsAndKeepsShadows)
{
    const QImage image = greyRamp(64, 4);
    const QImage dulled = ComicImageFilters::gloom(image, 6, 1);
    // Column 63 is the bright end of the ramp and must be dulled clearly; column 2, near black,
    // may lose one level at most.
    EXPECT_LT(qRed(colourAt(dulled, 63, 0)), 230);
    EXPECT_LE(qRed(colourAt(image, 2, 0)) - qRed(colourAt(dulled, 2, 0)), 1);
}

TEST(ComicImageFiltersTone, BlursRepeatTheEdgeInsteadOfFadingIt)
{
    // A radius of 20 reaches past the border of a 30 × 20 picture. If what lies outside counted as
    // black or transparent, the corner would come out different from the middle; with the edge
    // repeated, a flat picture stays flat.
    const QImage white = flatImage(30, 20, qRgb(255, 255, 255));
    EXPECT_EQ(ComicImageFilters::gloom(white, 20, 1).pixel(0, 0), ComicImageFilters::gloom(white, 20, 1).pixel(15, 10));
    const QImage grey = flatImage(30, 20, qRgb(100, 100, 100));
    const QImage bloomed = ComicImageFilters::bloom(grey, 20, 1);
    EXPECT_EQ(bloomed.pixel(0, 0), bloomed.pixel(15, 10));
    EXPECT_EQ(bloomed.pixel(29, 19), bloomed.pixel(15, 10));
}

TEST(ComicImageFiltersTone, VignetteDarkensTowardsTheCornersFromTheRadius)
{
    // The odd size puts a pixel at the exact centre, (50, 30), and (25, 15) halfway to the corner,
    // so the wide vignette can be checked at three points along one line.
    const QImage white = flatImage(101, 61, qRgb(255, 255, 255));
    const QImage wide = ComicImageFilters::vignette(white, 1, 2.5);
    const QImage tight = ComicImageFilters::vignette(white, 2, 0.5);
    EXPECT_GE(qRed(colourAt(wide, 50, 30)), 254);
    EXPECT_LT(qRed(colourAt(wide, 0, 0)), qRed(colourAt(wide, 25, 15)));
    EXPECT_LT(qRed(colourAt(wide, 25, 15)), 255);
    EXPECT_EQ(qRed(colourAt(tight, 0, 0)), 0);
    EXPECT_LT(qRed(colourAt(tight, 0, 0)), qRed(colourAt(wide, 0, 0)));
    // The corner is black because its colour was darkened; its alpha must remain full.
    EXPECT_EQ(qAlpha(tight.pixel(0, 0)), 255);
}
