#include "Export/ComicExportService.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace ComicExportService {

namespace {

constexpr double maximumBleed = 144;
constexpr double minimumResolution = 72;
constexpr double maximumResolution = 600;

// Clamps to lower...upper, taking NaN as the lower bound (std::clamp would pass NaN through).
double clampedOrLower(double value, double lower, double upper)
{
    if (!(value >= lower))
        return lower;
    return std::min(value, upper);
}

// ceil(points * scale) as a pixel count of at least 1; NaN gives 1 and a count past the int
// range saturates, so that no page size can make the caller's limit check misbehave.
int pixelCount(double points, double scale)
{
    const double pixels = std::ceil(points * scale);
    if (!(pixels >= 1))
        return 1;
    if (pixels >= double(INT_MAX))
        return INT_MAX;
    return int(pixels);
}

}

double effectiveBleed(double bleed)
{
    return clampedOrLower(bleed, 0, maximumBleed);
}

double effectiveResolution(double dpi)
{
    return clampedOrLower(dpi, minimumResolution, maximumResolution);
}

QSize renderedPixelSize(CanvasSize pageSize, double dpi, double bleed)
{
    const double b = effectiveBleed(bleed);
    // The scale is formed before multiplying: (side + 2b) * (d / 72) is what the rasteriser
    // draws with, and it can round up differently from (side + 2b) * d / 72.
    const double scale = effectiveResolution(dpi) / 72.0;
    return QSize(pixelCount(pageSize.width + 2 * b, scale), pixelCount(pageSize.height + 2 * b, scale));
}

QList<qint64> resolvedPageIndices(const std::optional<QList<qint64>>& indices, qint64 pageCount)
{
    QList<qint64> resolved;
    if (indices) {
        for (qint64 index : *indices)
            if (index >= 0 && index < pageCount)
                resolved.append(index);
        std::sort(resolved.begin(), resolved.end());
        resolved.erase(std::unique(resolved.begin(), resolved.end()), resolved.end());
    } else {
        for (qint64 index = 0; index < pageCount; ++index)
            resolved.append(index);
    }
    if (resolved.isEmpty())
        throw ExportError::invalidPageSelection();
    return resolved;
}

}
