/*
 * Runs the screen, cell and edge filters of ComicImageFilters on synthetic pictures whose right
 * result can be worked out, then measures the output pixels. Flat colours and steps show where ink
 * or lines may appear, while position images hold coordinates in their colours, so that a cell's
 * colour tells which source pixels it came from. The helpers build these pictures and reduce
 * results to run centres, counts or a yes or no. Several tests sample rows or compute cells from
 * an anchor at pixel 150, so moving the anchor in the filters means changing those numbers too.
 * The tests share no state.
 */
#include <gtest/gtest.h>

#include <QThreadPool>

#include <map>
#include <queue>

#include "Export/ComicImageFilters.h"
#include "OvlinKit/Export/ImageFilterTestSupport.h"

using namespace OvlinTest;

namespace {

// Centres of the runs of pixels along row `y` where `inked` holds.
template <typename Inked>
std::vector<double> runCentres(const QImage& image, int y, const Inked& inked)
{
    std::vector<double> centres;
    int start = -1;
    // Goes one step past the last column so that a run touching the right edge is closed as well;
    // the width check comes first and keeps that step from reading a pixel. Ink at x = 3 to 6 is
    // closed at x = 7 and gives (3 + 7 - 1) / 2 = 4.5.
    for (int x = 0; x <= image.width(); ++x) {
        const bool on = x < image.width() && inked(colourAt(image, x, y));
        if (on && start < 0)
            start = x;
        if (!on && start >= 0) {
            centres.push_back((start + x - 1) / 2.0);
            start = -1;
        }
    }
    return centres;
}

// The mean distance between neighbouring run centres, leaving out runs cut by the image edges.
double meanPeriod(const std::vector<double>& centres)
{
    // Dropping the first and last centre leaves n - 3 gaps, so three centres would divide by zero.
    // The 0 returned instead lies far from any period the tests expect and makes them fail.
    if (centres.size() < 4)
        return 0;
    // Centres 2, 12, 22, 32 and 42 give (32 - 12) / 2 = 10.
    return (centres[centres.size() - 2] - centres[1]) / double(centres.size() - 3);
}

// Pixels whose blue channel is neither paper nor full ink.
int intermediatePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int blue = qBlue(colourAt(image, x, y));
            count += blue > 16 && blue < 239;
        }
    return count;
}

// The comparison is exact and includes alpha, so a colour built with qRgb also demands full
// opacity. An image without pixels passes.
bool allPixelsAre(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != colour)
                return false;
    return true;
}

// Every pixel a different opaque colour: red and green give its position.
QImage positionImage(int width, int height)
{
    // qRgb keeps eight bits for each channel, so sides above 256 would repeat colours and break
    // the tests that read positions back.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x, y, 77));
    return image;
}

QImage verticalStep(int width, int height, QRgb left, QRgb right)
{
    QImage image = flatImage(width, height, left);
    // The right colour starts at column width / 2, which the tests below rely on: 20 for a width
    // of 40, 30 for a width of 60. setPixel stores the value as given, hence the premultiplying.
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            image.setPixel(x, y, qPremultiply(right));
    return image;
}

}

TEST(ComicImageFiltersScreens, HalftoneKeepsPaperWhiteAndInksGreyByArea)
{
    const QImage white = flatImage(64, 48, qRgb(255, 255, 255));
    EXPECT_TRUE(allPixelsAre(ComicImageFilters::cmykHalftone(white, 14, 0.95), qRgb(255, 255, 255)));
    EXPECT_TRUE(allPixelsAre(ComicImageFilters::cmykHalftone(white, 4, 0.6), qRgb(255, 255, 255)));

    // Grey 50 % is carried by the black screen (the colour inks give up half of it): black dots
    // cover half the paper.
    const QImage grey = ComicImageFilters::cmykHalftone(flatImage(200, 200, qRgb(128, 128, 128)), 10, 0.95);
    int black = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb colour = colourAt(grey, x, y);
            // All three channels must be dark, so a dot of a single colour ink does not count as
            // black.
            black += qRed(colour) < 64 && qGreen(colour) < 64 && qBlue(colour) < 64;
        }
    // The image has 200 × 200 = 40,000 pixels, so between 18,400 and 21,600 of them may be black.
    EXPECT_NEAR(black / 40000.0, 0.5, 0.04);
}

