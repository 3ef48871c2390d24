#include "Export/ComicReducedPng.h"

#include <QColorSpace>
#include <QImageIOHandler>
#include <QPointF>
#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <optional>
#include <cstring>
#include <png.h>
#include <vector>

namespace ComicReducedPng {

namespace {

// What the IHDR chunk, which every PNG starts with, says.
struct PngHeader {
    quint32 width = 0;
    quint32 height = 0;
    int colorType = 0;
    bool interlaced = false;
};

constexpr int colorTypeGrey = 0;
constexpr int colorTypePalette = 3;
constexpr int colorTypeGreyAlpha = 4;

quint32 bigEndian32(const QByteArray& bytes, qsizetype at)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData()) + at;
    return quint32(data[0]) << 24 | quint32(data[1]) << 16 | quint32(data[2]) << 8 | quint32(data[3]);
}

std::optional<PngHeader> pngHeader(const QByteArray& bytes)
{
    if (bytes.size() < 29 || std::memcmp(bytes.constData(), "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) != 0)
        return std::nullopt;
    return PngHeader{bigEndian32(bytes, 16), bigEndian32(bytes, 20), uchar(bytes[25]), bytes[28] != 0};
}

// Where each source pixel along one axis goes when `sourceLength` pixels are averaged into
// `length` (at most as many): its share of one output pixel, and the rest of it to the next.
// Shares are in output pixels, so that every output pixel gathers exactly 1 in all; positions
// are worked in whole numbers so that no rounding moves a pixel across a boundary.
struct AxisShares {
    std::vector<int> first;
    std::vector<float> firstShare;
    std::vector<float> restShare;

    AxisShares(quint32 sourceLength, int length)
    {
        first.resize(sourceLength);
        firstShare.resize(sourceLength);
        restShare.resize(sourceLength);
        const qint64 unit = sourceLength; // one output pixel, in 1/sourceLength of an output pixel
        for (quint32 i = 0; i < sourceLength; ++i) {
            const qint64 start = qint64(i) * length;
            const qint64 end = start + length;
            const qint64 cell = start / unit;
            const qint64 boundary = (cell + 1) * unit;
            first[i] = int(cell);
            firstShare[i] = float(std::min(end, boundary) - start) / float(unit);
            restShare[i] = end > boundary ? float(end - boundary) / float(unit) : 0.0f;
        }
    }
};

// Gathers RGBA rows into the reduced image one source row at a time, premultiplied: the row
// being filled and the next one, which a source row straddling a boundary spills into.
class RowReducer {
public:
    RowReducer(const PngHeader& header, QImage& target)
        : m_columns(header.width, target.width()), m_rows(header.height, target.height()), m_target(target),
          m_reducedRow(size_t(target.width()) * 4), m_current(m_reducedRow.size()), m_next(m_reducedRow.size()),
          m_sourceRow(size_t(header.width) * 4)
    {
    }

    png_bytep sourceRow() { return m_sourceRow.data(); }

    void addSourceRow(quint32 y)
    {
        reduceAcross();
        const int row = m_rows.first[y];
        if (row != m_filling) {
            finishRow();
            m_filling = row;
        }
        accumulate(m_current, m_rows.firstShare[y]);
        accumulate(m_next, m_rows.restShare[y]);
    }

    void finish() { finishRow(); }

private:
    void reduceAcross()
    {
        std::fill(m_reducedRow.begin(), m_reducedRow.end(), 0.0f);
        const png_byte* pixel = m_sourceRow.data();
        for (size_t x = 0; x < m_columns.first.size(); ++x, pixel += 4) {
            const float opacity = pixel[3] * (1.0f / 255.0f);
            const float premultiplied[4] = {pixel[0] * opacity, pixel[1] * opacity, pixel[2] * opacity,
                                            float(pixel[3])};
            float* into = &m_reducedRow[size_t(m_columns.first[x]) * 4];
            const float share = m_columns.firstShare[x];
            const float rest = m_columns.restShare[x];
            for (int channel = 0; channel < 4; ++channel)
                into[channel] += premultiplied[channel] * share;
            if (rest > 0.0f) {
                for (int channel = 0; channel < 4; ++channel)
                    into[4 + channel] += premultiplied[channel] * rest;
            }
        }
    }

    void accumulate(std::vector<float>& row, float share)
    {
        if (share <= 0.0f)
            return;
        for (size_t i = 0; i < row.size(); ++i)
            row[i] += m_reducedRow[i] * share;
    }

    void finishRow()
    {
        if (m_filling < 0)
            return;
        auto* line = reinterpret_cast<QRgb*>(m_target.scanLine(m_filling));
        const bool keepsAlpha = m_target.hasAlphaChannel();
        for (int x = 0; x < m_target.width(); ++x) {
            const float* sum = &m_current[size_t(x) * 4];
            line[x] = keepsAlpha ? unpremultiplied(sum) : qRgb(level(sum[0]), level(sum[1]), level(sum[2]));
        }
        std::swap(m_current, m_next);
        std::fill(m_next.begin(), m_next.end(), 0.0f);
    }

    // Sums are never negative: adding a half and truncating rounds them.
    static int level(float value) { return std::min(int(value + 0.5f), 255); }

    static QRgb unpremultiplied(const float* sum)
    {
        const int alpha = level(sum[3]);
        if (alpha == 0)
            return 0;
        const float scale = 255.0f / sum[3];
        return qRgba(level(sum[0] * scale), level(sum[1] * scale), level(sum[2] * scale), alpha);
    }

    AxisShares m_columns;
    AxisShares m_rows;
    QImage& m_target;
    std::vector<float> m_reducedRow;
    std::vector<float> m_current;
    std::vector<float> m_next;
    std::vector<png_byte> m_sourceRow;
    int m_filling = -1;
};

struct ByteSource {
    const QByteArray* bytes;
    qsizetype at;
};

void readFromBytes(png_structp png, png_bytep into, size_t length)
{
    auto* source = static_cast<ByteSource*>(png_get_io_ptr(png));
    if (length > size_t(source->bytes->size() - source->at))
        png_error(png, "cut short");
    std::memcpy(into, source->bytes->constData() + source->at, length);
    source->at += qsizetype(length);
}

[[noreturn]] void failSilently(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignoreWarning(png_structp, png_const_charp) { }

// What the file says of its colours, copied out of libpng's structures.
struct ColorFacts {
    bool hasAlpha = false;
    QByteArray iccProfile;
    bool srgb = false;
    double gamma = 0;
    bool hasChromaticities = false;
    double chromaticities[8] = {};
};

QColorSpace colorSpaceOf(const ColorFacts& facts)
{
    if (!facts.iccProfile.isEmpty()) {
        const QColorSpace space = QColorSpace::fromIccProfile(facts.iccProfile);
        if (space.isValid())
            return space;
    }
    if (facts.srgb)
        return QColorSpace::SRgb;
    if (!(facts.gamma > 0))
        return {};
    const float gamma = float(1.0 / facts.gamma);
    if (!facts.hasChromaticities)
        return QColorSpace(QColorSpace::Primaries::SRgb, QColorSpace::TransferFunction::Gamma, gamma);
    const double* c = facts.chromaticities;
    const QColorSpace space(QPointF(c[0], c[1]), QPointF(c[2], c[3]), QPointF(c[4], c[5]), QPointF(c[6], c[7]),
                            QColorSpace::TransferFunction::Gamma, gamma);
    return space.isValid() ? space
                           : QColorSpace(QColorSpace::Primaries::SRgb, QColorSpace::TransferFunction::Gamma, gamma);
}

// libpng reports errors by jumping back to the setjmp: the two functions that call into it
// create no object with a destructor after it, and return false when it jumped.

// Reads the chunks before the pixels and asks for every row as 8-bit RGBA.
bool readColorFacts(png_structp png, png_infop info, ColorFacts& facts)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    const int colorType = png_get_color_type(png, info);
    facts.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileLength = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &profileLength) != 0)
        facts.iccProfile = QByteArray(reinterpret_cast<const char*>(profile), qsizetype(profileLength));
    facts.srgb = png_get_valid(png, info, PNG_INFO_sRGB) != 0;
    png_get_gAMA(png, info, &facts.gamma);
    double* c = facts.chromaticities;
    facts.hasChromaticities = png_get_cHRM(png, info, &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]) != 0;

    png_set_expand(png); // palette to RGB, transparent entries and levels to alpha, low depths to 8
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == size_t(png_get_image_width(png, info)) * 4;
}

