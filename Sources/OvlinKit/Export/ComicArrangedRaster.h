#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>
#include <stop_token>

#include "Export/ComicExportOptions.h"
#include "Export/ComicPageImages.h"
#include "Model/CanvasGeometry.h"

struct ComicProject;

// The sizing of webtoon strips and carousel squares, worked out from the pages' sizes before
// anything is drawn. A webtoon stacks the pages at one common width into tall strips; a carousel
// centres each page on its own square. Each page is drawn at the lowest resolution (72...600 dpi)
// that brings its bleed-inclusive width (webtoon) or its longer side (carousel) to about the
// target width, then scaled to it; the options' dpi plays no part. Knowing the grouping first
// lets the export draw one strip at a time instead of holding every page bitmap at once.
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

// The arranged export of the resolved pages (ascending indices into the project): webtoon
// strips or carousel squares, encoded with `encoding` and packaged by packageDestinationImages.
// It is built one strip or square at a time: the grouping comes first from the pages' pixel
// sizes, then each page is drawn, scaled into its strip or square and released, and each strip
// or square is encoded as soon as it is complete. So memory holds one strip, one page bitmap
// and the encoded outputs, never every bitmap at once.
// Throws ComicCancelled once `stop` is requested (before every page and strip);
// ComicPDFRenderer::RenderError::cannotCreateContext for a page past 12,000 pixels a side (before
// anything is drawn); ExportError::cannotRenderPage(strip position + 1) for a strip past 30,000
// pixels or a strip bitmap that cannot be made, cannotRenderPage(1) for a square that cannot be
// made; ExportError::cannotEncodePage(output position + 1); ZIPArchiveWriter::ArchiveError.
ComicExportArtifact exportArrangedRaster(const ComicProject& project, const ComicExportOptions& options,
                                         const QList<qint64>& pageIndices, ImageEncoding encoding,
                                         std::stop_token stop = {});

// The encoded outputs as the artifact: one image is that file (extension by encoding) whatever
// the packaging or format; more are zipped as prefix + "-" + position ("%03d") + "." + extension.
// Throws ExportError::invalidPageSelection for no images.
ComicExportArtifact packageDestinationImages(const QList<QByteArray>& images, const QString& prefix,
                                             ComicExportFormat format, ImageEncoding encoding);

}