TEST(ComicImageFiltersScreens, HalftoneDotsRepeatAtTheWidthAndHardenWithSharpness)
{
    // Pale yellow: only the yellow screen (angle 0) inks; its dot centres lie on row 155.
    const QImage yellow = ComicImageFilters::cmykHalftone(flatImage(200, 200, qRgb(255, 255, 128)), 10, 0.8);
    // Yellow ink takes away blue, so low blue marks a dot while paper keeps it high.
    const auto yellowInk = [](QRgb colour) { return qBlue(colour) < 128; };
    EXPECT_NEAR(meanPeriod(runCentres(yellow, 155, yellowInk)), 10, 0.5);

    const QImage ramp = greyRamp(200, 60);
    // The ramp passes through many grey levels, so dots of many sizes are compared. The sharper
    // screen must leave fewer than half the in-between pixels of the softer one, which also fails
    // if the softer one has none.
    EXPECT_LT(intermediatePixels(ComicImageFilters::cmykHalftone(ramp, 10, 0.95)),
              intermediatePixels(ComicImageFilters::cmykHalftone(ramp, 10, 0.6)) / 2);
}

TEST(ComicImageFiltersScreens, DotScreenKeepsFlatBlackAndWhiteAndDotsGreyAtTheCellPeriod)
{
    for (const double width : {3.0, 14.0}) {
        EXPECT_TRUE(allPixelsAre(ComicImageFilters::dotScreen(flatImage(40, 30, qRgb(0, 0, 0)), width, 0.6), qRgb(0, 0, 0)));
        EXPECT_TRUE(allPixelsAre(ComicImageFilters::dotScreen(flatImage(40, 30, qRgb(255, 255, 255)), width, 0.95),
                                 qRgb(255, 255, 255)));
    }
    const QImage grey = ComicImageFilters::dotScreen(flatImage(220, 200, qRgb(150, 150, 150)), 7, 0.9);
    const auto ink = [](QRgb colour) { return qRed(colour) < 128; };
    // Cells of 7 pixels from 150: a row of dot centres at y = 153.5.
    EXPECT_NEAR(meanPeriod(runCentres(grey, 153, ink)), 7, 0.3);
}

TEST(ComicImageFiltersScreens, UnturnedScreensRepeatExactlyFarAlongTheWidestRows)
{
    // An unturned screen repeats at every whole number of cells, however far from the anchor:
    // pixels 300 cells (2,100 or 4,200 pixels) apart must match, or positions drift along the
    // row. Cell widths whose step is no exact binary fraction (7, 14) would drift first.
    for (const double width : {7.0, 14.0}) {
        // A whole number of cells, so both ends of the row stand at the same point of the pattern.
        // The image is 60 pixels wider than this, which gives each of the first 60 columns a
        // partner.
        const int apart = int(width) * 300;
        const QImage grey = ComicImageFilters::dotScreen(flatImage(apart + 60, 6, qRgb(150, 150, 150)), width, 0.6);
        const QImage yellow = ComicImageFilters::cmykHalftone(flatImage(apart + 60, 6, qRgb(255, 255, 100)), width, 0.6);
        int largest = 0;
        for (const QImage& screened : {grey, yellow})
            for (int y = 0; y < screened.height(); ++y)
                for (int x = 0; x < 60; ++x)
                    largest = std::max(largest, maxChannelDifference(screened.copy(x, y, 1, 1),
                                                                     screened.copy(x + apart, y, 1, 1)));
        // One level of difference is let through as rounding; drift along the row would shift dot
        // edges and show up as more.
        EXPECT_LE(largest, 1) << "cells of " << width;
    }
}

