#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <functional>
#include <climits>
#include <cmath>
#include <stop_token>

#include "Export/ComicExportService.h"
#include "Export/ComicPDFRenderer.h"
#include "Model/ComicProject.h"
#include "OvlinKit/Support/ArchiveCheck.h"
#include "OvlinKit/Support/PdfCheck.h"
#include "OvlinKit/Support/StoredEntries.h"

namespace {

using ComicExportService::ExportError;
using F = ComicExportFormat;
using P = ComicRasterPackaging;

ComicPage pageOf(double width, double height)
{
    ComicPage page = ComicPage::blank(1);
    page.width = width;
    page.height = height;
    return page;
}

ComicProject projectOf(const QList<ComicPage>& pages, const QString& title = QStringLiteral("Harbour Lights"))
{
    ComicProject project(ComicProject::currentFormatVersion, QUuid::createUuid(), title, {}, {}, pages);
    project.pages = pages; // the constructor would turn an empty list into one blank page
    return project;
}

// Six pages told apart by their widths: 100, 110, ... 150 points, all 140 high.
ComicProject sixPages()
{
    QList<ComicPage> pages;
    for (int i = 0; i < 6; ++i)
        pages.append(pageOf(100 + 10 * i, 140));
    return projectOf(pages);
}

ComicExportOptions optionsFor(F format, std::optional<QList<qint64>> indices = std::nullopt, qint64 dpi = 72,
                              P packaging = P::automatic)
{
    return ComicExportOptions(format, dpi, std::move(indices), 0, false, 0.8, ComicExportColorProfile::sRGB,
                              packaging, ComicRasterArrangement::pageImages, 1080, 0,
                              ComicExportMetadata(QString(), QString(), QString(), QStringLiteral("en"),
                                                  ComicReadingDirection::leftToRight));
}

// The format QImageReader recognises in the bytes and the pixel size they hold.
std::pair<QByteArray, QSize> readFormatAndSize(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return {reader.format(), reader.size()};
}

template <typename Error, typename Case>
void expectFailure(const std::function<void()>& run, Case errorCase, const std::string& what)
{
    try {
        run();
        ADD_FAILURE() << "no error for " << what;
    } catch (const Error& error) {
        EXPECT_EQ(error.errorCase(), errorCase) << what;
    }
}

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

// The ZIP-or-single rule: one page as png, jpeg or tiff with automatic packaging is the image
// file itself; the images format, zipArchive packaging or any other count of pages gives a ZIP
// whose names carry the project page number. Every image holds the page it is named after.
TEST(ComicExportServiceExport, PageImagesComeAsOneFileOrAZipNamedByProjectPage)
{
    struct Row {
        F format;
        P packaging;
        QList<qint64> indices;
        QString extension;
        QStringList entries; // empty: a single image of the first index
        QByteArray readerFormat;
    };
    const Row rows[] = {
        {F::png, P::automatic, {2}, "png", {}, "png"},
        {F::jpeg, P::automatic, {2}, "jpg", {}, "jpeg"},
        {F::tiff, P::automatic, {2}, "tiff", {}, "tiff"},
        {F::images, P::automatic, {2}, "zip", {"page-003.png"}, "png"},
        {F::jpeg, P::automatic, {4, 0}, "zip", {"page-001.jpg", "page-005.jpg"}, "jpeg"},
        {F::jpeg, P::zipArchive, {0}, "zip", {"page-001.jpg"}, "jpeg"},
        {F::tiff, P::zipArchive, {5, 1, 5}, "zip", {"page-002.tiff", "page-006.tiff"}, "tiff"},
        {F::png, P::automatic, {0, 1, 2, 3, 4, 5}, "zip",
         {"page-001.png", "page-002.png", "page-003.png", "page-004.png", "page-005.png", "page-006.png"}, "png"},
    };
    const ComicProject project = sixPages();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << rawValue(row.format).toStdString() << " "
                                        << row.extension.toStdString() << " " << row.indices.size());
        const ComicExportArtifact artifact =
            ComicExportService::exportProject(project, optionsFor(row.format, row.indices, 72, row.packaging));
        EXPECT_EQ(artifact.format, row.format);
        EXPECT_EQ(artifact.fileExtension, row.extension);
        if (row.entries.isEmpty()) {
            EXPECT_EQ(readFormatAndSize(artifact.data), std::make_pair(row.readerFormat, QSize(120, 140)));
            continue;
        }
        EXPECT_TRUE(ArchiveCheck::passesUnzipTest(artifact.data));
        EXPECT_TRUE(ArchiveCheck::listsStoredEntries(artifact.data, row.entries));
        for (const auto& [name, bytes] : StoredEntries::read(artifact.data)) {
            const int pageNumber = name.mid(5, 3).toInt();
            EXPECT_EQ(readFormatAndSize(bytes), std::make_pair(row.readerFormat, QSize(90 + 10 * pageNumber, 140)))
                << name.toStdString();
        }
    }
}

