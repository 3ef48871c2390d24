// What every filter of the library promises, whatever its effect: the input's size, valid
// premultiplied pixels, transparency kept, the same bytes on any number of threads, and no
// failure on the odd images a decoder gives.

#include <gtest/gtest.h>

#include <QDir>
#include <QThreadPool>

#include <functional>

#include "Export/ComicImageFilterSupport.h"
#include "Export/ComicImageFilters.h"
#include "OvlinKit/Export/ImageFilterTestSupport.h"
#include "OvlinKit/Support/PhotoLikeImage.h"
#include "TestPaths.h"

using namespace OvlinTest;

namespace {

// Pairs a filter call, its parameters already bound, with the name printed when an expectation
// fails. The pool is handed on as given, so one case can run with no pool, one thread or four.
struct FilterCase {
    const char* name;
    std::function<QImage(const QImage&, QThreadPool*)> run;
};

// Each filter at the smallest and largest parameters the image processor passes it, and
// beyond where that tests a limit.
std::vector<FilterCase> allFilters()
{
    using namespace ComicImageFilters;
    // A case's place in this list is also the place of its band in the recorded PNGs, so adding,
    // removing or moving a case means recording them anew. After a swap the stack keeps its
    // height, and the two filters are compared with each other's picture. The NaN, infinite and
    // 1e9 cases demand a whole picture of the input's size from parameters that could not serve as
    // a radius or a cell size as they stand.
    return {
        {"noir", [](const QImage& i, QThreadPool* p) { return noir(i, p); }},
        {"tonal", [](const QImage& i, QThreadPool* p) { return tonal(i, p); }},
        {"process", [](const QImage& i, QThreadPool* p) { return process(i, p); }},
        {"chrome", [](const QImage& i, QThreadPool* p) { return chrome(i, p); }},
        {"instant", [](const QImage& i, QThreadPool* p) { return instant(i, p); }},
        {"sepia 0.2", [](const QImage& i, QThreadPool* p) { return sepiaTone(i, 0.2, p); }},
        {"sepia 1", [](const QImage& i, QThreadPool* p) { return sepiaTone(i, 1, p); }},
        {"posterize 3", [](const QImage& i, QThreadPool* p) { return colorPosterize(i, 3, p); }},
        {"posterize 8", [](const QImage& i, QThreadPool* p) { return colorPosterize(i, 8, p); }},
        {"posterize NaN", [](const QImage& i, QThreadPool* p) { return colorPosterize(i, std::nan(""), p); }},
        {"invert", [](const QImage& i, QThreadPool* p) { return colorInvert(i, p); }},
        {"bloom 2 0.2", [](const QImage& i, QThreadPool* p) { return bloom(i, 2, 0.2, p); }},
        {"bloom 20 1", [](const QImage& i, QThreadPool* p) { return bloom(i, 20, 1, p); }},
        {"bloom 1e9 1", [](const QImage& i, QThreadPool* p) { return bloom(i, 1e9, 1, p); }},
        {"gloom 2 0.2", [](const QImage& i, QThreadPool* p) { return gloom(i, 2, 0.2, p); }},
        {"gloom 20 1", [](const QImage& i, QThreadPool* p) { return gloom(i, 20, 1, p); }},
        {"gloom inf", [](const QImage& i, QThreadPool* p) { return gloom(i, INFINITY, INFINITY, p); }},
        {"vignette 0.3 0.5", [](const QImage& i, QThreadPool* p) { return vignette(i, 0.3, 0.5, p); }},
        {"vignette 2 2.5", [](const QImage& i, QThreadPool* p) { return vignette(i, 2, 2.5, p); }},
        {"vignette 2 0", [](const QImage& i, QThreadPool* p) { return vignette(i, 2, 0, p); }},
        {"halftone 4 0.6", [](const QImage& i, QThreadPool* p) { return cmykHalftone(i, 4, 0.6, p); }},
        {"halftone 14 0.95", [](const QImage& i, QThreadPool* p) { return cmykHalftone(i, 14, 0.95, p); }},
        {"halftone 1e6 1", [](const QImage& i, QThreadPool* p) { return cmykHalftone(i, 1e6, 1, p); }},
        {"dot screen 3 0.6", [](const QImage& i, QThreadPool* p) { return dotScreen(i, 3, 0.6, p); }},
        {"dot screen 14 0.95", [](const QImage& i, QThreadPool* p) { return dotScreen(i, 14, 0.95, p); }},
        {"dot screen NaN", [](const QImage& i, QThreadPool* p) { return dotScreen(i, NAN, NAN, p); }},
        {"pixellate 2", [](const QImage& i, QThreadPool* p) { return pixellate(i, 2, p); }},
        {"pixellate 22", [](const QImage& i, QThreadPool* p) { return pixellate(i, 22, p); }},
        {"pixellate 1e9", [](const QImage& i, QThreadPool* p) { return pixellate(i, 1e9, p); }},
        {"crystallize 2", [](const QImage& i, QThreadPool* p) { return crystallize(i, 2, p); }},
        {"crystallize 20", [](const QImage& i, QThreadPool* p) { return crystallize(i, 20, p); }},
        {"crystallize 1e9", [](const QImage& i, QThreadPool* p) { return crystallize(i, 1e9, p); }},
        {"edges 3", [](const QImage& i, QThreadPool* p) { return edges(i, 3, p); }},
        {"edges 10", [](const QImage& i, QThreadPool* p) { return edges(i, 10, p); }},
        {"edge work 1", [](const QImage& i, QThreadPool* p) { return edgeWork(i, 1, p); }},
        {"edge work 7", [](const QImage& i, QThreadPool* p) { return edgeWork(i, 7, p); }},
        {"edge work 1e9", [](const QImage& i, QThreadPool* p) { return edgeWork(i, 1e9, p); }},
        {"comic", [](const QImage& i, QThreadPool* p) { return comicEffect(i, p); }},
    };
}

// The fatal assertions end this helper and not the calling test, so a caller's loop goes on to the
// next filter and one run can report several broken ones.
void expectSoundResult(const FilterCase& filter, const QImage& input, const QImage& output)
{
    // Size and format are checked first because the loops below read the output at the input's
    // coordinates and compare its raw words.
    ASSERT_EQ(output.size(), input.size()) << filter.name;
    ASSERT_EQ(output.format(), QImage::Format_ARGB32_Premultiplied) << filter.name;
    EXPECT_TRUE(colourNeverAboveAlpha(output)) << filter.name;
    for (int y = 0; y < input.height(); ++y)
        for (int x = 0; x < input.width(); ++x)
            ASSERT_EQ(qAlpha(output.pixel(x, y)), qAlpha(input.pixel(x, y))) << filter.name << " " << x << "," << y;
    for (int y = 0; y < input.height(); ++y)
        for (int x = 0; x < input.width(); ++x)
            if (qAlpha(input.pixel(x, y)) == 0) {
                // Under zero alpha the colour must be zero too. Blending premultiplied pixels adds
                // the colour whatever the alpha, so a leftover red of 5 would show as a faint glow
                // on a transparent area.
                ASSERT_EQ(output.pixel(x, y), 0u) << filter.name << " " << x << "," << y;
            }
}

// The outputs of every filter case on one fixture, stacked top to bottom in case order.
QImage stackedOutputs(const QImage& fixture)
{
    const std::vector<FilterCase> filters = allFilters();
    // One tall image holds the results: with a fixture 72 rows high, the case at index 6 fills
    // rows 432 to 503.
    QImage stack(fixture.width(), fixture.height() * int(filters.size()), QImage::Format_ARGB32_Premultiplied);
    for (std::size_t index = 0; index < filters.size(); ++index) {
        const QImage output = filters[index].run(fixture, nullptr);
        // Both images have 32 bits a pixel and the same width, so their rows are equally long and
        // the output's bytesPerLine is the right count for the target row as well. The copy relies
        // on the filter returning the fixture's size and format.
        for (int y = 0; y < fixture.height(); ++y)
            std::copy_n(output.constScanLine(y), output.bytesPerLine(), stack.scanLine(int(index) * fixture.height() + y));
    }
    return stack;
}

// Premultiplied bytes kept exactly in a PNG: stored as if they were straight colour.
QImage asStoredBytes(const QImage& premultiplied, QImage::Format format)
{
    // This constructor wraps the caller's bytes without copying them; copy() gives the result its
    // own, without which it would point into freed memory once a temporary argument is gone. The
    // same function serves both ways: premultiplied bytes are labelled straight for saving, and
    // labelled premultiplied again after loading.
    return QImage(premultiplied.constBits(), premultiplied.width(), premultiplied.height(),
                  premultiplied.bytesPerLine(), format)
        .copy();
}

}