TEST(ComicImageFiltersScreens, PixellateFillsCellsOfTheScaleFromTheAnchor)
{
    const QImage image = positionImage(200, 190);
    for (const int scale : {2, 22}) {
        const QImage cells = ComicImageFilters::pixellate(image, scale);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Cell corners lie at 150 + k × scale in both directions.
                const int cellX = 150 + int(std::floor((x - 150) / double(scale))) * scale;
                const int cellY = 150 + int(std::floor((y - 150) / double(scale))) * scale;
                // A cell cut by the left or top edge starts outside the image, so its first
                // visible pixel stands in for the corner.
                const int cornerX = std::max(cellX, 0);
                const int cornerY = std::max(cellY, 0);
                ASSERT_EQ(cells.pixel(x, y), cells.pixel(cornerX, cornerY)) << scale << ": " << x << "," << y;
                // Uniform cells alone would also pass for an image of one colour. Averages of
                // neighbouring cells differ in a position image, so the colour has to change
                // exactly at each cell border.
                if (x == cellX && x > 0) {
                    ASSERT_NE(cells.pixel(x, y), cells.pixel(x - 1, y)) << scale << ": " << x << "," << y;
                }
                if (y == cellY && y > 0) {
                    ASSERT_NE(cells.pixel(x, y), cells.pixel(x, y - 1)) << scale << ": " << x << "," << y;
                }
            }
        // A whole cell takes the average colour of its pixels.
        const QRgb average = colourAt(cells, 150, 150);
        // The cell at the anchor covers 150 to 150 + scale - 1 in both directions, so its mean is
        // 150.5 for scale 2 and 160.5 for scale 22.
        EXPECT_NEAR(qRed(average), 150 + (scale - 1) / 2.0, 1);
        EXPECT_NEAR(qGreen(average), 150 + (scale - 1) / 2.0, 1);
    }
    // Cells larger than the image: one colour.
    const QImage whole = ComicImageFilters::pixellate(positionImage(20, 10), 1000);
    EXPECT_TRUE(allPixelsAre(whole, whole.pixel(0, 0)));
}

TEST(ComicImageFiltersScreens, CrystallizeGivesSmallUniformCellsTheSameEveryRun)
{
    const double radius = 8;
    const QImage image = positionImage(150, 120);
    const QImage crystals = ComicImageFilters::crystallize(image, radius);
    // Colour can serve as the key because each source pixel has its own, so one interior seed
    // means one entry.
    std::map<QRgb, std::pair<int, int>> extents; // colour → leftmost, rightmost x
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb colour = crystals.pixel(x, y);
            // Each colour is that of the seed's pixel, which lies in its own cell. Seeds beyond
            // the edges take the edge pixel's colour: only seeds inside are followed.
            const int seedX = qRed(colour);
            const int seedY = qGreen(colour);
            ASSERT_LE(std::hypot(seedX - x, seedY - y), 2 * radius);
            // Several outside seeds may take the same edge pixel's colour, and their cells would
            // then be merged into one extent that is too wide.
            if (seedX == 0 || seedY == 0 || seedX == image.width() - 1 || seedY == image.height() - 1)
                continue;
            ASSERT_EQ(crystals.pixel(seedX, seedY), colour) << x << "," << y;
            // try_emplace adds an entry at the first pixel of a colour and leaves a present one
            // alone; the next line then widens it in either case.
            auto [entry, added] = extents.try_emplace(colour, x, x);
            entry->second = {std::min(entry->second.first, x), std::max(entry->second.second, x)};
        }
    // More than 120 interior cells in 150 × 120 = 18,000 pixels means that they average under 150
    // pixels each, so a few huge cells cannot pass.
    EXPECT_GT(extents.size(), 120u);
    for (const auto& [colour, extent] : extents)
        EXPECT_LE(extent.second - extent.first + 1, 2 * radius + 1);

    // The result must not depend on how the work is divided: one thread, four threads and the call
    // without a pool have to agree pixel for pixel.
    QThreadPool one;
    one.setMaxThreadCount(1);
    QThreadPool four;
    four.setMaxThreadCount(4);
    EXPECT_EQ(ComicImageFilters::crystallize(image, radius, &one), crystals);
    EXPECT_EQ(ComicImageFilters::crystallize(image, radius, &four), crystals);
}

TEST(ComicImageFiltersScreens, EdgesLightUpStepsAndNotFlatAreas)
{
    EXPECT_TRUE(allPixelsAre(ComicImageFilters::edges(flatImage(20, 20, qRgb(90, 160, 30)), 10), qRgb(0, 0, 0)));

    const QImage step = verticalStep(40, 20, qRgb(60, 60, 60), qRgb(100, 100, 100));
    const QImage low = ComicImageFilters::edges(step, 3);
    const QImage high = ComicImageFilters::edges(step, 10);
    // An intensity far beyond the useful range must saturate at white on the step, not wrap round,
    // while flat areas stay black because there is nothing to amplify.
    const QImage clamped = ComicImageFilters::edges(step, 1000);
    for (int y = 0; y < 20; ++y) {
        int bright = 0;
        for (int x = 0; x < 40; ++x) {
            bright += qRed(high.pixel(x, y)) > 20;
            // Checked at each pixel, so raising the intensity may leave a pixel as it was but not
            // darken it.
            EXPECT_GE(qRed(high.pixel(x, y)), qRed(low.pixel(x, y)));
        }
        EXPECT_GE(bright, 1);
        // The step lies between columns 19 and 20, so a wider bright band would mean that the line
        // is smeared.
        EXPECT_LE(bright, 3);
        EXPECT_GT(qRed(high.pixel(20, y)), qRed(low.pixel(20, y)));
        EXPECT_EQ(clamped.pixel(20, y), qRgb(255, 255, 255));
        EXPECT_EQ(clamped.pixel(5, y), qRgb(0, 0, 0));
    }
}

