#include <gtest/gtest.h>

#include "Export/ComicArrangedRaster.h"
#include "Export/ComicExportService.h"

namespace {

using namespace ComicExportService;
using A = ComicRasterArrangement;

const CanvasSize letter{612, 792};

TEST(ComicArrangedRaster, TargetWidthAndGapAreClamped)
{
    const std::pair<qint64, qint64> widths[] = {{500, 720}, {719, 720}, {720, 720}, {721, 721},
                                                {1600, 1600}, {4000, 4000}, {5000, 4000}};
    for (const auto& [given, used] : widths)
        EXPECT_EQ(arrangedTargetWidth(given), used) << given;
    const std::pair<qint64, qint64> gaps[] = {{-10, 0}, {0, 0}, {48, 48}, {400, 400}, {1000, 400}};
    for (const auto& [given, used] : gaps)
        EXPECT_EQ(webtoonGap(given), used) << given;
}

TEST(ComicArrangedRaster, ResolutionFollowsTheReferenceSide)
{
    struct Row {
        CanvasSize page;
        double bleed;
        A arrangement;
        qint64 targetWidth;
        double reference;
        qint64 dpi;
        QSize pixels;
    };
    const Row rows[] = {
        // ceil(1600 / 612 * 72) = 189.
        {letter, 0, A::webtoonStrip, 1600, 612, 189, {1607, 2079}},
        // The bleed counts on both sides of the reference; a negative one counts as none.
        {letter, 9, A::webtoonStrip, 1600, 630, 183, {1602, 2059}},
        {letter, -5, A::webtoonStrip, 1600, 612, 189, {1607, 2079}},
        // A carousel scales the longer side: ceil(1080 / 792 * 72) = 99.
        {letter, 0, A::socialCarousel, 1080, 792, 99, {842, 1089}},
        {{792, 612}, 0, A::socialCarousel, 1080, 792, 99, {1089, 842}},
        {letter, 9, A::socialCarousel, 1080, 810, 96, {840, 1080}},
        // The derived 2880 dpi is lowered to 600.
        {{100, 1400}, 0, A::webtoonStrip, 4000, 100, 600, {834, 11667}},
        {{100, 1400}, 0, A::webtoonStrip, 1600, 100, 600, {834, 11667}},
        // A wide page would need less than 72 dpi: raised to 72.
        {{10000, 500}, 0, A::webtoonStrip, 720, 10000, 72, {10000, 500}},
        // A degenerate page is referenced at 1 point instead of dividing by zero.
        {{0, 0}, 0, A::webtoonStrip, 720, 1, 600, {1, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.page.width << " x " << row.page.height << ", bleed " << row.bleed
                                        << ", width " << row.targetWidth);
        EXPECT_EQ(arrangedReferenceSide(row.page, row.bleed, row.arrangement), row.reference);
        EXPECT_EQ(arrangedResolution(row.page, row.bleed, row.arrangement, row.targetWidth), row.dpi);
        EXPECT_EQ(arrangedPagePixelSize(row.page, row.bleed, row.arrangement, row.targetWidth), row.pixels);
    }
}

TEST(ComicArrangedRaster, ItemHeightRoundsHalfAwayFromZeroAndIsAtLeastOne)
{
    // 2079 * 1600 / 1607 = 2069.94.
    EXPECT_EQ(webtoonItemHeight({1607, 2079}, 1600), 2070);
    EXPECT_EQ(webtoonItemHeight({834, 11667}, 4000), 55957);
    EXPECT_EQ(webtoonItemHeight({834, 11667}, 1600), 22383);
    // 5 * 720 / 1440 = 2.5 and 3 * 720 / 1440 = 1.5: halves go up, not to the even neighbour.
    EXPECT_EQ(webtoonItemHeight({1440, 5}, 720), 3);
    EXPECT_EQ(webtoonItemHeight({1440, 3}, 720), 2);
    EXPECT_EQ(webtoonItemHeight({4000, 1}, 720), 1);
}

TEST(ComicArrangedRaster, TwentyLetterPagesMakeStripsOfFourteenAndSix)
{
    const QList<QSize> pages(20, QSize(1607, 2079));
    const QList<ComicWebtoonSegment> segments = webtoonSegments(pages, 1600, 48);
    ASSERT_EQ(segments.size(), 2);
    // A fifteenth page would have made the first strip 31,722 pixels high.
    EXPECT_EQ(segments[0].items.size(), 14);
    EXPECT_EQ(segments[0].height, 29604);
    EXPECT_EQ(segments[1].items.size(), 6);
    EXPECT_EQ(segments[1].height, 12660);

    // Items keep the export order and stand one gap apart from the top of their own strip.
    EXPECT_EQ(segments[0].items[0], (ComicWebtoonItem{0, 0, 2070}));
    EXPECT_EQ(segments[0].items[1], (ComicWebtoonItem{1, 2118, 2070}));
    EXPECT_EQ(segments[0].items[13], (ComicWebtoonItem{13, 13 * 2118, 2070}));
    EXPECT_EQ(segments[1].items[0], (ComicWebtoonItem{14, 0, 2070}));
    EXPECT_EQ(segments[1].items[5], (ComicWebtoonItem{19, 5 * 2118, 2070}));

    // Without a gap, fourteen pages are 28,980 high and the fifteenth, at 31,050, starts a strip.
    const QList<ComicWebtoonSegment> packed = webtoonSegments(pages, 1600, 0);
    ASSERT_EQ(packed.size(), 2);
    EXPECT_EQ(packed[0].items.size(), 14);
    EXPECT_EQ(packed[0].height, 28980);
}

TEST(ComicArrangedRaster, AStripMayReachTheLimitExactly)
{
    // Three items of 10,000: exactly 30,000 fits; with a gap of 1 the third moves on.
    const QList<QSize> pages(3, QSize(720, 10000));
    EXPECT_EQ(webtoonSegments(pages, 720, 0).size(), 1);
    EXPECT_EQ(webtoonSegments(pages, 720, 1).size(), 2);
    EXPECT_EQ(webtoonSegments({QSize(720, 30000)}, 720, 400).front().height, 30000);
}

TEST(ComicArrangedRaster, APageTallerThanAStripNamesItsStrip)
{
    const QSize tall = arrangedPagePixelSize({100, 1400}, 0, A::webtoonStrip, 4000);
    const QSize letterAt4000 = arrangedPagePixelSize(letter, 0, A::webtoonStrip, 4000);
    const std::pair<QList<QSize>, qint64> rows[] = {
        {{tall}, 1},
        // The letter page fills strip 1; the tall page, 55,957 high, stands alone in strip 2.
        {{letterAt4000, tall, letterAt4000}, 2},
    };
    for (const auto& [pages, stripNumber] : rows) {
        try {
            webtoonSegments(pages, 4000, 0);
            ADD_FAILURE() << "no error for strip " << stripNumber;
        } catch (const ExportError& error) {
            EXPECT_EQ(error.errorCase(), ExportError::Case::cannotRenderPage);
            EXPECT_EQ(error.page(), stripNumber);
        }
    }

    // At 1600 pixels the same page stands 22,383 high and fits.
    const QSize tallAt1600 = arrangedPagePixelSize({100, 1400}, 0, A::webtoonStrip, 1600);
    const QList<ComicWebtoonSegment> segments = webtoonSegments({tallAt1600}, 1600, 48);
    ASSERT_EQ(segments.size(), 1);
    EXPECT_EQ(segments[0].height, 22383);
}

TEST(ComicArrangedRaster, CarouselPagesAreFittedAndCentredAtFractionalPositions)
{
    // 842 x 1089 on a 1080 square: scaled by 1080 / 1089.
    const QRectF portrait = carouselPageRect({842, 1089}, 1080);
    EXPECT_NEAR(portrait.width(), 835.04, 0.005);
    EXPECT_NEAR(portrait.x(), 122.48, 0.005);
    EXPECT_DOUBLE_EQ(portrait.height(), 1080);
    EXPECT_DOUBLE_EQ(portrait.y(), 0);
    EXPECT_DOUBLE_EQ(portrait.x() * 2 + portrait.width(), 1080);

    const QRectF landscape = carouselPageRect({1089, 842}, 1080);
    EXPECT_DOUBLE_EQ(landscape.x(), 0);
    EXPECT_NEAR(landscape.y(), 122.48, 0.005);

    // A small bitmap is enlarged to fit, never cropped.
    EXPECT_EQ(carouselPageRect({100, 100}, 720), QRectF(0, 0, 720, 720));
}

}
