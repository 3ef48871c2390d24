#include "Export/ComicImageProcessor.h"

#include <QColorSpace>
#include <QPromise>
#include <QThreadPool>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "Export/ComicImageDecoder.h"
#include "Export/ComicImageFilterSupport.h"
#include "Export/ComicImageFilters.h"
#include "Model/ComicElement.h"

using ProcessingError = ComicImageProcessor::ProcessingError;

namespace {

// Values at or below the lower bound give the lower bound, values above the upper bound the
// upper bound; a NaN (never stored by a valid document) acts as the lower bound.
double clamped(double value, double lower, double upper)
{
    if (!(value > lower))
        return lower;
    return value > upper ? upper : value;
}

// Adjustments within this distance of neutral are skipped.
constexpr double neutralThreshold = 0.0001;

// ---- Decoding -----------------------------------------------------------------------------

// The picture as 8-bit premultiplied ARGB in sRGB. The decoding core reads only the raster
// formats it recognises, so an SVG is unreadable here, as is anything over its allocation limit.
QImage decodedImage(const QByteArray& data)
{
    QImage image = ComicImageDecoder::decodeRaster(data);
    if (image.isNull())
        throw ProcessingError::unreadableImage();
    const QColorSpace colorSpace = image.colorSpace();
    if (colorSpace.isValid() && colorSpace != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace::SRgb);
    // An image of its own converts in place.
    image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw ProcessingError::unreadableImage();
    image.setColorSpace(QColorSpace::SRgb);
    return image;
}

// ---- Quarter turns and flips --------------------------------------------------------------

// Exact pixel moves: source (x, y) lands at the returned point of a w × h source. Source rows
// in parallel on the global pool: each lands on pixels of its own.
template <typename Place>
QImage moved(const QImage& image, QSize size, Place place)
{
    QImage result = ComicImageFilterSupport::uninitialisedImage(size, image.format());
    if (result.isNull())
        throw ProcessingError::cannotRenderImage();
    result.setColorSpace(image.colorSpace());
    const uchar* sourceBits = image.constBits();
    const qsizetype sourceStride = image.bytesPerLine();
    uchar* resultBits = result.bits();
    const qsizetype resultStride = result.bytesPerLine();
    const int width = image.width();
    ComicImageFilterSupport::parallelFor(image.height(), nullptr, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(sourceBits + y * sourceStride);
            for (int x = 0; x < width; ++x) {
                const QPoint to = place(x, y);
                reinterpret_cast<QRgb*>(resultBits + to.y() * resultStride)[to.x()] = row[x];
            }
        }
    });
    return result;
}

// `quarterTurns` clockwise quarter turns; only the two lowest bits count, so −1 turns like 3.
QImage turned(const QImage& image, qint64 quarterTurns)
{
    const int w = image.width();
    const int h = image.height();
    switch (quarterTurns & 3) {
    case 1:
        return moved(image, QSize(h, w), [h](int x, int y) { return QPoint(h - 1 - y, x); });
    case 2:
        return moved(image, QSize(w, h), [w, h](int x, int y) { return QPoint(w - 1 - x, h - 1 - y); });
    case 3:
        return moved(image, QSize(h, w), [w](int x, int y) { return QPoint(y, w - 1 - x); });
    default:
        return image;
    }
}

// Left to right first, then top to bottom.
QImage flipped(QImage image, bool horizontal, bool vertical)
{
    if (!horizontal && !vertical)
        return image;
    return std::move(image).mirrored(horizontal, vertical);
}

// ---- Instant alpha ------------------------------------------------------------------------

// Width of the soft edge of the keyed range, in normalised RGB distance.
constexpr float instantAlphaSoftness = 0.08f;
constexpr int cubeDimension = 32;

// The alpha of a 32 × 32 × 32 colour cube, red varying fastest, then green, then blue: the
// alpha of the texel (r, g, b) grows from 0 at the key's tolerance to 1 at 0.08 beyond it. The
// cube's colour is the texel's own colour, so reading it back gives the input colour unchanged
// and only its alpha needs storing.
class InstantAlphaCube {
public:
    InstantAlphaCube(QRgb key, double tolerance)
        : m_alpha(cubeDimension * cubeDimension * cubeDimension)
    {
        const float kr = float(qRed(key)) / 255.0f;
        const float kg = float(qGreen(key)) / 255.0f;
        const float kb = float(qBlue(key)) / 255.0f;
        const float t = float(tolerance);
        const float root3 = std::sqrt(3.0f);
        std::size_t index = 0;
        for (int b = 0; b < cubeDimension; ++b) {
            for (int g = 0; g < cubeDimension; ++g) {
                for (int r = 0; r < cubeDimension; ++r) {
                    const float dr = float(r) / 31.0f - kr;
                    const float dg = float(g) / 31.0f - kg;
                    const float db = float(b) / 31.0f - kb;
                    const float d = std::sqrt(dr * dr + dg * dg + db * db);
                    m_alpha[index++] = std::clamp((d / root3 - t) / instantAlphaSoftness, 0.0f, 1.0f);
                }
            }
        }
    }