// Runs the filter cases on both fixtures and compares band by band with the PNG kept for that
// fixture, so that a failure names the filter and the picture.
TEST(ComicImageFilters, EveryFilterKeepsItsRecordedOutputWithinOneLevel)
{
    // The recorded outputs pin each filter's look: faster code must give the same picture, up
    // to rounding. Set OVLIN_RECORD_FILTER_OUTPUTS to write them anew after a deliberate change.
    const QString folder = QStringLiteral(OVLIN_TEST_DATA_DIR "/ImageFilterOutputs");
    const struct {
        const char* name;
        QImage fixture;
    } fixtures[] = {{"mixed", mixedTestImage()}, {"photo", photoLikeImage(96, 72)}};
    for (const auto& fixture : fixtures) {
        const QImage outputs = stackedOutputs(fixture.fixture);
        const QString path = folder + QStringLiteral("/%1.png").arg(QLatin1String(fixture.name));
        // Being set is enough, even to an empty value. A recording run writes the files and skips
        // the comparison, so it says nothing about whether the look was kept.
        if (qEnvironmentVariableIsSet("OVLIN_RECORD_FILTER_OUTPUTS")) {
            QDir().mkpath(folder);
            ASSERT_TRUE(asStoredBytes(outputs, QImage::Format_ARGB32).save(path)) << path.toStdString();
            continue;
        }
        // The reader may pick another pixel format for the file, so the bytes are brought to
        // ARGB32 before they are relabelled. A file that cannot be read gives a null image, and
        // the size check below reports its path.
        const QImage recorded = asStoredBytes(QImage(path).convertToFormat(QImage::Format_ARGB32),
                                              QImage::Format_ARGB32_Premultiplied);
        // Catches a case added or removed since the recording, because the stack's height changes
        // with it, and keeps the band rectangles inside both images.
        ASSERT_EQ(recorded.size(), outputs.size()) << path.toStdString();
        const std::vector<FilterCase> filters = allFilters();
        const int height = fixture.fixture.height();
        for (std::size_t index = 0; index < filters.size(); ++index) {
            const QRect band(0, int(index) * height, fixture.fixture.width(), height);
            EXPECT_LE(maxChannelDifference(outputs.copy(band), recorded.copy(band)), 1)
                << filters[index].name << " on " << fixture.name;
        }
    }
}

