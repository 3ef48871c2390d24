#include "Export/ComicImageFilterSupport.h"

#include <climits>
#include <cstdlib>
#include <limits>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace ComicImageFilterSupport {

QImage premultipliedARGB(const QImage& image)
{
    if (image.isNull() || image.format() == QImage::Format_ARGB32_Premultiplied)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

namespace {

// Huge pages are 2 MiB where the system has them; images smaller than a few of them gain little.
constexpr std::size_t HugePageBytes = std::size_t(2) << 20;
constexpr qsizetype SmallestHugePageImage = qsizetype(4) << 20;

void freeImageMemory(void* memory)
{
    std::free(memory);
}

}

QImage uninitialisedImage(QSize size, QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (size.isEmpty() || depth <= 0)
        return QImage(size, format);
    // Rows padded to 32 bits, as QImage lays out its own.
    const qsizetype bytesPerLine = (qsizetype(size.width()) * depth + 31) / 32 * 4;
    if (bytesPerLine > INT_MAX || bytesPerLine > std::numeric_limits<qsizetype>::max() / size.height())
        return QImage(size, format);
    const qsizetype bytes = bytesPerLine * size.height();
    if (bytes < SmallestHugePageImage)
        return QImage(size, format);
    const std::size_t rounded = (std::size_t(bytes) + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
    void* memory = std::aligned_alloc(HugePageBytes, rounded);
    if (!memory)
        return QImage(size, format);
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    // Only advice: without huge pages the memory is ordinary pages.
    madvise(memory, rounded, MADV_HUGEPAGE);
#endif
    return QImage(static_cast<uchar*>(memory), size.width(), size.height(), bytesPerLine, format, freeImageMemory,
                  memory);
}

ToneCurve::ToneCurve(const std::function<float(float)>& curve)
    : m_table(Steps + 1)
{
    for (int index = 0; index <= Steps; ++index)
        m_table[index] = curve(float(index) / float(Steps));
}

ToneCurve sCurve(float steepness)
{
    if (steepness <= 0)
        return ToneCurve([](float value) { return value; });
    const auto logistic = [steepness](float value) {
        return 1.0f / (1.0f + std::exp(-steepness * (value - 0.5f)));
    };
    const float low = logistic(0);
    const float high = logistic(1);
    return ToneCurve([=](float value) { return (logistic(value) - low) / (high - low); });
}

std::vector<int> gaussianBoxWidths(double sigma)
{
    // Three successive boxes of widths w (or w + 2) have the variance of the Gaussian:
    // each box of width w contributes (w² − 1) / 12.
    constexpr int passes = 3;
    const double variance = sigma * sigma;
    int lower = int(std::floor(std::sqrt(12.0 * variance / passes + 1.0)));
    if (lower % 2 == 0)
        --lower;
    lower = std::max(lower, 1);
    const int upper = lower + 2;
    const double lowerCount = (12.0 * variance - passes * double(lower) * lower - 4.0 * passes * lower - 3.0 * passes)
        / (-4.0 * lower - 4.0);
    const int lowerPasses = std::clamp(int(std::lround(lowerCount)), 0, passes);
    std::vector<int> widths;
    for (int pass = 0; pass < passes; ++pass)
        widths.push_back(pass < lowerPasses ? lower : upper);
    return widths;
}

namespace {

// Larger boxes than this change a blurred image no further in any way that shows, and keep the
// running sums well inside 32 bits.
constexpr int MaxBoxRadius = 1 << 15;

// Divides a box sum by the box width with a rounding fixed-point reciprocal.
struct BoxDivider {
    explicit BoxDivider(int width)
        : reciprocal(((std::uint64_t(1) << 32) + std::uint64_t(width) / 2) / std::uint64_t(width)) { }
    std::uint8_t operator()(std::uint32_t sum) const
    {
        return std::uint8_t(std::min<std::uint64_t>((sum * reciprocal + (std::uint64_t(1) << 31)) >> 32, 255));
    }
    std::uint64_t reciprocal;
};

// Bytes of a row (one cache line) that a vertical pass handles together: gathered into a
// compact buffer, a block's bytes of one row are contiguous, so the pass walks down the block row
// by row; the buffer stays small enough to be reused from the heap instead of fresh pages.
constexpr qsizetype VerticalBlockBytes = 64;

// One box pass along a row of `length` pixels of `channels` interleaved bytes, repeating the
// first and last pixel beyond the ends. Running sums keep the work per pixel constant whatever
// the radius.
void boxRow(const std::uint8_t* in, std::uint8_t* out, int length, int channels, int radius,
            const BoxDivider& divide)
{
    const auto at = [&](int index) { return in + qsizetype(std::clamp(index, 0, length - 1)) * channels; };
    const int inside = std::min(radius, length - 1);
    std::uint32_t sums[4];
    for (int channel = 0; channel < channels; ++channel) {
        // Window of pixel 0: radius + 1 copies of the first pixel, then pixels 1 … radius.
        sums[channel] = std::uint32_t(radius + 1) * at(0)[channel]
            + std::uint32_t(radius - inside) * at(length - 1)[channel];
        for (int index = 1; index <= inside; ++index)
            sums[channel] += at(index)[channel];
    }
    for (int index = 0; index < length; ++index) {
        const std::uint8_t* entering = at(index + radius + 1);
        const std::uint8_t* leaving = at(index - radius);
        for (int channel = 0; channel < channels; ++channel) {
            out[qsizetype(index) * channels + channel] = divide(sums[channel]);
            sums[channel] += std::uint32_t(entering[channel]) - std::uint32_t(leaving[channel]);
        }
    }
}

// The same pass down the columns of a block of `rows` rows of `bytes` bytes each.
void boxColumns(const std::uint8_t* in, std::uint8_t* out, qsizetype bytes, int rows, int radius,
                const BoxDivider& divide)
{
    const auto row = [&](int index) { return in + qsizetype(std::clamp(index, 0, rows - 1)) * bytes; };
    const int inside = std::min(radius, rows - 1);
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(bytes));
    for (qsizetype byte = 0; byte < bytes; ++byte)
        sums[std::size_t(byte)] = std::uint32_t(radius + 1) * row(0)[byte]
            + std::uint32_t(radius - inside) * row(rows - 1)[byte];
    for (int index = 1; index <= inside; ++index) {
        const std::uint8_t* line = row(index);
        for (qsizetype byte = 0; byte < bytes; ++byte)
            sums[std::size_t(byte)] += line[byte];
    }
    for (int index = 0; index < rows; ++index) {
        const std::uint8_t* entering = row(index + radius + 1);
        const std::uint8_t* leaving = row(index - radius);
        std::uint8_t* line = out + qsizetype(index) * bytes;
        for (qsizetype byte = 0; byte < bytes; ++byte) {
            std::uint32_t& sum = sums[std::size_t(byte)];
            line[byte] = divide(sum);
            sum += std::uint32_t(entering[byte]) - std::uint32_t(leaving[byte]);
        }
    }
}

}

QImage gaussianBlurred(const QImage& image, double sigma, QThreadPool* pool)
{
    if (image.isNull() || !(sigma > 0))
        return image;
    std::vector<int> radii;
    for (const int width : gaussianBoxWidths(std::min(sigma, double(MaxBoxRadius))))
        if (width > 1)
            radii.push_back(std::min((width - 1) / 2, MaxBoxRadius));
    if (radii.empty())
        return image;
    // The passes run in small scratch buffers (a row, or a block of columns gathered from every
    // row), so the result is the only image-sized allocation: fresh pages cost more than the
    // arithmetic on them.
    QImage result = uninitialisedImage(image.size(), image.format());
    const int channels = image.depth() / 8;
    const int columns = image.width();
    const int rows = image.height();
    const uchar* in = image.constBits();
    const qsizetype inStride = image.bytesPerLine();
    uchar* out = result.bits();
    const qsizetype outStride = result.bytesPerLine();
    const qsizetype rowBytes = qsizetype(columns) * channels;

    parallelFor(rows, pool, [&](int begin, int end) {
        std::vector<std::uint8_t> front(std::size_t(rowBytes), 0);
        std::vector<std::uint8_t> back(std::size_t(rowBytes), 0);
        for (int y = begin; y < end; ++y) {
            std::copy_n(in + y * inStride, rowBytes, front.data());
            for (const int radius : radii) {
                boxRow(front.data(), back.data(), columns, channels, radius, BoxDivider(2 * radius + 1));
                front.swap(back);
            }
            std::copy_n(front.data(), rowBytes, out + y * outStride);
        }
    });

    const int blocks = int((rowBytes + VerticalBlockBytes - 1) / VerticalBlockBytes);
    parallelFor(blocks, pool, [&](int begin, int end) {
        std::vector<std::uint8_t> front(std::size_t(VerticalBlockBytes) * std::size_t(rows), 0);
        std::vector<std::uint8_t> back(std::size_t(VerticalBlockBytes) * std::size_t(rows), 0);
        for (int block = begin; block < end; ++block) {
            const qsizetype first = qsizetype(block) * VerticalBlockBytes;
            const qsizetype bytes = std::min(VerticalBlockBytes, rowBytes - first);
            for (int y = 0; y < rows; ++y)
                std::copy_n(out + y * outStride + first, bytes, front.data() + y * bytes);
            for (const int radius : radii) {
                boxColumns(front.data(), back.data(), bytes, rows, radius, BoxDivider(2 * radius + 1));
                front.swap(back);
            }
            for (int y = 0; y < rows; ++y)
                std::copy_n(front.data() + y * bytes, bytes, out + y * outStride + first);
        }
    });
    return result;
}

namespace {

// How much a blur of `sigma` may shrink the image first: by powers of two up to 8, as long as
// the blur left to do at the small scale stays at least a pixel wide (the bilinear read-back
// then shows no blocks).
int reductionFor(double sigma)
{
    int factor = 1;
    while (factor < 8 && sigma / (factor * 2) >= 1.0)
        factor *= 2;
    return factor;
}

// The image shrunk by `factor`: each pixel the average of the block of pixels it stands for
// (blocks at the right and bottom edges may be partial).
QImage shrunk(const QImage& image, int factor, QThreadPool* pool)
{
    const int width = (image.width() + factor - 1) / factor;
    const int height = (image.height() + factor - 1) / factor;
    QImage result = uninitialisedImage(QSize(width, height), QImage::Format_ARGB32_Premultiplied);
    const uchar* in = image.constBits();
    const qsizetype inStride = image.bytesPerLine();
    uchar* out = result.bits();
    const qsizetype outStride = result.bytesPerLine();
    parallelFor(height, pool, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const int top = y * factor;
            const int bottom = std::min(top + factor, image.height());
            auto* line = reinterpret_cast<QRgb*>(out + y * outStride);
            for (int x = 0; x < width; ++x) {
                const int left = x * factor;
                const int right = std::min(left + factor, image.width());
                std::uint32_t sums[4] = {0, 0, 0, 0};
                for (int row = top; row < bottom; ++row) {
                    const auto* pixels = reinterpret_cast<const QRgb*>(in + row * inStride);
                    for (int column = left; column < right; ++column) {
                        sums[0] += std::uint32_t(qRed(pixels[column]));
                        sums[1] += std::uint32_t(qGreen(pixels[column]));
                        sums[2] += std::uint32_t(qBlue(pixels[column]));
                        sums[3] += std::uint32_t(qAlpha(pixels[column]));
                    }
                }
                const std::uint32_t count = std::uint32_t((bottom - top) * (right - left));
                const auto average = [count](std::uint32_t sum) { return int((sum + count / 2) / count); };
                line[x] = qRgba(average(sums[0]), average(sums[1]), average(sums[2]), average(sums[3]));
            }
        }
    });
    return result;
}

}