    // The cube's alpha at a straight colour (each channel 0 … 1), read trilinearly.
    float alphaAt(float r, float g, float b) const
    {
        const Axis x = axis(r);
        const Axis y = axis(g);
        const Axis z = axis(b);
        auto at = [this](int i, int j, int k) {
            return m_alpha[std::size_t((k * cubeDimension + j) * cubeDimension + i)];
        };
        auto alongX = [&](int j, int k) { return lerp(at(x.index, j, k), at(x.index + 1, j, k), x.fraction); };
        auto alongY = [&](int k) { return lerp(alongX(y.index, k), alongX(y.index + 1, k), y.fraction); };
        return lerp(alongY(z.index), alongY(z.index + 1), z.fraction);
    }

private:
    struct Axis {
        int index;
        float fraction;
    };

    static Axis axis(float value)
    {
        const float position = std::clamp(value, 0.0f, 1.0f) * float(cubeDimension - 1);
        const int index = std::min(int(position), cubeDimension - 2);
        return {index, position - float(index)};
    }

    static float lerp(float a, float b, float t) { return a + (b - a) * t; }

    std::vector<float> m_alpha;
};

// The key is the bottom-left pixel as seen, taken after turns and flips; its alpha is ignored
// (a partly transparent corner keys its own colour).
QRgb instantAlphaKey(const QImage& image)
{
    const QRgb corner = reinterpret_cast<const QRgb*>(image.constScanLine(image.height() - 1))[0];
    return qAlpha(corner) == 0 ? qRgb(0, 0, 0) : qUnpremultiply(corner);
}

// ---- Per-pixel adjustments ----------------------------------------------------------------

// Instant alpha, exposure, colour controls and warmth, in that order, each only when it is on
// or beyond the neutral threshold. They act on one pixel at a time, so they run as one pass
// over the image in floats and are clamped once, when the pixel is written back.
struct Adjustments {
    std::optional<InstantAlphaCube> instantAlpha;
    std::optional<float> exposureFactor;
    struct ColorControls {
        float contrast;
        float saturation;
    };
    std::optional<ColorControls> colorControls;
    std::optional<float> warmth;

    bool isEmpty() const { return !instantAlpha && !exposureFactor && !colorControls && !warmth; }
};

Adjustments adjustmentsFor(const QImage& image, const ComicImageProcessor::Settings& settings)
{
    Adjustments adjustments;
    if (settings.instantAlphaEnabled)
        adjustments.instantAlpha.emplace(instantAlphaKey(image),
                                         clamped(settings.instantAlphaTolerance, 0.01, 0.85));
    const double exposure = clamped(settings.exposure, -2, 2);
    if (std::abs(exposure) > neutralThreshold)
        adjustments.exposureFactor = float(std::exp2(exposure));
    const double contrast = clamped(settings.contrast, 0.5, 1.5);
    const double saturation = clamped(settings.saturation, 0, 2);
    if (std::abs(contrast - 1) > neutralThreshold || std::abs(saturation - 1) > neutralThreshold)
        adjustments.colorControls = Adjustments::ColorControls{float(contrast), float(saturation)};
    const double warmth = clamped(settings.warmth, -1, 1);
    if (std::abs(warmth) > neutralThreshold)
        adjustments.warmth = float(warmth);
    return adjustments;
}

struct Rgba {
    float r, g, b, a;
};

void adjust(Rgba& pixel, const Adjustments& adjustments)
{
    if (adjustments.instantAlpha)
        pixel.a *= adjustments.instantAlpha->alphaAt(pixel.r, pixel.g, pixel.b);
    if (adjustments.exposureFactor) {
        const float factor = *adjustments.exposureFactor;
        pixel.r *= factor;
        pixel.g *= factor;
        pixel.b *= factor;
    }
    if (adjustments.colorControls) {
        const float k = adjustments.colorControls->contrast;
        const float s = adjustments.colorControls->saturation;
        const float luma = 0.2125f * pixel.r + 0.7154f * pixel.g + 0.0721f * pixel.b;
        auto control = [&](float c) { return (luma + s * (c - luma) - 0.5f) * k + 0.5f; };
        pixel.r = control(pixel.r);
        pixel.g = control(pixel.g);
        pixel.b = control(pixel.b);
    }
    if (adjustments.warmth) {
        pixel.r *= 1.0f + 0.1f * *adjustments.warmth;
        pixel.b *= 1.0f - 0.1f * *adjustments.warmth;
    }
}

