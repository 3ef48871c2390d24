#pragma once

// Building blocks the comic filters share: the parallel row loop, pixel conversion between
// premultiplied bytes and un-premultiplied colour, luma and the Gaussian blur. Internal to the
// filter library.

#include <QImage>
#include <QRgb>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "Export/ComicParallelWork.h"
#include "Model/CanvasGeometry.h"

namespace ComicImageFilterSupport {

// The parallel row loop.
inline void parallelFor(int count, QThreadPool* pool, const std::function<void(int begin, int end)>& work)
{
    ComicParallelWork::forRanges(count, pool, work);
}

// The image as 8-bit premultiplied ARGB (shared, not copied, when it already is).
QImage premultipliedARGB(const QImage& image);

// A new image of `size` and `format` whose pixels are left for the caller to write. Large
// images get memory the system may back with huge pages: where the first write to every fresh
// 4 KiB page traps into the system, that costs more than a filter's arithmetic on the page.
// Null when the size is not one an image can have or the memory runs out.
QImage uninitialisedImage(QSize size, QImage::Format format);

using ::finiteOr;

inline float clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

// Un-premultiplied colour, each channel 0 … 1.
struct Rgb {
    float r = 0;
    float g = 0;
    float b = 0;
};

// Un-premultiplies a premultiplied pixel whose alpha is not 0; colour above alpha (not a valid
// premultiplied pixel) reads as 1.
inline Rgb unpremultiplied(QRgb pixel)
{
    const float scale = 1.0f / float(qAlpha(pixel));
    return {std::min(float(qRed(pixel)) * scale, 1.0f), std::min(float(qGreen(pixel)) * scale, 1.0f),
            std::min(float(qBlue(pixel)) * scale, 1.0f)};
}

inline Rgb unpremultipliedOrBlack(QRgb pixel)
{
    return qAlpha(pixel) == 0 ? Rgb{} : unpremultiplied(pixel);
}

// The premultiplied pixel of a colour (clamped to 0 … 1) at `alpha`: colour never exceeds alpha.
inline QRgb premultiplied(Rgb colour, int alpha)
{
    const float a = float(alpha);
    return qRgba(int(clamp01(colour.r) * a + 0.5f), int(clamp01(colour.g) * a + 0.5f),
                 int(clamp01(colour.b) * a + 0.5f), alpha);
}

// Rec. 709 luma of gamma-encoded values.
inline float luma(Rgb colour)
{
    return 0.2126f * colour.r + 0.7152f * colour.g + 0.0722f * colour.b;
}

inline Rgb mix(Rgb from, Rgb to, float amount)
{
    return {from.r + (to.r - from.r) * amount, from.g + (to.g - from.g) * amount,
            from.b + (to.b - from.b) * amount};
}

// Moves the colour away from (saturation > 1) or towards (< 1) its own luma.
inline Rgb saturated(Rgb colour, float saturation)
{
    const float y = luma(colour);
    return {y + (colour.r - y) * saturation, y + (colour.g - y) * saturation,
            y + (colour.b - y) * saturation};
}

// A curve on 0 … 1 tabulated once and read with linear interpolation.
class ToneCurve {
public:
    explicit ToneCurve(const std::function<float(float)>& curve);
    float operator()(float value) const
    {
        const float position = clamp01(value) * float(Steps);
        const int index = std::min(int(position), Steps - 1);
        const float fraction = position - float(index);
        return m_table[index] + (m_table[index + 1] - m_table[index]) * fraction;
    }

private:
    static constexpr int Steps = 1024;
    std::vector<float> m_table;
};

// A contrast S-curve through (0, 0), (0.5, 0.5) and (1, 1): a logistic of the given steepness
// rescaled to the unit square. Steepness 0 is the identity.
ToneCurve sCurve(float steepness);

// Each channel quantised to `levels` evenly spaced values: the multiples of 1 / (levels − 1),
// a fractional count leaving a shorter last step. At least 2 and at most 256 levels.
class Posterizer {
public:
    explicit Posterizer(double levels)
        : m_steps(float(std::clamp(finiteOr(levels, 256.0), 2.0, 256.0) - 1.0))
    {
    }
    Rgb operator()(Rgb colour) const { return {quantised(colour.r), quantised(colour.g), quantised(colour.b)}; }

private:
    // Values are never negative, so truncating value × steps + 0.5 rounds to the nearest step.
    float quantised(float value) const { return std::min(float(int(value * m_steps + 0.5f)) / m_steps, 1.0f); }

    float m_steps;
};

// One row of an image as un-premultiplied colour, a float array a channel, beside the row's
// alphas. Reading and writing a whole row are plain loops the compiler runs several pixels at
// once, as are the per-pixel loops of a filter over the arrays in between.
class ColourRow {
public:
    explicit ColourRow(int width)
        : m_values(4 * std::size_t(width)), m_width(std::size_t(width))
    {
    }
    int width() const { return int(m_width); }

    // Un-premultiplies a row of premultiplied pixels: colour above alpha reads as 1, and fully
    // transparent pixels read as black.
    void read(const QRgb* pixels)
    {
        float* r = red();
        float* g = green();
        float* b = blue();
        float* a = alpha();
        for (std::size_t x = 0; x < m_width; ++x) {
            const QRgb pixel = pixels[x];
            const int pixelAlpha = qAlpha(pixel);
            const float scale = 1.0f / float(std::max(pixelAlpha, 1));
            r[x] = std::min(float(qRed(pixel)) * scale, 1.0f);
            g[x] = std::min(float(qGreen(pixel)) * scale, 1.0f);
            b[x] = std::min(float(qBlue(pixel)) * scale, 1.0f);
            a[x] = float(pixelAlpha);
        }
    }

