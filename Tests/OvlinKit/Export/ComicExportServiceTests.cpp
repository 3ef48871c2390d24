#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "Export/ComicExportService.h"

namespace {

using ComicExportService::ExportError;

TEST(ComicExportServiceResolvedPageIndices, FiltersDeduplicatesAndSorts)
{
    struct Row {
        std::optional<QList<qint64>> given;
        qint64 pageCount;
        QList<qint64> resolved;
    };
    const Row rows[] = {
        {QList<qint64>{5, 1, 1, -3, 99}, 6, {1, 5}},
        {QList<qint64>{2, 0, 2}, 3, {0, 2}},
        {std::nullopt, 4, {0, 1, 2, 3}},
        {QList<qint64>{6, 5}, 6, {5}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ComicExportService::resolvedPageIndices(row.given, row.pageCount), row.resolved);
}

TEST(ComicExportServiceResolvedPageIndices, NothingLeftThrowsInvalidPageSelection)
{
    const std::pair<std::optional<QList<qint64>>, qint64> rows[] = {
        {QList<qint64>{}, 6},
        {std::nullopt, 0},
        {QList<qint64>{7, -1}, 5},
        {QList<qint64>{0}, 0},
    };
    for (const auto& [given, pageCount] : rows) {
        try {
            ComicExportService::resolvedPageIndices(given, pageCount);
            ADD_FAILURE() << "no error for " << pageCount << " pages";
        } catch (const ExportError& error) {
            EXPECT_EQ(error.errorCase(), ExportError::Case::invalidPageSelection);
        }
    }
}

TEST(ComicExportServiceRenderedPixelSize, ClampsThenRoundsEachSideUp)
{
    struct Row {
        double width, height, dpi, bleed;
        QSize pixels;
    };
    const double nan = std::nan("");
    const Row rows[] = {
        // 810 * (300 / 72) lies just above 3375 in double precision: the scale is formed first.
        {612, 792, 300, 9, {2625, 3376}},
        {612, 792, 20, 0, {612, 792}},
        {612, 792, 72, 0, {612, 792}},
        // 792 * (600 / 72) is a hair above 6600 too.
        {612, 792, 1200, 0, {5100, 6601}},
        {612, 792, 189, 0, {1607, 2079}},
        {2000, 2000, 600, 0, {16667, 16667}},
        {2000, 2000, 300, 0, {8334, 8334}},
        // The bleed is 0...144.
        {612, 792, 72, -4, {612, 792}},
        {612, 792, 72, 500, {900, 1080}},
        // NaN takes the lower bound of its range.
        {612, 792, nan, 9, {630, 810}},
        {612, 792, 300, nan, {2550, 3301}},
        // Degenerate sides give at least one pixel; enormous ones saturate instead of overflowing.
        {0, -50, 300, 0, {1, 1}},
        {nan, 1e300, 600, 0, {1, INT_MAX}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ComicExportService::renderedPixelSize({row.width, row.height}, row.dpi, row.bleed), row.pixels)
            << row.width << " x " << row.height << " at " << row.dpi << " dpi, bleed " << row.bleed;
}

}