Rgba straightColour(QRgb premultiplied)
{
    const int alpha = qAlpha(premultiplied);
    if (alpha == 0)
        return {0, 0, 0, 0};
    const float scale = 1.0f / float(alpha);
    return {float(qRed(premultiplied)) * scale, float(qGreen(premultiplied)) * scale,
            float(qBlue(premultiplied)) * scale, float(alpha) / 255.0f};
}

QRgb premultipliedPixel(const Rgba& pixel)
{
    const float a = std::clamp(pixel.a, 0.0f, 1.0f) * 255.0f;
    auto channel = [a](float c) { return int(std::clamp(c, 0.0f, 1.0f) * a + 0.5f); };
    return qRgba(channel(pixel.r), channel(pixel.g), channel(pixel.b), int(a + 0.5f));
}

QImage adjusted(QImage image, const Adjustments& adjustments)
{
    if (adjustments.isEmpty())
        return image;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const int width = image.width();
    ComicImageFilterSupport::parallelFor(image.height(), nullptr, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride);
            for (int x = 0; x < width; ++x) {
                if (qAlpha(row[x]) == 0)
                    continue;
                Rgba pixel = straightColour(row[x]);
                adjust(pixel, adjustments);
                row[x] = premultipliedPixel(pixel);
            }
        }
    });
    return image;
}

// ---- Filter and dissolve ------------------------------------------------------------------

// X × (1 − t) + F × t on premultiplied values, rows in parallel on the global pool.
QImage dissolved(const QImage& from, const QImage& to, double time)
{
    QImage result = ComicImageFilterSupport::uninitialisedImage(from.size(), QImage::Format_ARGB32_Premultiplied);
    if (result.isNull())
        return to;
    result.setColorSpace(from.colorSpace());
    const float t = float(time);
    const int width = from.width();
    const uchar* fromBits = from.constBits();
    const uchar* toBits = to.constBits();
    uchar* resultBits = result.bits();
    const qsizetype fromStride = from.bytesPerLine();
    const qsizetype toStride = to.bytesPerLine();
    const qsizetype resultStride = result.bytesPerLine();
    ComicImageFilterSupport::parallelFor(from.height(), nullptr, [&](int begin, int end) {
        // Bytes of one row as one plain loop: the four channels of a pixel mix alike.
        const qsizetype bytes = qsizetype(width) * 4;
        for (int y = begin; y < end; ++y) {
            const uchar* a = fromBits + y * fromStride;
            const uchar* b = toBits + y * toStride;
            uchar* out = resultBits + y * resultStride;
            for (qsizetype i = 0; i < bytes; ++i)
                out[i] = uchar(int(float(a[i]) + (float(b[i]) - float(a[i])) * t + 0.5f));
        }
    });
    return result;
}

// One row a filter: the filter run with its parameters for the clamped intensity i. `none` has
// no row: it leaves the image as it is and ignores the intensity.
struct FilterRow {
    ComicImageFilter filter;
    QImage (*run)(const QImage& image, double i);
};

namespace Filters = ComicImageFilters;

// Line art: black lines on white. The noir and edge stages pass their input on when they give
// nothing; the inversion's result is the filtered image.
QImage lineArt(const QImage& image, double i)
{
    QImage grey = Filters::noir(image);
    if (grey.isNull())
        grey = image;
    QImage edges = Filters::edges(grey, 3 + 7 * i);
    if (edges.isNull())
        edges = grey;
    return Filters::colorInvert(edges);
}

const std::array<FilterRow, 17> filterTable = {{
    {ComicImageFilter::comic, [](const QImage& x, double) { return Filters::comicEffect(x); }},
    {ComicImageFilter::noir, [](const QImage& x, double) { return Filters::noir(x); }},
    {ComicImageFilter::process, [](const QImage& x, double) { return Filters::process(x); }},
    {ComicImageFilter::posterize, [](const QImage& x, double i) { return Filters::colorPosterize(x, 3 + 5 * i); }},
    {ComicImageFilter::lineArt, lineArt},
    {ComicImageFilter::halftone,
     [](const QImage& x, double i) { return Filters::cmykHalftone(x, 4 + 10 * i, 0.6 + 0.35 * i); }},
    {ComicImageFilter::dotScreen,
     [](const QImage& x, double i) { return Filters::dotScreen(x, 3 + 11 * i, 0.6 + 0.35 * i); }},
    {ComicImageFilter::sepia, [](const QImage& x, double i) { return Filters::sepiaTone(x, 0.2 + 0.8 * i); }},
    {ComicImageFilter::chrome, [](const QImage& x, double) { return Filters::chrome(x); }},
    {ComicImageFilter::instant, [](const QImage& x, double) { return Filters::instant(x); }},
    {ComicImageFilter::tonal, [](const QImage& x, double) { return Filters::tonal(x); }},
    {ComicImageFilter::bloom,
     [](const QImage& x, double i) { return Filters::bloom(x, 2 + 18 * i, 0.2 + 0.8 * i); }},
    {ComicImageFilter::gloom,
     [](const QImage& x, double i) { return Filters::gloom(x, 2 + 18 * i, 0.2 + 0.8 * i); }},
    {ComicImageFilter::pixellate, [](const QImage& x, double i) { return Filters::pixellate(x, 2 + 20 * i); }},
    {ComicImageFilter::crystallize, [](const QImage& x, double i) { return Filters::crystallize(x, 2 + 18 * i); }},
    {ComicImageFilter::edgeWork, [](const QImage& x, double i) { return Filters::edgeWork(x, 1 + 6 * i); }},
    {ComicImageFilter::vignette,
     [](const QImage& x, double i) { return Filters::vignette(x, 0.3 + 1.7 * i, 0.5 + 2 * i); }},
}};

