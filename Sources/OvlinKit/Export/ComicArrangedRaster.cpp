/*
 * Turns selected pages into webtoon strips or carousel squares of one target width and writes them
 * as a single image or a ZIP. Sizing comes first, as plain arithmetic: every page gets a
 * resolution and a bitmap size, and webtoon pages are then grouped into strips, so the number of
 * outputs is known before drawing starts. The drawing class then renders pages in parallel and
 * passes finished, encoded outputs in order to the writer, which had to choose between bare file
 * and ZIP before its first byte. Page draws share one image memo, and the project and options are
 * held by reference for the whole export.
 */
#include "Export/ComicArrangedRaster.h"

#include <QBuffer>
#include <QColorSpace>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "Export/ComicExportService.h"
#include "Export/ComicExportOutput.h"
#include "Export/ComicImageMemo.h"
#include "Export/ComicOrderedWork.h"
#include "Export/ComicPictureScaling.h"
#include "Export/ComicPDFRenderer.h"
#include "Export/ZIPArchiveWriter.h"
#include "Model/ComicProject.h"

namespace ComicExportService {

namespace {

constexpr qint64 minimumTargetWidth = 720;
constexpr qint64 maximumTargetWidth = 4000;
constexpr qint64 maximumGap = 400;

// At least 1 point, NaN included, so that a degenerate page cannot divide by zero.
double atLeastOnePoint(double points)
{
    // The comparison is false for NaN, which therefore falls to 1. std::max(points, 1.0) would
    // hand the NaN back.
    return points >= 1 ? points : 1;
}

}

qint64 arrangedTargetWidth(qint64 targetPixelWidth)
{
    // A request for 500 gives 720 and one for 5000 gives 4000. Strips, squares and resolutions all
    // start from this clamped width, not from the raw option.
    return std::clamp(targetPixelWidth, minimumTargetWidth, maximumTargetWidth);
}

qint64 webtoonGap(qint64 interPageSpacing)
{
    // A negative spacing becomes 0, so pages touch and never overlap. The zero is spelled as
    // qint64 because std::clamp needs its three arguments to be of one type.
    return std::clamp(interPageSpacing, qint64(0), maximumGap);
}

double arrangedReferenceSide(CanvasSize pageSize, double bleed, ComicRasterArrangement arrangement)
{
    // Bleed lies on both sides of the page, hence twice: 600 points with a bleed of 9 measure 618.
    const double b = effectiveBleed(bleed);
    const double width = atLeastOnePoint(pageSize.width + 2 * b);
    if (arrangement != ComicRasterArrangement::socialCarousel)
        return width;
    // A square has to hold the page whole, so the longer side decides: 600 x 900 points without
    // bleed give 900 here, where a webtoon would use 600.
    return std::max(width, atLeastOnePoint(pageSize.height + 2 * b));
}

qint64 arrangedResolution(CanvasSize pageSize, double bleed, ComicRasterArrangement arrangement,
                          qint64 targetWidth)
{
    const double reference = arrangedReferenceSide(pageSize, bleed, arrangement);
    // Rounding up keeps the bitmap from falling short of the target for want of a fraction of a
    // dpi. For 612 points and a target of 1080, 1080 / 612 * 72 is 127.06, which becomes 128. The
    // clamp that follows can still leave a very narrow page below the target, and it is then
    // enlarged when placed.
    const double derived = std::ceil(double(targetWidth) / reference * 72);
    return qint64(effectiveResolution(derived));
}

QSize arrangedPagePixelSize(CanvasSize pageSize, double bleed, ComicRasterArrangement arrangement,
                            qint64 targetWidth)
{
    // arrangedPages takes these same two steps itself because it keeps the dpi too. Both must
    // change together, or sizes worked out here would differ from those exported.
    const qint64 dpi = arrangedResolution(pageSize, bleed, arrangement, targetWidth);
    return renderedPixelSize(pageSize, double(dpi), bleed);
}

qint64 webtoonItemHeight(QSize pagePixels, qint64 targetWidth)
{
    // The floor of 1 keeps an empty size from dividing by zero. A bitmap of 1088 x 1408 at target
    // 1080 gives 1397.65, so 1398.
    const double width = std::max(pagePixels.width(), 1);
    const double height = std::max(pagePixels.height(), 1);
    return std::max<qint64>(std::lround(height * double(targetWidth) / width), 1);
}

QList<ComicWebtoonSegment> webtoonSegments(const QList<QSize>& pagePixelSizes, qint64 targetWidth,
                                           qint64 gap)
{
    QList<ComicWebtoonSegment> segments;
    ComicWebtoonSegment current;
    for (qsizetype position = 0; position < pagePixelSizes.size(); ++position) {
        const qint64 height = webtoonItemHeight(pagePixelSizes[position], targetWidth);
        // A strip of exactly the limit is still allowed. With a gap of 400 and three pages of
        // 14000, the second brings the strip to 28400 and stays; the third would make 42800 and
        // opens a new strip. The test for items keeps an empty strip from being stored when the
        // very first page is too tall.
        if (!current.items.isEmpty() && height + gap + current.height > webtoonStripHeightLimit) {
            segments.append(current);
            current = ComicWebtoonSegment();
        }
        // The gap goes above a page that follows another, so a strip has none at its top or
        // bottom. The current height is the bottom edge of the last page placed.
        const qint64 top = current.items.isEmpty() ? 0 : current.height + gap;
        current.items.append({position, top, height});
        current.height = top + height;
    }
    // The loop stores a strip when the next one opens, so the last is still pending here. No pages
    // give no strips, which the writer's constructor later refuses.
    if (!current.items.isEmpty())
        segments.append(current);

    // Only a strip of one page can pass the limit: that page alone is too tall at this width.
    for (qsizetype position = 0; position < segments.size(); ++position)
        if (segments[position].height > webtoonStripHeightLimit)
            throw ExportError::cannotRenderPage(position + 1);
    return segments;
}

QRectF carouselPageRect(QSize pagePixels, qint64 targetWidth)
{
    const double side = double(targetWidth);
    const double width = std::max(pagePixels.width(), 1);
    const double height = std::max(pagePixels.height(), 1);
    // The smaller ratio fits both sides. A bitmap of 800 x 1200 on a side of 1080 has ratios 1.35
    // and 0.9; 0.9 gives 720 x 1080, placed at 180, 0.
    const double scale = std::min(side / width, side / height);
    const double drawnWidth = width * scale;
    const double drawnHeight = height * scale;
    return QRectF((side - drawnWidth) / 2, (side - drawnHeight) / 2, drawnWidth, drawnHeight);
}

namespace {

// One page of an arrangement: what to draw and at what resolution, known before drawing.
struct ArrangedPage {
    // Points into the project's own page list, so the project must outlive this and its pages must
    // not change during the export.
    const ComicPage* page;
    qint64 dpi;
    QSize pixels;
};

// The pages with their derived resolutions and bitmap sizes. A page too large to draw is
// reported here, before any strip or square is made.
QList<ArrangedPage> arrangedPages(const ComicProject& project, const ComicExportOptions& options,
                                  const QList<qint64>& pageIndices, qint64 targetWidth)
{
    QList<ArrangedPage> pages;
    pages.reserve(pageIndices.size());
    for (const qint64 index : pageIndices) {
        const ComicPage& page = project.pages.at(index);
        const CanvasSize size{page.width, page.height};
        const qint64 dpi = arrangedResolution(size, options.bleed, options.rasterArrangement, targetWidth);
        const QSize pixels = renderedPixelSize(size, double(dpi), options.bleed);
        if (pixels.width() > maximumPagePixelSide || pixels.height() > maximumPagePixelSide)
            throw ComicPDFRenderer::RenderError::cannotCreateContext();
        pages.append({&page, dpi, pixels});
    }
    return pages;
}

// A white, opaque sRGB canvas for a strip or square; a null image when it cannot be made.
QImage whiteCanvas(qint64 width, qint64 height)
{
    // Checked before the casts to int below, which would otherwise cut off a larger value.
    if (width > INT_MAX || height > INT_MAX)
        return QImage();
    QImage canvas(int(width), int(height), QImage::Format_RGB32);
    if (canvas.isNull())
        return canvas;
    canvas.setColorSpace(QColorSpace::SRgb);
    // A new QImage has undefined pixels. This fill is what shows in the gaps of a strip and the
    // margins of a square.
    canvas.fill(Qt::white);
    return canvas;
}

// The resolution of a page drawn at `scale` times the size it was rendered at.
double drawnResolution(const ArrangedPage& arranged, double scale)
{
    return effectiveResolution(double(arranged.dpi)) * scale;
}

// "webtoon-002.png": the name of an arranged output in a ZIP, by its place among the outputs.
QString destinationImageName(const QString& prefix, qsizetype position, ImageEncoding encoding)
{
    // Three digits is a minimum, so output 1000 gets four. The padding keeps names in reading
    // order when sorted, up to 999.
    return prefix + QStringLiteral("-%1.").arg(position + 1, 3, 10, QLatin1Char('0')) + encodingExtension(encoding);
}

// Draws the pages of an arrangement a few at once and hands them over in order, each strip or
// square encoded and written as soon as it is complete.
class ArrangedDrawing {
public:
    ArrangedDrawing(const ComicProject& project, const ComicExportOptions& options,
                    const QList<qint64>& pageIndices, ImageEncoding encoding, std::stop_token stop)
        : m_project(project), m_options(options), m_encoding(encoding), m_stop(std::move(stop)),
          m_targetWidth(arrangedTargetWidth(options.targetPixelWidth)),
          m_pages(arrangedPages(project, options, pageIndices, m_targetWidth))
    {
        QList<int> indices;
        for (const qint64 index : pageIndices)
            indices.append(int(index));
        ComicPDFRenderer::expectDraws(m_memo, project, indices);
    }