    // Premultiplies the colours (clamped to 0 … 1) by the alphas read into `pixels`; fully
    // transparent pixels are 0 whatever their colour.
    void write(QRgb* pixels) const
    {
        const float* r = red();
        const float* g = green();
        const float* b = blue();
        const float* a = alpha();
        for (std::size_t x = 0; x < m_width; ++x) {
            const auto channel = [&](float value) {
                return std::uint32_t(std::min(std::max(value, 0.0f), 1.0f) * a[x] + 0.5f);
            };
            const std::uint32_t pixel =
                std::uint32_t(a[x]) << 24 | channel(r[x]) << 16 | channel(g[x]) << 8 | channel(b[x]);
            pixels[x] = a[x] == 0.0f ? 0u : pixel;
        }
    }

    Rgb at(int x) const { return {red()[x], green()[x], blue()[x]}; }
    void set(int x, Rgb colour)
    {
        red()[x] = colour.r;
        green()[x] = colour.g;
        blue()[x] = colour.b;
    }
    float alphaAt(int x) const { return alpha()[x]; }

    float* red() { return m_values.data(); }
    float* green() { return m_values.data() + m_width; }
    float* blue() { return m_values.data() + 2 * m_width; }
    float* alpha() { return m_values.data() + 3 * m_width; }
    const float* red() const { return m_values.data(); }
    const float* green() const { return m_values.data() + m_width; }
    const float* blue() const { return m_values.data() + 2 * m_width; }
    const float* alpha() const { return m_values.data() + 3 * m_width; }

private:
    std::vector<float> m_values;
    std::size_t m_width;
};

// The image as 8-bit premultiplied ARGB, row by row: each row is read into a colour row, changed
// by `changeRow(state, row, y)` and written to the result. Bands of rows go to the pool's threads,
// each band with its own `makeState(width)` (scratch rows and the like).
template <typename MakeState, typename ChangeRow>
QImage mapRows(const QImage& image, QThreadPool* pool, const MakeState& makeState, const ChangeRow& changeRow)
{
    const QImage source = premultipliedARGB(image);
    if (source.isNull())
        return source;
    QImage result = uninitialisedImage(source.size(), QImage::Format_ARGB32_Premultiplied);
    const int width = source.width();
    const uchar* sourceBits = source.constBits();
    const qsizetype sourceStride = source.bytesPerLine();
    uchar* resultBits = result.bits();
    const qsizetype resultStride = result.bytesPerLine();
    parallelFor(source.height(), pool, [&](int begin, int end) {
        ColourRow row(width);
        auto state = makeState(width);
        for (int y = begin; y < end; ++y) {
            row.read(reinterpret_cast<const QRgb*>(sourceBits + y * sourceStride));
            changeRow(state, row, y);
            row.write(reinterpret_cast<QRgb*>(resultBits + y * resultStride));
        }
    });
    return result;
}

// Applies `map(colour, x, y)` to the un-premultiplied colour of every pixel, keeping its alpha;
// fully transparent pixels stay 0 (`map` sees them as black and its colour is dropped).
template <typename Map>
QImage mapPixels(const QImage& image, QThreadPool* pool, const Map& map)
{
    return mapRows(image, pool, [](int width) { return width; }, [&](int width, ColourRow& row, int y) {
        for (int x = 0; x < width; ++x)
            row.set(x, map(row.at(x), x, y));
    });
}

template <typename Map>
QImage mapColours(const QImage& image, QThreadPool* pool, const Map& map)
{
    return mapPixels(image, pool, [&](Rgb colour, int, int) { return map(colour); });
}

// A Gaussian blur of standard deviation `sigma` pixels, approximated by three box passes in each
// direction, of 8-bit premultiplied ARGB or 8-bit greyscale. Pixels beyond the edges repeat the
// edge pixels, so the border does not fade. The result has the source's size and format.
QImage gaussianBlurred(const QImage& image, double sigma, QThreadPool* pool);

// A Gaussian blur of a premultiplied image for blending with it: computed at a reduced scale
// when the blur is wide enough for the reduction not to show (the wide blurs of bloom and gloom
// then cost a fraction of the work and memory), and read back a full-size row at a time.
class SoftImage {
public:
    SoftImage(const QImage& premultipliedImage, double sigma, QThreadPool* pool);
    // The blurred, un-premultiplied colours of row y of the full-size image, one a column, into
    // `red`, `green` and `blue`; black where the blur is fully transparent. `scratch` is the
    // caller's, reused from row to row.
    void readRow(int y, float* red, float* green, float* blue, std::vector<float>& scratch) const;

private:
    const QRgb* row(int y) const { return reinterpret_cast<const QRgb*>(m_bits + y * m_stride); }
    // The small pixel at or before the centre of full-size pixel `position`, and the weight of
    // the one after it.
    std::pair<int, float> sample(int position, int smallLength) const;

    int m_factor = 1;
    int m_width = 0;
    QImage m_image;
    const uchar* m_bits = nullptr;
    qsizetype m_stride = 0;
    // For every full-size column: the small column left of it and the weight of the one right.
    std::vector<int> m_leftColumn;
    std::vector<float> m_rightWeight;
};

// The widths (odd) of the three box passes whose sequence approximates a Gaussian of `sigma`.
std::vector<int> gaussianBoxWidths(double sigma);

// Rec. 709 luma of every pixel as 8-bit greyscale, taken from the un-premultiplied colour
// (fully transparent pixels read as black).
QImage lumaImage(const QImage& premultipliedImage, QThreadPool* pool);

}
