#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <stop_token>

#include "Export/ComicArrangedRaster.h"
#include "Export/ComicExportService.h"
#include "Export/ComicPDFRenderer.h"
#include "Model/ComicProject.h"
#include "OvlinKit/Support/ArchiveCheck.h"
#include "OvlinKit/Support/StoredEntries.h"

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

// ---- Drawing and packaging through the export ----

using F = ComicExportFormat;

const QRgb teal = qRgb(0x1A, 0x9E, 0x8F);

// Pages filled with teal: where a page lands in a strip or square shows against the white.
ComicProject tealPages(qsizetype count, CanvasSize size = letter)
{
    QList<ComicPage> pages;
    for (qsizetype i = 0; i < count; ++i) {
        ComicPage page = ComicPage::blank(i + 1);
        page.width = size.width;
        page.height = size.height;
        page.backgroundHex = QStringLiteral("#1A9E8F");
        pages.append(page);
    }
    return ComicProject(ComicProject::currentFormatVersion, QUuid::createUuid(), QStringLiteral("Strips"), {}, {},
                        pages);
}

ComicExportOptions arranged(F format, A arrangement, qint64 targetWidth, qint64 gap = 0,
                            ComicRasterPackaging packaging = ComicRasterPackaging::automatic)
{
    return ComicExportOptions(format, 300, std::nullopt, 0, false, 0.9, ComicExportColorProfile::sRGB, packaging,
                              arrangement, targetWidth, gap,
                              ComicExportMetadata(QString(), QString(), QString(), QStringLiteral("en"),
                                                  ComicReadingDirection::leftToRight));
}

// Strips pass Qt's default limit of 128 MB for a decoded image: the test lifts it for its own
// reads only.
QImage decoded(const QByteArray& bytes)
{
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(0);
    QImage image = QImage::fromData(bytes);
    QImageReader::setAllocationLimit(limit);
    return image;
}

bool isNear(QRgb pixel, QRgb expected)
{
    return std::abs(qRed(pixel) - qRed(expected)) <= 3 && std::abs(qGreen(pixel) - qGreen(expected)) <= 3
        && std::abs(qBlue(pixel) - qBlue(expected)) <= 3;
}

template <typename Error, typename Case>
void expectFailure(const ComicProject& project, const ComicExportOptions& options, Case errorCase, qint64 page = 0)
{
    try {
        exportProject(project, options);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.errorCase(), errorCase);
        if constexpr (std::is_same_v<Error, ExportError>) {
            EXPECT_EQ(error.page(), page);
        }
    }
}

// Twenty letter pages with gap 48 at 1600: strips of 14 and 6 pages, each page 2070 high with
// white gaps between them; the resolution of the options plays no part.
TEST(ComicArrangedRasterExport, WebtoonStripsStackThePagesWithWhiteGaps)
{
    const ComicExportArtifact artifact =
        exportProject(tealPages(20), arranged(F::png, A::webtoonStrip, 1600, 48, ComicRasterPackaging::automatic));
    EXPECT_EQ(artifact.fileExtension, QStringLiteral("zip"));
    EXPECT_TRUE(ArchiveCheck::passesUnzipTest(artifact.data));
    EXPECT_TRUE(ArchiveCheck::listsStoredEntries(artifact.data, {"webtoon-001.png", "webtoon-002.png"}));
    const QImage first = decoded(StoredEntries::data(artifact.data, "webtoon-001.png"));
    const QImage second = decoded(StoredEntries::data(artifact.data, "webtoon-002.png"));
    EXPECT_EQ(first.size(), QSize(1600, 29604));
    EXPECT_EQ(second.size(), QSize(1600, 12660));
    // Page 1 covers rows 0...2069, the gap 2070...2117, page 2 starts at 2118.
    for (const auto& [y, colour] : std::initializer_list<std::pair<int, QRgb>>{
             {0, teal}, {2060, teal}, {2072, qRgb(255, 255, 255)}, {2115, qRgb(255, 255, 255)}, {2125, teal},
             {29600, teal}})
        EXPECT_TRUE(isNear(first.pixel(800, y), colour)) << y;

    ComicExportOptions otherDpi = arranged(F::png, A::webtoonStrip, 1600, 48);
    otherDpi.pageIndices = QList<qint64>{0, 1};
    const QByteArray at300 = exportProject(tealPages(2), otherDpi).data;
    otherDpi.dpi = 72;
    EXPECT_EQ(exportProject(tealPages(2), otherDpi).data, at300);
}

