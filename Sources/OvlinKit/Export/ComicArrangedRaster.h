#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <stop_token>

#include "Export/ComicExportOptions.h"
#include "Export/ComicPageImages.h"
#include "Export/ZIPArchiveWriter.h"
#include "Model/CanvasGeometry.h"

struct ComicProject;
class QIODevice;

// The sizing of webtoon strips and carousel squares, worked out from the pages' sizes before
// anything is drawn. A webtoon stacks the pages at one common width into tall strips; a carousel
// centres each page on its own square. Each page is drawn at the lowest resolution (72...600 dpi)
// that brings its bleed-inclusive width (webtoon) or its longer side (carousel) to about the
// target width, then scaled to it; the options' dpi plays no part. Knowing the grouping first
// lets the export draw and write one strip at a time instead of holding every page at once.
namespace ComicExportService {

// The width of every strip and the side of every square: 720...4000 pixels.
qint64 arrangedTargetWidth(qint64 targetPixelWidth);
// The white gap between neighbouring pages of a strip: 0...400 pixels.
qint64 webtoonGap(qint64 interPageSpacing);

// The side that is scaled to the target width, in points: the bleed-inclusive width for a
// webtoon, the longer bleed-inclusive side for a carousel, each at least 1. The bleed is the
// effective one (0...144). Only the two arranged kinds are meant; page images use the width.
double arrangedReferenceSide(CanvasSize pageSize, double bleed, ComicRasterArrangement arrangement);
// The resolution a page is drawn at for an arrangement: ceil(target / reference * 72), 72...600.
qint64 arrangedResolution(CanvasSize pageSize, double bleed, ComicRasterArrangement arrangement,
                          qint64 targetWidth);
// The page bitmap's size at that resolution (renderedPixelSize).
QSize arrangedPagePixelSize(CanvasSize pageSize, double bleed, ComicRasterArrangement arrangement,
                            qint64 targetWidth);

// A strip may be at most this many pixels high.
inline constexpr qint64 webtoonStripHeightLimit = 30000;

// A page bitmap's height once stretched to the target width: pixel height * width / pixel
// width, rounded half away from zero, at least 1.
qint64 webtoonItemHeight(QSize pagePixels, qint64 targetWidth);

// One page in a strip: its position in the list given to webtoonSegments, the distance of its
// top edge below the strip's top and its stretched height.
struct ComicWebtoonItem {
    qsizetype pagePosition;
    qint64 top;
    qint64 height;

    bool operator==(const ComicWebtoonItem&) const = default;
};

// One strip: its pages top to bottom and its height (the items and a gap between each pair).
struct ComicWebtoonSegment {
    QList<ComicWebtoonItem> items;
    qint64 height = 0;

    bool operator==(const ComicWebtoonSegment&) const = default;
};

// Groups the page bitmaps (by their pixel sizes, in export order) into strips: a page starts a
// new strip when adding it and a gap would take the current strip past the height limit. A page
// taller than the limit on its own gets a strip of its own, which cannot be drawn: that throws
// ExportError::cannotRenderPage with the strip's position plus one (the first such strip).
// The export checks each page's own size limit before grouping, so that a page too large to
// draw is reported before any strip.
QList<ComicWebtoonSegment> webtoonSegments(const QList<QSize>& pagePixelSizes, qint64 targetWidth,
                                           qint64 gap);

// Where a page bitmap lands on its carousel square of side `targetWidth`: scaled to fit whole,
// never cropped, centred at fractional coordinates.
QRectF carouselPageRect(QSize pagePixels, qint64 targetWidth);

// Writes the outputs of an arranged export as they are made. How many there will be is known
// before the first is drawn: one output is written as that image file itself (extension by
// encoding) whatever the packaging or format; more go into a ZIP as prefix + "-" + position
// ("%03d") + "." + extension, in order. Throws ExportError::invalidPageSelection for no outputs,
// ZIPArchiveWriter::ArchiveError and ComicWriteError.
class DestinationImageWriter {
public:
    using Deliver = std::function<void(qsizetype position, QByteArray image)>;

    DestinationImageWriter(QIODevice& output, qsizetype count, QString prefix, ComicExportFormat format,
                           ImageEncoding encoding);

    // The encoded output at `position`; outputs come in order, each once.
    void add(qsizetype position, const QByteArray& image);
    // Ends the ZIP when there is one; the format and the extension of what was written.
    ComicExportedFile finish();

private:
    QIODevice& m_output;
    qsizetype m_count;
    QString m_prefix;
    ComicExportFormat m_format;
    ImageEncoding m_encoding;
    std::optional<ZIPArchiveWriter::Stream> m_archive;
};

// The arranged export of the resolved pages (ascending indices into the project): webtoon
// strips or carousel squares, encoded with `encoding` and written to `output` as each is made,
// by DestinationImageWriter. The grouping comes first from the pages' pixel sizes; then the pages
// are drawn a few at once and handed over in order: a webtoon page is scaled into its strip and
// released, and a strip is encoded and written as soon as its last page is in; a carousel square
// is drawn and encoded with its page. So memory holds one strip, a few page bitmaps and one
// encoded output, whatever the number of pages.
// Throws ComicCancelled once `stop` is requested (before every page);
// ComicPDFRenderer::RenderError::cannotCreateContext for a page past 12,000 pixels a side (before
// anything is drawn); ExportError::cannotRenderPage(strip position + 1) for a strip past 30,000
// pixels (before anything is drawn) or a strip bitmap that cannot be made, cannotRenderPage(1)
// for a square that cannot be made; ExportError::cannotEncodePage(output position + 1);
// ZIPArchiveWriter::ArchiveError; ComicWriteError. After a throw the device holds part of a
// file, which the caller discards.
ComicExportedFile exportArrangedRaster(const ComicProject& project, const ComicExportOptions& options,
                                       const QList<qint64>& pageIndices, ImageEncoding encoding, QIODevice& output,
                                       std::stop_token stop = {});

// The encoded outputs packaged in memory as DestinationImageWriter writes them.
ComicExportArtifact packageDestinationImages(const QList<QByteArray>& images, const QString& prefix,
                                             ComicExportFormat format, ImageEncoding encoding);

}
