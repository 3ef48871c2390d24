/*
 * Checks a project against its export options and collects what would fail or look wrong as a list
 * of issues. The page selection is resolved once, and the raster checks and then the element
 * checks walk those same indices and append to one shared list. Sizes and text fit come from the
 * helpers the export code provides, so the answers follow its rules. A list that stays empty gets
 * a single entry saying the export is ready.
 */
#include "Export/ComicPreflight.h"

#include "Export/ComicArrangedRaster.h"
#include "Export/ComicExportService.h"
#include "Export/ComicPDFRenderer.h"
#include "Export/ComicTextDrawing.h"
#include "Model/ComicProject.h"

qint64 rawValue(ComicPreflightSeverity severity)
{
    return qint64(severity);
}

// Compares against the known severities instead of casting, so an unknown number gives nothing
// rather than an invalid enum value.
std::optional<ComicPreflightSeverity> preflightSeverity(qint64 raw)
{
    for (ComicPreflightSeverity severity :
         {ComicPreflightSeverity::info, ComicPreflightSeverity::warning, ComicPreflightSeverity::error})
        if (rawValue(severity) == raw)
            return severity;
    return std::nullopt;
}

namespace ComicExportService {

namespace {

using Severity = ComicPreflightSeverity;

// Equal to maximumPagePixelSide, above which rasterisedPage throws. The two have to change
// together, along with the figure spelled out in the message below.
constexpr int pixelLimit = 12000;

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// Page numbers in messages count from 1.
QString pageNumber(qint64 pageIndex)
{
    return QString::number(pageIndex + 1);
}

// An issue tied to no page, element or fix. The page-size errors use it too, so their page appears
// only in the id and the message.
ComicPreflightIssue projectIssue(QString id, Severity severity, QString message)
{
    return ComicPreflightIssue(std::move(id), severity, std::move(message), std::nullopt, std::nullopt,
                               std::nullopt);
}

// The prefix keeps ids apart when one element has several issues, since the rest of the id is the
// element's own UUID.
ComicPreflightIssue elementIssue(const QString& prefix, Severity severity, QString message, qint64 pageIndex,
                                 const QUuid& elementID, std::optional<ComicPreflightFix> fix = std::nullopt)
{
    return ComicPreflightIssue(prefix + uuidText(elementID), severity, std::move(message), pageIndex,
                               elementID, fix);
}

// EPUB and CBZ are left out although their pages are bitmaps too, so an arrangement set in the
// options has no effect on their size.
bool isRasterFormat(ComicExportFormat format)
{
    return format == ComicExportFormat::images || format == ComicExportFormat::png
        || format == ComicExportFormat::jpeg || format == ComicExportFormat::tiff;
}

// The bitmap size the export will really draw the page at: webtoon strips and carousels derive
// their own resolution from the target width; page images, EPUB and CBZ use the options' dpi.
QSize exportedPixelSize(const ComicPage& page, const ComicExportOptions& options)
{
    const CanvasSize size{page.width, page.height};
    const bool arranged = options.rasterArrangement != ComicRasterArrangement::pageImages;
    if (isRasterFormat(options.format) && arranged)
        return arrangedPagePixelSize(size, options.bleed, options.rasterArrangement,
                                     arrangedTargetWidth(options.targetPixelWidth));
    return renderedPixelSize(size, double(options.dpi), options.bleed);
}

void appendRasterIssues(QList<ComicPreflightIssue>& issues, const ComicProject& project,
                        const QList<qint64>& pageIndices, const ComicExportOptions& options)
{
    for (qint64 index : pageIndices) {
        const QSize pixels = exportedPixelSize(project.pages[index], options);
        // The comparison is strict, as in rasterisedPage: a side of 12000 pixels passes and 12001
        // is reported.
        if (pixels.width() > pixelLimit || pixels.height() > pixelLimit)
            issues.append(projectIssue(
                QStringLiteral("dimensions-") + QString::number(index), Severity::error,
                QStringLiteral("Page ") + pageNumber(index)
                    + QStringLiteral(" would exceed the 12,000-pixel export limit. Lower the resolution or "
                                     "bleed.")));
    }
    // Stands outside the page loop, so it is added at most once per export, however many pages are
    // selected.
    if (options.dpi <= 72)
        issues.append(
            projectIssue(QStringLiteral("low-resolution"), Severity::warning,
                         QStringLiteral("72 dpi is best for screens and may look soft when printed.")));
}

bool isMissingImage(const ComicElement& element)
{
    const bool showsImage
        = element.kind == ComicElementKind::image || element.kind == ComicElementKind::sticker;
    // Only absent data counts as missing; whether bytes that are present can be decoded is not
    // examined here.
    return showsImage && !element.imageData.has_value();
}

// The bleed as given, negative values included: a negative bleed asks elements to stay that far
// inside the page. The element's rotation is not taken into account.
bool reachesBeyondBleed(const ComicElement& element, const ComicPage& page, double bleed)
{
    const CanvasRect& frame = element.frame;
    // Touching the limit is allowed: on a page 400 wide with a bleed of 10, a right edge at 410
    // passes and 411 is reported. With a bleed of -10 the right edge may reach 390 at most.
    return frame.minX() < -bleed || frame.minY() < -bleed || frame.maxX() > page.width + bleed
        || frame.maxY() > page.height + bleed;
}

void appendElementIssues(QList<ComicPreflightIssue>& issues, const ComicPage& page, qint64 pageIndex,
                         double bleed)
{
    // The three checks are independent, so one element can add up to three issues, in this order.
    for (const ComicElement& element : page.elements) {
        if (isMissingImage(element))
            issues.append(elementIssue(QStringLiteral("missing-"), Severity::error,
                                       QStringLiteral("Page ") + pageNumber(pageIndex)
                                           + QStringLiteral(" contains a missing image."),
                                       pageIndex, element.id));
        if (reachesBeyondBleed(element, page, bleed))
            issues.append(elementIssue(QStringLiteral("overflow-"), Severity::warning,
                                       QStringLiteral("An element on page ") + pageNumber(pageIndex)
                                           + QStringLiteral(" extends beyond the bleed area."),
                                       pageIndex, element.id, ComicPreflightFix::moveInsidePage));
        if (hasOverflowingText(element))
            issues.append(elementIssue(QStringLiteral("text-"), Severity::warning,
                                       QStringLiteral("Text may overflow on page ") + pageNumber(pageIndex)
                                           + QStringLiteral("."),
                                       pageIndex, element.id));
    }
}

}

bool hasOverflowingText(const ComicElement& element)
{
    // Other kinds are never reported, even if their text field is filled.
    const bool holdsText = element.kind == ComicElementKind::balloon
        || element.kind == ComicElementKind::caption || element.kind == ComicElementKind::lettering;
    if (!holdsText || element.text.isEmpty())
        return false;
    // A balloon from a library picture keeps its text further inside the picture.
    const bool picture = element.kind == ComicElementKind::balloon && element.imageData
        && !ComicPDFRenderer::decodedImage(*element.imageData).isEmpty();
    // The data has to decode to a non-empty picture; otherwise the balloon is measured with the
    // drawn body. Decoding comes last in the condition, so it is done only for balloons that carry
    // data.
    const ComicTextDrawing::BalloonBody body =
        picture ? ComicTextDrawing::BalloonBody::picture : ComicTextDrawing::BalloonBody::drawn;
    // Measures against the renderer's drawing rectangle rather than the raw frame.
    return ComicTextDrawing::isTextCut(element, ComicPDFRenderer::drawingRect(element), body);
}

QList<ComicPreflightIssue> preflight(const ComicProject& project, const ComicExportOptions& options)
{
    QList<ComicPreflightIssue> issues;
    QList<qint64> pageIndices;
    try {
        // A selection that cannot be resolved throws and becomes an ordinary issue. The index list
        // then stays empty, so the page loops below do nothing, and the issue itself keeps the
        // ready entry from being added.
        pageIndices = resolvedPageIndices(options.pageIndices, project.pages.size());
    } catch (const ExportError&) {
        issues.append(projectIssue(QStringLiteral("pages"), Severity::error,
                                   QStringLiteral("No valid pages are selected.")));
    }

    // A PDF is not written as one bitmap per page, so the pixel limit and the resolution warning
    // are skipped for it.
    if (options.format != ComicExportFormat::pdf)
        appendRasterIssues(issues, project, pageIndices, options);

    for (qint64 index : pageIndices)
        appendElementIssues(issues, project.pages[index], index, options.bleed);

    // Even a lone warning suppresses this entry, so it never appears beside another issue.
    if (issues.isEmpty())
        issues.append(projectIssue(QStringLiteral("ready"), Severity::info,
                                   QStringLiteral("Ready to export ") + QString::number(pageIndices.size())
                                       + QStringLiteral(" page(s).")));
    return issues;
}

}