// The pixel size the export announces is what it draws: the resolution and the bleed are
// clamped, each side rounded up; past 12,000 pixels a side the page cannot be drawn.
TEST(ComicExportServiceExport, PagesAreDrawnAtTheirRenderedPixelSize)
{
    struct Row {
        double width, height;
        qint64 dpi;
        double bleed;
        F format;
        QSize pixels;
    };
    // The largest page goes through TIFF, which Qt writes uncompressed: quick for 69 megapixels.
    const Row rows[] = {
        {612, 792, 300, 9, F::png, {2625, 3376}},
        {612, 792, 20, 0, F::jpeg, {612, 792}},
        {612, 792, 72, -4, F::png, {612, 792}},
        {72, 72, 1200, 0, F::png, {600, 600}},
        {2000, 2000, 300, 0, F::tiff, {8334, 8334}},
    };
    for (const Row& row : rows) {
        ComicExportOptions options = optionsFor(row.format, std::nullopt, row.dpi);
        options.bleed = row.bleed;
        const ComicExportArtifact artifact =
            ComicExportService::exportProject(projectOf({pageOf(row.width, row.height)}), options);
        EXPECT_EQ(readFormatAndSize(artifact.data).second, row.pixels)
            << row.width << " x " << row.height << " at " << row.dpi << " dpi, bleed " << row.bleed;
    }

    using RenderError = ComicPDFRenderer::RenderError;
    for (const F format : {F::png, F::jpeg, F::images, F::epub, F::cbz}) {
        expectFailure<RenderError>(
            [&] { ComicExportService::exportProject(projectOf({pageOf(2000, 2000)}), optionsFor(format, {}, 600)); },
            RenderError::Case::cannotCreateContext, "2000 x 2000 at 600 dpi");
    }
}

TEST(ComicExportServiceExport, NoValidPageThrowsInvalidPageSelection)
{
    const std::pair<ComicProject, std::optional<QList<qint64>>> rows[] = {
        {sixPages(), QList<qint64>{}},
        {sixPages(), QList<qint64>{6, -1}},
        {projectOf({}), std::nullopt},
    };
    for (const auto& [project, indices] : rows)
        for (const F format : {F::pdf, F::png, F::epub})
            expectFailure<ExportError>([&] { ComicExportService::exportProject(project, optionsFor(format, indices)); },
                                       ExportError::Case::invalidPageSelection,
                                       rawValue(format).toStdString());
}

// A stopped export ends before anything else happens: before a page too large to draw and
// before an empty page selection would be reported.
TEST(ComicExportServiceExport, AStoppedTokenThrowsCancelledBeforeTheFirstPage)
{
    std::stop_source source;
    source.request_stop();
    const std::pair<ComicProject, qint64> rows[] = {
        {projectOf({pageOf(2000, 2000)}), 600},
        {projectOf({}), 72},
        {sixPages(), 72},
    };
    for (const auto& [project, dpi] : rows) {
        for (const F format : {F::pdf, F::png, F::tiff, F::epub, F::cbz}) {
            EXPECT_THROW(ComicExportService::exportProject(project, optionsFor(format, std::nullopt, dpi), source.get_token()),
                         ComicCancelled)
                << rawValue(format).toStdString();
        }
    }
}

// A PDF gets the resolved pages and the bleed unchanged (the renderer clamps it); the
// resolution plays no part.
TEST(ComicExportServiceExport, PDFGoesThroughThePageRenderer)
{
    ComicExportOptions options = optionsFor(F::pdf, QList<qint64>{4, 1, 4, 9}, 10000);
    options.bleed = 9;
    options.includeCropMarks = true;
    const ComicExportArtifact artifact = ComicExportService::exportProject(sixPages(), options);
    EXPECT_EQ(artifact.format, F::pdf);
    EXPECT_EQ(artifact.fileExtension, QStringLiteral("pdf"));
    const PdfCheck::Report report = PdfCheck::inspect(artifact.data);
    EXPECT_EQ(report.pageSizes, (QStringList{"128 x 158 pts", "158 x 158 pts"}));
}

TEST(ComicExportServiceResolvedTitle, TrimsTheMetadataTitleOrFallsBackToTheProjectTitle)
{
    const ComicProject project = projectOf({pageOf(100, 100)}, QStringLiteral("  Harbour Lights "));
    const std::pair<QString, QString> rows[] = {
        {" Word \n", "Word"},
        {"\tTwo  Words\u2003", "Two  Words"},
        {"   ", "  Harbour Lights "},
        {"", "  Harbour Lights "},
        {" \n\r\t", "  Harbour Lights "},
    };
    for (const auto& [title, resolved] : rows) {
        ComicExportOptions options = optionsFor(F::epub);
        options.metadata.title = title;
        EXPECT_EQ(ComicExportService::resolvedTitle(project, options), resolved) << title.toStdString();
    }
}

}