TEST(ComicImageFilters, EveryFilterKeepsSizeAlphaAndValidPixels)
{
    const QImage image = mixedTestImage();
    for (const FilterCase& filter : allFilters())
        expectSoundResult(filter, image, filter.run(image, nullptr));
}

TEST(ComicImageFilters, EveryFilterGivesTheSameBytesOnOneAndFourThreads)
{
    QThreadPool one;
    one.setMaxThreadCount(1);
    QThreadPool four;
    four.setMaxThreadCount(4);
    // With 97 rows the picture does not divide evenly by four (4 × 24 leaves 1), so work split by
    // rows ends up in parts of unequal size.
    const QImage image = mixedTestImage(211, 97);
    // Equality is exact here: a rounding that depended on where the picture was split could differ
    // by one level, which the recorded-output test would let through.
    for (const FilterCase& filter : allFilters())
        EXPECT_EQ(filter.run(image, &one), filter.run(image, &four)) << filter.name;
}

TEST(ComicImageFilters, EveryFilterTakesOddImagesFromTheDecoder)
{
    QImage straight = mixedTestImage(13, 7).convertToFormat(QImage::Format_ARGB32);
    // A row of 13 pixels takes 39 bytes in RGB888 and 13 in Grayscale8, and QImage pads them to 40
    // and 16, so a filter that took rows to be packed would drift.
    const QImage odd[] = {
        flatImage(1, 1, qRgba(200, 100, 50, 255)),
        flatImage(1, 1, 0),
        flatImage(9, 5, 0),
        flatImage(16000, 2, qRgba(10, 200, 30, 200)),
        flatImage(3, 5000, qRgba(250, 250, 250, 255)),
        mixedTestImage(3, 5),
        mixedTestImage(13, 7).convertToFormat(QImage::Format_RGB888),
        mixedTestImage(13, 7).convertToFormat(QImage::Format_Grayscale8),
        straight,
    };
    for (const FilterCase& filter : allFilters()) {
        // The filter gets the image in its own format, while the checks get it converted to
        // premultiplied form: alpha and transparent pixels are then read the same way on both
        // sides, and formats without alpha count as opaque.
        for (const QImage& image : odd)
            expectSoundResult(filter, image.convertToFormat(QImage::Format_ARGB32_Premultiplied), filter.run(image, nullptr));
        EXPECT_TRUE(filter.run(QImage(), nullptr).isNull()) << filter.name;
    }
}