    // The strips, worked out before any page is drawn (a strip too tall throws here).
    QList<ComicWebtoonSegment> webtoonLayout() const
    {
        // Sizes go in by the order of m_pages, so a pagePosition in the result is also an index
        // into m_pages.
        QList<QSize> sizes;
        for (const ArrangedPage& page : m_pages)
            sizes.append(page.pixels);
        return webtoonSegments(sizes, m_targetWidth, webtoonGap(m_options.interPageSpacing));
    }

    // Each page is drawn into its strip as it arrives; a strip is encoded and handed to
    // `deliver` once its last page is in, and released before the next strip begins.
    void drawWebtoonStrips(const QList<ComicWebtoonSegment>& segments, const DestinationImageWriter::Deliver& deliver)
    {
        // Where each page goes: its strip and its place in that strip.
        QList<std::pair<qsizetype, qsizetype>> placeOfPage(m_pages.size());
        for (qsizetype position = 0; position < segments.size(); ++position)
            for (qsizetype item = 0; item < segments[position].items.size(); ++item)
                placeOfPage[segments[position].items[item].pagePosition] = {position, item};

        // One strip is carried from call to call of the place function: made at a strip's first
        // page, given away at its last. This has no lock and holds only if makeInOrder calls it
        // one page at a time, in order.
        QImage strip;
        const std::function<QImage(qsizetype)> draw = [this](qsizetype page) { return drawnPage(m_pages[page]); };
        const std::function<void(qsizetype, QImage)> place = [&](qsizetype page, QImage bitmap) {
            const auto [position, index] = placeOfPage[page];
            const ComicWebtoonSegment& segment = segments[position];
            const ComicWebtoonItem& item = segment.items[index];
            if (index == 0)
                strip = newStrip(segment, position);
            QPainter painter(&strip);
            ComicPictureScaling::drawSmoothly(
                painter, QRectF(0, double(item.top), double(m_targetWidth), double(item.height)), bitmap);
            // Painting must end before the image is moved out for encoding below.
            painter.end();
            // The exchange leaves a null image behind, so the finished strip is not kept while the
            // next is made. At 4000 x 30000 pixels and 4 bytes each, one strip takes 480 million
            // bytes.
            if (index == segment.items.size() - 1)
                deliver(position, encoded(std::exchange(strip, QImage()), position));
        };
        makeInOrder<QImage>(m_pages.size(), pagesInFlight(largestPageBytes()), m_stop, draw, place);
    }