SoftImage::SoftImage(const QImage& premultipliedImage, double sigma, QThreadPool* pool)
    : m_factor(reductionFor(sigma)), m_width(premultipliedImage.width())
{
    const QImage small = m_factor == 1 ? premultipliedImage : shrunk(premultipliedImage, m_factor, pool);
    m_image = gaussianBlurred(small, sigma / m_factor, pool);
    m_bits = m_image.constBits();
    m_stride = m_image.bytesPerLine();
    if (m_factor == 1)
        return;
    // Bilinear between the centres of the small pixels, the edge ones extended: the columns and
    // weights are the same on every row.
    m_leftColumn.resize(std::size_t(m_width));
    m_rightWeight.resize(std::size_t(m_width));
    for (int x = 0; x < m_width; ++x) {
        const auto [left, weight] = sample(x, m_image.width());
        m_leftColumn[std::size_t(x)] = left;
        m_rightWeight[std::size_t(x)] = weight;
    }
}

std::pair<int, float> SoftImage::sample(int position, int smallLength) const
{
    const float scale = 1.0f / float(m_factor);
    const float at = std::max((float(position) + 0.5f) * scale - 0.5f, 0.0f);
    const int before = std::min(int(at), smallLength - 1);
    return {before, std::min(at - float(before), 1.0f)};
}