TEST(ComicImageFilters, LargeResultImagesBehaveAsQImagesOfTheirOwn)
{
    // Results large enough for memory of their own: odd widths of one-byte rows, and sizes on
    // both sides of where that memory begins, laid out as QImage lays out its own, written
    // whole, shared by copies and parted from them on the first write.
    const struct {
        QSize size;
        QImage::Format format;
    } cases[] = {
        {{1031, 4099}, QImage::Format_Grayscale8},
        {{1023, 1025}, QImage::Format_ARGB32_Premultiplied},
        {{1000, 1000}, QImage::Format_ARGB32_Premultiplied},
        {{3, 5}, QImage::Format_Grayscale8},
    };
    // In bytes the cases are 1032 × 4099 = 4,230,168, then 4092 × 1025 = 4,194,300, then 4,000,000
    // and 4 × 5 = 20, with rows padded to four bytes.
    for (const auto& example : cases) {
        QImage image = ComicImageFilterSupport::uninitialisedImage(example.size, example.format);
        ASSERT_FALSE(image.isNull()) << example.size.width() << "x" << example.size.height();
        EXPECT_EQ(image.size(), example.size);
        EXPECT_EQ(image.format(), example.format);
        // Code that walks or copies rows by bytesPerLine depends on the padding being the one
        // QImage would choose.
        EXPECT_EQ(image.bytesPerLine(), QImage(example.size, example.format).bytesPerLine());
        // The last byte of the last pixel (the row's padding is nobody's).
        const int lastRow = example.size.height() - 1;
        // For 1031 one-byte pixels this is index 1030 in a row of 1032 bytes; for 1023 pixels of
        // 32 bits it is 4091, the end of the row.
        const int lastByte = example.size.width() * image.depth() / 8 - 1;
        image.fill(0);
        // Copying a QImage shares its bytes, and the non-const scanLine on the next line is what
        // parts them. The reads afterwards use constScanLine because it does not detach.
        const QImage copy = image;
        image.scanLine(lastRow)[lastByte] = 7;
        EXPECT_EQ(copy.constScanLine(lastRow)[lastByte], 0);
        EXPECT_EQ(image.constScanLine(lastRow)[lastByte], 7);
    }
    EXPECT_TRUE(ComicImageFilterSupport::uninitialisedImage(QSize(0, 9), QImage::Format_Grayscale8).isNull());
}

TEST(ComicImageFilters, FiltersRunInsideThePoolTheyUse)
{
    // A filter called from a pool thread while every other thread of that pool is busy must not
    // wait for a free thread.
    QThreadPool pool;
    pool.setMaxThreadCount(2);
    const QImage image = mixedTestImage(64, 300);
    QImage results[2];
    // Two tasks take both threads, and each filter is given the very pool it runs on. Were a
    // filter to queue a part there and block until another thread took it, the two tasks would
    // wait for each other for good.
    for (QImage& result : results)
        pool.start([&pool, &image, &result] { result = ComicImageFilters::bloom(image, 5, 1, &pool); });
    // The results may be read only after this wait, which puts the tasks' writes before the
    // comparisons. It returns false if a task is still running after twenty seconds.
    ASSERT_TRUE(pool.waitForDone(20000));
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], ComicImageFilters::bloom(image, 5, 1, nullptr));
}