    // Each square is drawn and encoded on the pages' threads; they reach `deliver` in order.
    void drawCarouselSquares(const DestinationImageWriter::Deliver& deliver)
    {
        const std::function<QByteArray(qsizetype)> square = [this](qsizetype position) {
            return carouselSquare(position);
        };
        // A square in flight holds its page bitmap and the square besides.
        const qint64 squareBytes = m_targetWidth * m_targetWidth * 4;
        // The number of squares in flight follows from the memory each needs. At a target of 1080
        // the square adds 4,665,600 bytes to its page bitmap.
        makeInOrder<QByteArray>(m_pages.size(), pagesInFlight(largestPageBytes() + squareBytes), m_stop, square,
                                deliver);
    }

    qsizetype pageCount() const { return m_pages.size(); }

private:
    qint64 largestPageBytes() const
    {
        // Starts at 1 so that the size is never zero, even without pages. The largest page stands
        // for each one, since it may be in flight beside others.
        qint64 largest = 1;
        for (const ArrangedPage& page : m_pages)
            largest = std::max(largest, qint64(page.pixels.width()) * page.pixels.height() * 4);
        return largest;
    }

    QImage newStrip(const ComicWebtoonSegment& segment, qsizetype position) const
    {
        QImage strip = whiteCanvas(m_targetWidth, segment.height);
        if (strip.isNull())
            throw ExportError::cannotRenderPage(position + 1);
        // The strip is as fine as its first page turned out at the target width.
        const ComicWebtoonItem& first = segment.items.constFirst();
        const ArrangedPage& page = m_pages[first.pagePosition];
        // Scaling changes how many pixels cover a point: a page drawn at 128 dpi and brought from
        // 1408 to 1398 pixels high is recorded as about 127.1 dpi.
        setResolution(strip, drawnResolution(page, double(first.height) / page.pixels.height()));
        return strip;
    }

