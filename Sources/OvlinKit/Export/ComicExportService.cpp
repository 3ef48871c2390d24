/*
 * Turns a project and its options into one file on a device. exportProject settles the page list
 * first and then chooses a path by format: the PDF renderer, a book archive, an arranged raster or
 * plain page images. The archive paths share one pattern, in which renderPagesInOrder hands
 * encoded pages to a callback that adds them to a ZIP stream, and the stream is finished after the
 * last one. The in-memory overload runs the same export into a buffer.
 */
#include "Export/ComicExportService.h"

#include <QBuffer>
#include <algorithm>
#include <climits>
#include <cmath>

#include "Export/ComicArrangedRaster.h"
#include "Export/ComicBookPackaging.h"
#include "Export/ComicExportOutput.h"
#include "Export/ComicPDFRenderer.h"
#include "Export/ComicPageImages.h"
#include "Export/ZIPArchiveWriter.h"
#include "Model/ComicProject.h"

namespace ComicExportService {

namespace {

constexpr double minimumResolution = 72;
constexpr double maximumResolution = 600;

// Clamps to lower...upper, taking NaN as the lower bound (std::clamp would pass NaN through).
double clampedOrLower(double value, double lower, double upper)
{
    // The negated comparison is what catches NaN: comparing it with anything is false, so value <
    // lower would let it through.
    if (!(value >= lower))
        return lower;
    return std::min(value, upper);
}

// ceil(points * scale) as a pixel count of at least 1; NaN gives 1 and a count past the int
// range saturates, so that no page size can make the caller's limit check misbehave.
int pixelCount(double points, double scale)
{
    const double pixels = std::ceil(points * scale);
    // Also catches zero and negative sizes.
    if (!(pixels >= 1))
        return 1;
    // Has to come before the cast, because converting a double outside the int range is undefined
    // behaviour.
    if (pixels >= double(INT_MAX))
        return INT_MAX;
    return int(pixels);
}

}

double effectiveBleed(double bleed)
{
    return clampedOrLower(bleed, 0, ComicPDFRenderer::maximumBleed);
}

double effectiveResolution(double dpi)
{
    return clampedOrLower(dpi, minimumResolution, maximumResolution);
}

QSize renderedPixelSize(CanvasSize pageSize, double dpi, double bleed)
{
    // For example, a 612 x 792 page with a bleed of 9 at 144 dpi has a scale of 2 and gives (612 +
    // 18) * 2 = 1260 by (792 + 18) * 2 = 1620 pixels.
    const double b = effectiveBleed(bleed);
    // The scale is formed before multiplying: (side + 2b) * (d / 72) is what the rasteriser
    // draws with, and it can round up differently from (side + 2b) * d / 72.
    const double scale = effectiveResolution(dpi) / 72.0;
    return QSize(pixelCount(pageSize.width + 2 * b, scale), pixelCount(pageSize.height + 2 * b, scale));
}

// For example, the indices 4, 1, 1, 9 in a project of five pages resolve to 1, 4: 9 is outside and
// the second 1 is dropped.
QList<qint64> resolvedPageIndices(const std::optional<QList<qint64>>& indices, qint64 pageCount)
{
    QList<qint64> resolved;
    if (indices) {
        for (qint64 index : *indices)
            if (index >= 0 && index < pageCount)
                resolved.append(index);
        // std::unique removes only neighbouring duplicates, so the sort has to come first.
        std::sort(resolved.begin(), resolved.end());
        resolved.erase(std::unique(resolved.begin(), resolved.end()), resolved.end());
    } else {
        for (qint64 index = 0; index < pageCount; ++index)
            resolved.append(index);
    }
    // Reached by a selection that lies wholly outside the project, by an empty one, and by a
    // project without pages.
    if (resolved.isEmpty())
        throw ExportError::invalidPageSelection();
    return resolved;
}

namespace {

// Pairs the encoded page with the project page's own width and height, not the image's pixel size.
// The index must already be inside the project, as resolvedPageIndices ensures, because it is not
// checked here.
ComicBookPage bookPage(const ComicProject& project, qint64 pageIndex, QByteArray png)
{
    const ComicPage& page = project.pages.at(pageIndex);
    return ComicBookPage{std::move(png), page.width, page.height};
}

// "page-003.png": the name of a page image in a ZIP, by the page's place in the project.
QString pageImageName(qint64 pageIndex, ImageEncoding encoding)
{
    // Three digits are a minimum, not a limit: index 2 gives 003 and index 1233 gives 1234. The
    // padding keeps names in page order when sorted as text, up to page 999.
    return QStringLiteral("page-%1.").arg(pageIndex + 1, 3, 10, QLatin1Char('0')) + encodingExtension(encoding);
}

bool zipsPageImages(const ComicExportOptions& options, qsizetype imageCount)
{
    // A bare image file needs all three: a format other than images, no ZIP packaging asked for,
    // and exactly one image. Several pages are zipped whatever the packaging says, since one image
    // file cannot hold them.
    return options.format == ComicExportFormat::images
        || options.rasterPackaging == ComicRasterPackaging::zipArchive || imageCount != 1;
}

ComicExportedFile exportPDF(const ComicProject& project, const ComicExportOptions& options,
                            const QList<qint64>& pageIndices, QIODevice& output, std::stop_token stop)
{
    // The renderer takes int indices; resolved ones are below the page count, so narrowing keeps
    // their values for any project of up to INT_MAX pages.
    const QList<int> indices(pageIndices.begin(), pageIndices.end());
    ComicPDFRenderer::render(project, indices, options.bleed, options.includeCropMarks, output, stop);
    return {ComicExportFormat::pdf, QStringLiteral("pdf")};
}

// Page images written as they are made: the one image file itself, or a ZIP entry each.
ComicExportedFile exportPageImages(const ComicProject& project, const ComicExportOptions& options,
                                   const QList<qint64>& pageIndices, ImageEncoding encoding, QIODevice& output,
                                   std::stop_token stop)
{
    if (!zipsPageImages(options, pageIndices.size())) {
        renderPagesInOrder(project, options, pageIndices, encoding, std::move(stop),
                           [&output](qsizetype, const QByteArray& image) { ComicExportOutput::write(output, image); });
        // The extension follows the file really written, while the format stays the one asked for.
        return {options.format, encodingExtension(encoding)};
    }
    ZIPArchiveWriter::Stream archive(output);
    renderPagesInOrder(project, options, pageIndices, encoding, std::move(stop),
                       [&](qsizetype position, const QByteArray& image) {
                           // The position counts within the selection, but the name uses the
                           // project's index: exporting indices 4 and 6 gives page-005 and
                           // page-007.
                           archive.add(pageImageName(pageIndices[position], encoding), image);
                       });
    // A ZIP ends with the directory of its entries, so this has to follow the last page.
    archive.finish();
    return {options.format, QStringLiteral("zip")};
}

}

QString resolvedTitle(const ComicProject& project, const ComicExportOptions& options)
{
    const QString title = options.metadata.title.trimmed();
    return title.isEmpty() ? project.title : title;
}

ComicExportedFile exportCBZ(const ComicProject& project, const ComicExportOptions& options,
                            const QList<qint64>& pageIndices, QIODevice& output, std::stop_token stop)
{
    ZIPArchiveWriter::Stream archive(output);
    renderPagesInOrder(project, options, pageIndices, ImageEncoding::png, std::move(stop),
                       [&](qsizetype position, QByteArray png) {
                           // Numbered by position, unlike the names in exportPageImages: exporting
                           // indices 4 and 6 gives pages 1 and 2 of the book.
                           archive.add(ComicBookPackaging::cbzPageEntries(bookPage(project, pageIndices[position], png),
                                                                  position + 1));
                       });
    // The count is that of the exported pages, which may be fewer than the project has.
    archive.add(ComicBookPackaging::cbzClosingEntries(resolvedTitle(project, options), options.metadata,
                                              pageIndices.size()));
    archive.finish();
    return {ComicExportFormat::cbz, QStringLiteral("cbz")};
}

ComicExportedFile exportEPUB(const ComicProject& project, const ComicExportOptions& options,
                             const QList<qint64>& pageIndices, QIODevice& output, std::stop_token stop)
{
    ZIPArchiveWriter::Stream archive(output);
    // The EPUB container format wants its mimetype file as the archive's first entry, so the
    // opening entries have to go in before any page.
    archive.add(ComicBookPackaging::epubOpeningEntries());
    renderPagesInOrder(project, options, pageIndices, ImageEncoding::png, std::move(stop),
                       [&](qsizetype position, QByteArray png) {
                           archive.add(ComicBookPackaging::epubPageEntries(
                               options.metadata, bookPage(project, pageIndices[position], png), position + 1));
                       });
    archive.add(ComicBookPackaging::epubClosingEntries(project, resolvedTitle(project, options), options.metadata,
                                               pageIndices.size()));
    archive.finish();
    return {ComicExportFormat::epub, QStringLiteral("epub")};
}

ComicExportedFile exportProject(const ComicProject& project, const ComicExportOptions& options, QIODevice& output,
                                std::stop_token stop)
{
    // Tested before the selection, so a cancelled export reports the cancellation even when its
    // page list is invalid too.
    if (stop.stop_requested())
        throw ComicCancelled();
    const QList<qint64> pageIndices = resolvedPageIndices(options.pageIndices, project.pages.size());
    switch (options.format) {
    case ComicExportFormat::pdf:
        return exportPDF(project, options, pageIndices, output, stop);
    case ComicExportFormat::epub:
        return exportEPUB(project, options, pageIndices, output, stop);
    case ComicExportFormat::cbz:
        return exportCBZ(project, options, pageIndices, output, stop);
    // The raster formats leave the switch and share the code below. Without a default label, the
    // compiler can warn when a new format has no case.
    case ComicExportFormat::images:
    case ComicExportFormat::png:
    case ComicExportFormat::jpeg:
    case ComicExportFormat::tiff:
        break;
    }
    // The optional is dereferenced unchecked, which relies on the switch having returned for PDF,
    // EPUB and CBZ. A new format that breaks out of the switch needs an encoding.
    const ImageEncoding encoding = *imageEncoding(options.format);
    // The arrangement is looked at only here, so it has no effect on a PDF or a book.
    if (options.rasterArrangement != ComicRasterArrangement::pageImages)
        return exportArrangedRaster(project, options, pageIndices, encoding, output, stop);
    return exportPageImages(project, options, pageIndices, encoding, output, stop);
}

ComicExportArtifact exportProject(const ComicProject& project, const ComicExportOptions& options, std::stop_token stop)
{
    QByteArray bytes;
    // The buffer writes into bytes through this pointer, so bytes may be moved away only after the
    // buffer is closed. If the export throws, the partial bytes vanish with this frame.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const ComicExportedFile file = exportProject(project, options, buffer, std::move(stop));
    buffer.close();
    return ComicExportArtifact(std::move(bytes), file.format, file.fileExtension);
}

}