// The filter's own output for X, or a null image when the table has no such filter.
QImage filterOutput(const QImage& image, ComicImageFilter filter, double i)
{
    for (const FilterRow& row : filterTable) {
        if (row.filter == filter)
            return row.run(image, i);
    }
    return {};
}

// The filtered image in X's size and format; a filter that gives nothing leaves X.
QImage filteredWithin(const QImage& image, ComicImageFilter filter, double intensity)
{
    QImage filtered = filterOutput(image, filter, intensity);
    if (filtered.isNull())
        return image;
    if (filtered.size() != image.size())
        filtered = filtered.copy(QRect(QPoint(0, 0), image.size()));
    return filtered.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}

QImage ComicImageProcessor::filtered(const QImage& picture, ComicImageFilter filter, double intensity)
{
    const QImage image = ComicImageFilterSupport::premultipliedARGB(picture);
    if (filter == ComicImageFilter::none || image.isNull())
        return image;
    const double i = clamped(intensity, 0, 1);
    const QImage result = filteredWithin(image, filter, i);
    if (i < 0.999)
        return dissolved(image, result, i);
    return result;
}

ComicImageProcessor::Settings ComicImageProcessor::Settings::of(const ComicElement& element)
{
    Settings settings;
    settings.filter = element.imageFilter.value_or(ComicImageFilter::none);
    settings.intensity = element.imageFilterIntensity.value_or(1);
    settings.instantAlphaEnabled = element.instantAlphaEnabled.value_or(false);
    settings.instantAlphaTolerance = element.instantAlphaTolerance.value_or(0.18);
    settings.exposure = element.imageExposure.value_or(0);
    settings.contrast = element.imageContrast.value_or(1);
    settings.saturation = element.imageSaturation.value_or(1);
    settings.warmth = element.imageWarmth.value_or(0);
    settings.rotationQuarterTurns = element.imageRotationQuarterTurns.value_or(0);
    settings.flipHorizontal = element.imageFlipHorizontal.value_or(false);
    settings.flipVertical = element.imageFlipVertical.value_or(false);
    return settings;
}

QImage ComicImageProcessor::processedImage(const QByteArray& data, const Settings& settings)
{
    QImage image = decodedImage(data);
    image = turned(image, settings.rotationQuarterTurns);
    image = flipped(std::move(image), settings.flipHorizontal, settings.flipVertical);
    const QSize orientedSize = image.size();
    const Adjustments adjustments = adjustmentsFor(image, settings);
    image = adjusted(std::move(image), adjustments);
    image = filtered(image, settings.filter, settings.intensity);
    if (image.isNull())
        throw ProcessingError::cannotRenderImage();
    if (image.size() != orientedSize)
        image = image.copy(QRect(QPoint(0, 0), orientedSize));
    image.setColorSpace(QColorSpace::SRgb);
    return image;
}

bool ComicImageProcessor::leavesPixelsUnchanged(const Settings& settings)
{
    // Without instant alpha the adjustments do not look at the image.
    return settings.filter == ComicImageFilter::none && !settings.instantAlphaEnabled
        && (settings.rotationQuarterTurns & 3) == 0 && !settings.flipHorizontal && !settings.flipVertical
        && adjustmentsFor(QImage(), settings).isEmpty();
}

QFuture<QImage> ComicImageProcessor::processedImageAsync(const QByteArray& data,
                                                         const Settings& settings,
                                                         std::stop_token stop)
{
    if (stop.stop_requested())
        throw ComicCancelled();
    auto promise = std::make_shared<QPromise<QImage>>();
    QFuture<QImage> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, data, settings, stop] {
        try {
            if (stop.stop_requested())
                throw ComicCancelled();
            QImage image = processedImage(data, settings);
            // The work is not interrupted, but a caller that stopped meanwhile gets no image.
            if (stop.stop_requested())
                throw ComicCancelled();
            promise->addResult(std::move(image));
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}