// One image is delivered as itself whatever the packaging and format; the target width and the
// gap are clamped.
TEST(ComicArrangedRasterExport, OneStripIsASingleFileAndTheWidthsAreClamped)
{
    struct Row {
        F format;
        qint64 pages, targetWidth, gap;
        QString extension;
        QSize pixels;
    };
    const Row rows[] = {
        {F::images, 1, 1600, 48, "png", {1600, 2070}},
        {F::jpeg, 1, 500, 0, "jpg", {720, 931}},
        // 720 / 612 * 72 = 84.7, drawn at 85 dpi to 723 x 935: 931.1 high at 720; twice with the
        // gap of 400 that 1000 is held to.
        {F::tiff, 2, 500, 1000, "tiff", {720, 2 * 931 + 400}},
        {F::png, 2, 720, -10, "png", {720, 2 * 931}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << rawValue(row.format).toStdString() << " at " << row.targetWidth);
        const ComicExportArtifact artifact = exportProject(
            tealPages(row.pages), arranged(row.format, A::webtoonStrip, row.targetWidth, row.gap,
                                           ComicRasterPackaging::zipArchive));
        EXPECT_EQ(artifact.format, row.format);
        EXPECT_EQ(artifact.fileExtension, row.extension);
        EXPECT_EQ(decoded(artifact.data).size(), row.pixels);
    }
}

// A 612 x 792 page on a 1080 square: drawn 835.04 wide from x = 122.48, white at the sides (the
// page bitmap's last column, 842 pixels for 841.5, is half paper); three pages are three squares
// in a ZIP whatever the packaging.
TEST(ComicArrangedRasterExport, CarouselCentresEachPageOnItsSquare)
{
    const ComicExportArtifact one = exportProject(tealPages(1), arranged(F::images, A::socialCarousel, 1080));
    EXPECT_EQ(one.fileExtension, QStringLiteral("png"));
    const QImage square = decoded(one.data);
    ASSERT_EQ(square.size(), QSize(1080, 1080));
    for (const auto& [x, colour] : std::initializer_list<std::pair<int, QRgb>>{
             {121, qRgb(255, 255, 255)}, {123, teal}, {540, teal}, {955, teal}, {958, qRgb(255, 255, 255)}})
        EXPECT_TRUE(isNear(square.pixel(x, 540), colour)) << x;

    const ComicExportArtifact three = exportProject(tealPages(3), arranged(F::jpeg, A::socialCarousel, 1080));
    EXPECT_EQ(three.fileExtension, QStringLiteral("zip"));
    EXPECT_TRUE(ArchiveCheck::passesUnzipTest(three.data));
    EXPECT_TRUE(ArchiveCheck::listsStoredEntries(three.data, {"carousel-001.jpg", "carousel-002.jpg", "carousel-003.jpg"}));
}

// With a bleed of 9 the reference width is 630 points (183 dpi at 1600) and every page's margin
// carries its crop marks: the top-left mark runs along y = 9 points, from 2.25 to 7 across.
TEST(ComicArrangedRasterExport, BleedAndCropMarksArePartOfTheArrangedPages)
{
    ComicExportOptions options = arranged(F::png, A::webtoonStrip, 1600);
    options.bleed = 9;
    options.includeCropMarks = true;
    const QImage strip = decoded(exportProject(tealPages(2), options).data);
    // 1602 x 2059 pixels stretched to 1600 x 2056 each.
    ASSERT_EQ(strip.size(), QSize(1600, 2 * 2056));
    const double scale = 183.0 / 72 * 1600 / 1602;
    for (const int top : {0, 2056}) {
        // The mark on its white underlay stands out from the teal bleed.
        const QRgb mark = strip.pixel(int(4.5 * scale), top + int(9 * scale));
        EXPECT_GT(std::max({std::abs(qRed(mark) - qRed(teal)), std::abs(qGreen(mark) - qGreen(teal)),
                            std::abs(qBlue(mark) - qBlue(teal))}),
                  30)
            << top;
        EXPECT_TRUE(isNear(strip.pixel(int(4.5 * scale), top + int(4 * scale)), teal)) << top;
    }
}

// The failures of an arranged export name the strip or the page that could not be made.
TEST(ComicArrangedRasterExport, FailuresNameTheStripOrPage)
{
    // 100 x 1400 points at 4000: 55,957 pixels high, alone in strip 2 behind a letter page.
    QList<ComicPage> pages = tealPages(1).pages;
    pages.append(tealPages(1, {100, 1400}).pages);
    const ComicProject tall(ComicProject::currentFormatVersion, QUuid::createUuid(), QStringLiteral("Tall"), {}, {},
                            pages);
    expectFailure<ExportError>(tall, arranged(F::png, A::webtoonStrip, 4000), ExportError::Case::cannotRenderPage, 2);
    ComicExportOptions second = arranged(F::png, A::webtoonStrip, 1600);
    second.pageIndices = QList<qint64>{1};
    EXPECT_EQ(decoded(exportProject(tall, second).data).size(), QSize(1600, 22383));

    // A page wider than 12,000 pixels at the lowest resolution cannot be drawn at all.
    expectFailure<ComicPDFRenderer::RenderError>(tealPages(1, {20000, 100}), arranged(F::png, A::socialCarousel, 720),
                                                 ComicPDFRenderer::RenderError::Case::cannotCreateContext);

    std::stop_source source;
    source.request_stop();
    EXPECT_THROW(exportProject(tealPages(2), arranged(F::png, A::webtoonStrip, 720), source.get_token()),
                 ComicCancelled);
    EXPECT_THROW(packageDestinationImages({}, QStringLiteral("webtoon"), F::png, ImageEncoding::png), ExportError);
}

}
