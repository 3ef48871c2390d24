#include "Export/ComicArrangedRaster.h"

#include <algorithm>
#include <cmath>

#include "Export/ComicExportService.h"

namespace ComicExportService {

namespace {

constexpr qint64 minimumTargetWidth = 720;
constexpr qint64 maximumTargetWidth = 4000;
constexpr qint64 maximumGap = 400;

// At least 1 point, NaN included, so that a degenerate page cannot divide by zero.
double atLeastOnePoint(double points)
{
    return points >= 1 ? points : 1;
}

}

qint64 arrangedTargetWidth(qint64 targetPixelWidth)
{
    return std::clamp(targetPixelWidth, minimumTargetWidth, maximumTargetWidth);
}

qint64 webtoonGap(qint64 interPageSpacing)
{
    return std::clamp(interPageSpacing, qint64(0), maximumGap);
}

double arrangedReferenceSide(CanvasSize pageSize, double bleed, ComicRasterArrangement arrangement)
{
    const double b = effectiveBleed(bleed);
    const double width = atLeastOnePoint(pageSize.width + 2 * b);
    if (arrangement != ComicRasterArrangement::socialCarousel)
        return width;
    return std::max(width, atLeastOnePoint(pageSize.height + 2 * b));
}

qint64 arrangedResolution(CanvasSize pageSize, double bleed, ComicRasterArrangement arrangement,
                          qint64 targetWidth)
{
    const double reference = arrangedReferenceSide(pageSize, bleed, arrangement);
    const double derived = std::ceil(double(targetWidth) / reference * 72);
    return qint64(effectiveResolution(derived));
}

QSize arrangedPagePixelSize(CanvasSize pageSize, double bleed, ComicRasterArrangement arrangement,
                            qint64 targetWidth)
{
    const qint64 dpi = arrangedResolution(pageSize, bleed, arrangement, targetWidth);
    return renderedPixelSize(pageSize, double(dpi), bleed);
}

qint64 webtoonItemHeight(QSize pagePixels, qint64 targetWidth)
{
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
        if (!current.items.isEmpty() && height + gap + current.height > webtoonStripHeightLimit) {
            segments.append(current);
            current = ComicWebtoonSegment();
        }
        const qint64 top = current.items.isEmpty() ? 0 : current.height + gap;
        current.items.append({position, top, height});
        current.height = top + height;
    }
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
    const double scale = std::min(side / width, side / height);
    const double drawnWidth = width * scale;
    const double drawnHeight = height * scale;
    return QRectF((side - drawnWidth) / 2, (side - drawnHeight) / 2, drawnWidth, drawnHeight);
}

}