void SoftImage::readRow(int y, float* red, float* green, float* blue, std::vector<float>& scratch) const
{
    if (m_factor == 1) {
        const QRgb* pixels = row(y);
        for (int x = 0; x < m_width; ++x) {
            const Rgb colour = unpremultipliedOrBlack(pixels[x]);
            red[x] = colour.r;
            green[x] = colour.g;
            blue[x] = colour.b;
        }
        return;
    }
    // The two small rows around the full-size row mixed first, as premultiplied channels, then
    // each full-size pixel mixed from its two small columns.
    const int smallWidth = m_image.width();
    const auto [top, down] = sample(y, m_image.height());
    const QRgb* upper = row(top);
    const QRgb* lower = row(std::min(top + 1, m_image.height() - 1));
    scratch.resize(4 * std::size_t(smallWidth) + 4);
    float* mixed = scratch.data();
    for (int x = 0; x < smallWidth; ++x) {
        const auto mix = [down](int a, int b) { return float(a) * (1 - down) + float(b) * down; };
        mixed[4 * x] = mix(qRed(upper[x]), qRed(lower[x]));
        mixed[4 * x + 1] = mix(qGreen(upper[x]), qGreen(lower[x]));
        mixed[4 * x + 2] = mix(qBlue(upper[x]), qBlue(lower[x]));
        mixed[4 * x + 3] = mix(qAlpha(upper[x]), qAlpha(lower[x]));
    }
    // The last small pixel repeated, so that the right neighbour of the last column is at hand.
    std::copy_n(mixed + 4 * (smallWidth - 1), 4, mixed + 4 * smallWidth);
    for (int x = 0; x < m_width; ++x) {
        const float* left = mixed + 4 * m_leftColumn[std::size_t(x)];
        const float* right = left + 4;
        const float across = m_rightWeight[std::size_t(x)];
        const auto mix = [&](int channel) { return left[channel] * (1 - across) + right[channel] * across; };
        const float alpha = mix(3);
        if (alpha <= 0.0f) {
            red[x] = green[x] = blue[x] = 0;
            continue;
        }
        red[x] = std::min(mix(0) / alpha, 1.0f);
        green[x] = std::min(mix(1) / alpha, 1.0f);
        blue[x] = std::min(mix(2) / alpha, 1.0f);
    }
}

QImage lumaImage(const QImage& premultipliedImage, QThreadPool* pool)
{
    QImage result = uninitialisedImage(premultipliedImage.size(), QImage::Format_Grayscale8);
    const uchar* sourceBits = premultipliedImage.constBits();
    const qsizetype sourceStride = premultipliedImage.bytesPerLine();
    uchar* resultBits = result.bits();
    const qsizetype resultStride = result.bytesPerLine();
    const int width = premultipliedImage.width();
    parallelFor(premultipliedImage.height(), pool, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(sourceBits + y * sourceStride);
            uchar* out = resultBits + y * resultStride;
            for (int x = 0; x < width; ++x)
                out[x] = qAlpha(in[x]) == 0 ? 0 : uchar(luma(unpremultiplied(in[x])) * 255.0f + 0.5f);
        }
    });
    return result;
}

}