    // Runs for several positions at once, so it works on local images; the memo is the one
    // changeable member its calls share.
    QByteArray carouselSquare(qsizetype position)
    {
        const QImage page = drawnPage(m_pages[position]);
        QImage square = whiteCanvas(m_targetWidth, m_targetWidth);
        if (square.isNull())
            throw ExportError::cannotRenderPage(1);
        const QRectF drawn = carouselPageRect(page.size(), m_targetWidth);
        setResolution(square, drawnResolution(m_pages[position], drawn.width() / page.width()));
        QPainter painter(&square);
        ComicPictureScaling::drawSmoothly(painter, drawn, page);
        painter.end();
        return encoded(std::move(square), position);
    }

    QImage drawnPage(const ArrangedPage& arranged)
    {
        const ComicPage& page = *arranged.page;
        return rasterisedPage(page, m_project.masterElements(page), double(arranged.dpi), m_options.bleed,
                              m_options.includeCropMarks, ComicPDFRenderer::RenderContext{&m_memo});
    }

    // The position counts outputs, not pages: for a webtoon it is the strip's.
    QByteArray encoded(QImage image, qsizetype position) const
    {
        return encodedImage(std::move(image), m_encoding, m_options.jpegQuality, m_options.colorProfile, position);
    }

    // Held by reference, so the caller's project and options must live as long as this object.
    const ComicProject& m_project;
    const ComicExportOptions& m_options;
    ImageEncoding m_encoding;
    std::stop_token m_stop;
    // Must stay declared before m_pages: members are initialised in declaration order, and the
    // pages are sized from this width.
    qint64 m_targetWidth;
    QList<ArrangedPage> m_pages;
    ComicImageMemo m_memo;
};

}

DestinationImageWriter::DestinationImageWriter(QIODevice& output, qsizetype count, QString prefix,
                                               ComicExportFormat format, ImageEncoding encoding)
    : m_output(output), m_count(count), m_prefix(std::move(prefix)), m_format(format), m_encoding(encoding)
{
    if (m_count < 1)
        throw ExportError::invalidPageSelection();
    // With a single output the archive stays empty, and add and finish take that as the sign to
    // write a bare file.
    if (m_count > 1)
        m_archive.emplace(output);
}

void DestinationImageWriter::add(qsizetype position, const QByteArray& image)
{
    // The entry name comes from the position, so a repeated position would repeat a name. Without
    // an archive the image is the whole file, which is why add may then be called just once.
    if (m_archive)
        m_archive->add(destinationImageName(m_prefix, position, m_encoding), image);
    else
        ComicExportOutput::write(m_output, image);
}

ComicExportedFile DestinationImageWriter::finish()
{
    if (!m_archive)
        return {m_format, encodingExtension(m_encoding)};
    // A ZIP's directory stands at its end, so this must follow the last add. The format returned
    // is still the requested one; the extension alone tells of the ZIP.
    m_archive->finish();
    return {m_format, QStringLiteral("zip")};
}

ComicExportedFile exportArrangedRaster(const ComicProject& project, const ComicExportOptions& options,
                                       const QList<qint64>& pageIndices, ImageEncoding encoding, QIODevice& output,
                                       std::stop_token stop)
{
    // Comes before the sizing, so a cancelled export does not report a page or strip error
    // instead.
    if (stop.stop_requested())
        throw ComicCancelled();
    requireColorSpace(options.colorProfile);
    // The token is moved away here and must not be read afterwards. Pages past the size limit
    // throw in this constructor, before the output is touched.
    ArrangedDrawing drawing(project, options, pageIndices, encoding, std::move(stop));
    // The returned function refers to the writer, which must therefore outlive the drawing call it
    // is passed to.
    const auto deliverTo = [](DestinationImageWriter& writer) {
        return [&writer](qsizetype position, QByteArray image) { writer.add(position, image); };
    };
    if (options.rasterArrangement == ComicRasterArrangement::socialCarousel) {
        DestinationImageWriter writer(output, drawing.pageCount(), QStringLiteral("carousel"), options.format,
                                      encoding);
        drawing.drawCarouselSquares(deliverTo(writer));
        return writer.finish();
    }
    // Grouping must precede the writer, which needs the strip count. A strip too tall throws here,
    // with nothing written.
    const QList<ComicWebtoonSegment> segments = drawing.webtoonLayout();
    DestinationImageWriter writer(output, segments.size(), QStringLiteral("webtoon"), options.format, encoding);
    drawing.drawWebtoonStrips(segments, deliverTo(writer));
    return writer.finish();
}

ComicExportArtifact packageDestinationImages(const QList<QByteArray>& images, const QString& prefix,
                                             ComicExportFormat format, ImageEncoding encoding)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An empty list throws here, as the writer takes no outputs.
    DestinationImageWriter writer(buffer, images.size(), prefix, format, encoding);
    for (qsizetype position = 0; position < images.size(); ++position)
        writer.add(position, images[position]);
    // Must come before the buffer closes, since the end of a ZIP is still written through it; the
    // bytes are moved out last.
    const ComicExportedFile file = writer.finish();
    buffer.close();
    return ComicExportArtifact(std::move(bytes), file.format, file.fileExtension);
}

}