TEST(ComicImageFiltersScreens, EdgeWorkDrawsAClosedRingAroundADisc)
{
    for (const double radius : {1.0, 7.0}) {
        const QImage flat = ComicImageFilters::edgeWork(flatImage(30, 30, qRgb(120, 40, 200)), radius);
        // Asks for a single colour across the image without saying which.
        EXPECT_TRUE(allPixelsAre(flat, flat.pixel(0, 0)));
    }
    for (const double radius : {1.0, 4.0, 7.0}) {
        QImage disc = flatImage(100, 100, qRgb(20, 20, 20));
        // The centre 49.5 lies between the two middle pixels, which makes the disc symmetric. Its
        // rim is about 27 pixels from the border, which leaves room for strokes at the largest
        // radius.
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                if (std::hypot(x - 49.5, y - 49.5) < 22)
                    disc.setPixel(x, y, qRgb(230, 230, 230));
        const QImage woodcut = ComicImageFilters::edgeWork(disc, radius);
        // From the centre, the paper (white) never reaches the border: the ring is closed.
        std::vector<bool> seen(100 * 100);
        std::queue<std::pair<int, int>> open;
        open.push({50, 50});
        seen[50 * 100 + 50] = true;
        bool reachedBorder = false;
        int strokes = 0;
        while (!open.empty()) {
            const auto [x, y] = open.front();
            open.pop();
            reachedBorder |= x == 0 || y == 0 || x == 99 || y == 99;
            // Steps go sideways and up or down, not diagonally, so strokes that touch just at
            // their corners still count as closed.
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& step : steps) {
                const int nx = x + step[0];
                const int ny = y + step[1];
                if (nx < 0 || ny < 0 || nx > 99 || ny > 99 || seen[std::size_t(ny * 100 + nx)])
                    continue;
                // Marked when first met, not when taken from the queue, so no pixel is queued
                // twice and no dark pixel is counted twice.
                seen[std::size_t(ny * 100 + nx)] = true;
                // Dark pixels are counted but not entered, so the fill stops at the first stroke
                // and `strokes` is the number of dark pixels bordering the area it reached.
                if (qRed(woodcut.pixel(nx, ny)) > 128)
                    open.push({nx, ny});
                else
                    ++strokes;
            }
        }
        EXPECT_FALSE(reachedBorder) << radius;
        // The disc's rim is about 2π × 22 = 138 pixels long. A count above 100 shows that the fill
        // was stopped by a ring of about that size and not by a small pocket round the centre.
        EXPECT_GT(strokes, 100) << radius;
        // The fill starts here without testing this pixel, so its colour is checked separately.
        // The next check does the same for the area outside the ring.
        EXPECT_EQ(woodcut.pixel(50, 50), qRgb(255, 255, 255));
        EXPECT_EQ(woodcut.pixel(2, 2), qRgb(255, 255, 255));
    }
}

TEST(ComicImageFiltersScreens, ComicInksAStepEdge)
{
    const QImage step = verticalStep(60, 40, qRgb(235, 225, 140), qRgb(40, 40, 90));
    const QImage comic = ComicImageFilters::comicEffect(step);
    ASSERT_EQ(comic.size(), step.size());
    int inkedRows = 0;
    for (int y = 0; y < 40; ++y) {
        bool inked = false;
        // The step is at column 30, so the window takes three columns on each side. The limit of
        // 30 lies below the dark side's own lowest channel of 40, so that colour by itself does
        // not pass for ink.
        for (int x = 27; x <= 32; ++x)
            inked |= qRed(comic.pixel(x, y)) < 30 && qGreen(comic.pixel(x, y)) < 30 && qBlue(comic.pixel(x, y)) < 30;
        inkedRows += inked;
    }
    // One inked pixel in the window is enough for a row, but each row needs one, so the line may
    // have no gaps.
    EXPECT_EQ(inkedRows, 40);
    // Away from the edge, no line.
    EXPECT_GT(qRed(colourAt(comic, 8, 20)) + qGreen(colourAt(comic, 8, 20)), 200);
}
