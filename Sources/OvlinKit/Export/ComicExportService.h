#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <optional>
#include <stop_token>

#include "Export/ComicExportOptions.h"
#include "Model/CanvasGeometry.h"
#include "Model/ComicError.h"

struct ComicProject;
class QIODevice;

// The export engine: stateless functions that turn a project and its export options into an
// exported file, and the failures they report.
namespace ComicExportService {

// Failures of an export. Page numbers are written in decimal as the raising site gives them.
class ExportError : public ComicError {
public:
    enum class Case { cannotRenderPage, cannotEncodePage, cannotReadPDF, invalidPageSelection };

    static ExportError cannotRenderPage(qint64 page)
    {
        return ExportError(Case::cannotRenderPage, page,
                           QStringLiteral("Ovlin could not render page ") + QString::number(page)
                               + QStringLiteral("."));
    }
    static ExportError cannotEncodePage(qint64 page)
    {
        return ExportError(Case::cannotEncodePage, page,
                           QStringLiteral("Ovlin could not encode page ") + QString::number(page)
                               + QStringLiteral("."));
    }
    // Kept for callers that name it, although no export operation raises it.
    static ExportError cannotReadPDF()
    {
        return ExportError(Case::cannotReadPDF, 0,
                           QStringLiteral("Ovlin could not prepare the pages for export."));
    }
    static ExportError invalidPageSelection()
    {
        return ExportError(Case::invalidPageSelection, 0,
                           QStringLiteral("Choose at least one valid page to export."));
    }

    Case errorCase() const noexcept { return m_case; }
    // The page number carried by cannotRenderPage and cannotEncodePage; 0 for the others.
    qint64 page() const noexcept { return m_page; }

private:
    ExportError(Case errorCase, qint64 page, QString message)
        : ComicError(std::move(message)), m_case(errorCase), m_page(page) { }

    Case m_case;
    qint64 m_page;
};

// Limits applied where pages are drawn; options from the export dialog may hold anything, and NaN
// counts as the lower bound. The bleed is 0...144 points, the resolution 72...600 dpi.
double effectiveBleed(double bleed);
double effectiveResolution(double dpi);

// The pixel size of a page drawn at `dpi` with `bleed` points added on every side: the bleed is
// taken as 0...144 and the resolution as 72...600 (NaN counts as the lower bound), the scale
// dpi / 72 is formed first, and each side is ceil((side + 2 * bleed) * scale), at least 1.
// Every raster output, the preflight and the export summary size pages with it, so that what is
// announced is what is drawn. It never throws; sides beyond the int range saturate.
QSize renderedPixelSize(CanvasSize pageSize, double dpi, double bleed);

// The pages an export or a preflight works on: the given zero-based indices, or every page when
// none are given, kept only when inside the project, without duplicates, ascending. Throws
// ExportError::invalidPageSelection when nothing is left.
QList<qint64> resolvedPageIndices(const std::optional<QList<qint64>>& indices, qint64 pageCount);

// The one entry point that turns a project into an exported file: resolves the pages, then makes
// a PDF (the page renderer, bleed and crop marks passed unchanged), page images (one file, or a
// ZIP of them), webtoon strips or carousel squares, or an EPUB or CBZ book. Runs synchronously
// on the caller's thread and keeps no state. Throws ComicCancelled once `stop` is requested (at
// the start and before every page), ExportError, ComicPDFRenderer::RenderError or
// ZIPArchiveWriter::ArchiveError; a failure returns nothing at all.
//
// The file is written to `output` as it is made (the PDF page by page, archives entry by entry,
// webtoon strips and carousel squares one by one), so that only a few pages are ever held in
// memory; a write the device refuses throws ComicWriteError
// (ComicPDFRenderer::RenderError::cannotCreateConsumer for a PDF). After any throw the device
// holds part of a file, which the caller discards.
ComicExportedFile exportProject(const ComicProject& project, const ComicExportOptions& options, QIODevice& output,
                                std::stop_token stop = {});
// The same export made in memory, for small outputs (printing, previews, tests).
ComicExportArtifact exportProject(const ComicProject& project, const ComicExportOptions& options,
                                  std::stop_token stop = {});

// The title of a book: the metadata title trimmed of white space and line breaks, or the
// project's title, unchanged, when that leaves nothing.
QString resolvedTitle(const ComicProject& project, const ComicExportOptions& options);

// The two books written to `output`, their pages rendered as PNG at the options' resolution,
// bleed, crop marks and colour profile, numbered by their place in the book.
ComicExportedFile exportCBZ(const ComicProject& project, const ComicExportOptions& options,
                            const QList<qint64>& pageIndices, QIODevice& output, std::stop_token stop = {});
ComicExportedFile exportEPUB(const ComicProject& project, const ComicExportOptions& options,
                             const QList<qint64>& pageIndices, QIODevice& output, std::stop_token stop = {});

}