bool readRows(png_structp png, RowReducer& reducer, quint32 height)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (quint32 y = 0; y < height; ++y) {
        png_read_row(png, reducer.sourceRow(), nullptr);
        reducer.addSourceRow(y);
    }
    return true;
}

class PngReading {
public:
    explicit PngReading(const QByteArray& bytes) : m_source{&bytes, 0}
    {
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failSilently, ignoreWarning);
        if (m_png)
            m_info = png_create_info_struct(m_png);
        if (m_info)
            png_set_read_fn(m_png, &m_source, readFromBytes);
    }
    ~PngReading() { png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr); }
    PngReading(const PngReading&) = delete;
    PngReading& operator=(const PngReading&) = delete;

    bool isOpen() const { return m_info != nullptr; }
    png_structp png() const { return m_png; }
    png_infop info() const { return m_info; }

private:
    ByteSource m_source;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

}

bool isStreamablePaletteOrGrey(const QByteArray& png)
{
    const std::optional<PngHeader> header = pngHeader(png);
    return header && !header->interlaced
        && (header->colorType == colorTypeGrey || header->colorType == colorTypePalette
            || header->colorType == colorTypeGreyAlpha);
}

QImage decodeReduced(const QByteArray& png, QSize size)
{
    const std::optional<PngHeader> header = pngHeader(png);
    if (!header || header->interlaced || size.isEmpty() || quint32(size.width()) > header->width
        || quint32(size.height()) > header->height)
        return {};
    PngReading reading(png);
    ColorFacts facts;
    if (!reading.isOpen() || !readColorFacts(reading.png(), reading.info(), facts))
        return {};
    if (png_get_image_width(reading.png(), reading.info()) != header->width
        || png_get_image_height(reading.png(), reading.info()) != header->height)
        return {};
    QImage reduced;
    // The same guard Qt's readers put on what they allocate.
    if (!QImageIOHandler::allocateImage(size, facts.hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32, &reduced))
        return {};
    RowReducer reducer(*header, reduced);
    if (!readRows(reading.png(), reducer, header->height))
        return {};
    reducer.finish();
    reduced.setColorSpace(colorSpaceOf(facts));
    return reduced;
}

}
