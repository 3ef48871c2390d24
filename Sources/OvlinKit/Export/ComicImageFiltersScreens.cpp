// Halftone screens, mosaics and edges: filters that look at a pixel's neighbourhood or place
// it on a screen or cell grid. Screens and cells are laid on the image's own pixel grid,
// anchored at (150, 150) in pixel coordinates, so the pattern does not depend on anything but
// the image; nothing here draws on a random source.

#include "Export/ComicImageFilters.h"
#include "Export/ComicImageFilterSupport.h"

#include <array>
#include <climits>
#include <cstdint>

using namespace ComicImageFilterSupport;

namespace ComicImageFilters {

namespace {

// Where screens and cell grids are anchored, in pixel coordinates (pixel (x, y) covers
// x … x + 1, y … y + 1).
constexpr double GridAnchorX = 150;
constexpr double GridAnchorY = 150;

// floor() without the library call (the screens take it several times a pixel); exact for the
// coordinates an image has.
inline double floorOf(double value)
{
    const double truncated = double(std::int64_t(value));
    return truncated > value ? truncated - 1 : truncated;
}

// Below this much ink a dot is left out and above 1 minus it the cell is filled, so that flat
// paper and flat ink stay flat.
constexpr float InkEpsilon = 1.0f / 512.0f;

// Radius (in cell widths) of the round dot that covers `amount` of a square cell, once the dot
// overlaps the cell's sides, only the part inside the cell counts, so a full cell is
// reached at the half diagonal. Tabulated by inverting the covered area.
class DotRadii {
public:
    DotRadii()
        : m_radii(Steps + 1)
    {
        // Bisection of the covered area, which grows with the radius.
        for (int step = 0; step <= Steps; ++step) {
            const double amount = double(step) / Steps;
            double low = 0;
            double high = std::sqrt(0.5);
            for (int iteration = 0; iteration < 50; ++iteration) {
                const double middle = (low + high) / 2;
                (coveredArea(middle) < amount ? low : high) = middle;
            }
            m_radii[std::size_t(step)] = float((low + high) / 2);
        }
    }
    float operator()(float amount) const
    {
        const float position = clamp01(amount) * float(Steps);
        const int index = std::min(int(position), Steps - 1);
        const float fraction = position - float(index);
        return m_radii[std::size_t(index)] + (m_radii[std::size_t(index) + 1] - m_radii[std::size_t(index)]) * fraction;
    }

private:
    static constexpr int Steps = 1024;

    // Area of a disc of radius r centred in the unit square, clipped to the square.
    static double coveredArea(double r)
    {
        const double disc = M_PI * r * r;
        if (r <= 0.5)
            return disc;
        // Take off the four circular segments beyond the sides.
        const double segment = r * r * std::acos(0.5 / r) - 0.5 * std::sqrt(r * r - 0.25);
        return disc - 4 * segment;
    }

    std::vector<float> m_radii;
};

const DotRadii& dotRadii()
{
    static const DotRadii radii;
    return radii;
}

// One screen of round dots: cells of `cellSize` pixels turned by `angleDegrees`, dots whose
// area grows with the ink, edges whose softness falls as `sharpness` rises towards 1.
//
// A row at a time, in plain loops the compiler runs several pixels at once: `cellOffsets` gives
// each pixel's offset from the centre of its cell, in cells; `inks` then looks only at the
// offsets and the dot radii that `radiusFor` takes from the ink amounts.
class DotScreen {
public:
    DotScreen(double cellSize, double angleDegrees, double sharpness)
        : m_radii(dotRadii())
        , m_cos(std::cos(angleDegrees * M_PI / 180) / cellSize)
        , m_sin(std::sin(angleDegrees * M_PI / 180) / cellSize)
        // Width of the soft edge in cells; never less than a tenth of a pixel.
        , m_halfEdge(float(std::max((1.0 - sharpness) * 0.5, 0.1 / cellSize) / 2))
        , m_inverseEdge(0.5f / m_halfEdge)
    {
    }

    // The offsets (du, dv) of the pixels of row y, columns 0 … width − 1, from the centres of
    // their cells. The row's first position is taken in double precision, so that a cell far
    // from the anchor lies exactly where it lies near it; along the row the positions step in
    // 32-bit fixed point, whose wrap-around is the cell's fraction: one integer add a pixel,
    // which the compiler runs several pixels at once, and an error far below a pixel's
    // thousandth across the widest row.
    void cellOffsets(int y, int width, float* du, float* dv) const
    {
        const double py = double(y) + 0.5 - GridAnchorY;
        const double px = 0.5 - GridAnchorX;
        std::uint32_t u = cellFraction(px * m_cos + py * m_sin);
        std::uint32_t v = cellFraction(py * m_cos - px * m_sin);
        const std::uint32_t uStep = cellFraction(m_cos);
        const std::uint32_t vStep = cellFraction(-m_sin);
        constexpr std::uint32_t half = 1u << 31;
        constexpr float scale = 1.0f / 4294967296.0f;
        for (int x = 0; x < width; ++x) {
            du[x] = float(std::int32_t(u - half)) * scale;
            dv[x] = float(std::int32_t(v - half)) * scale;
            u += uStep;
            v += vStep;
        }
    }

    // The dot radius, in cells, for the ink amount `amount`, with flat paper and flat ink
    // folded in: a radius below every offset leaves paper, one beyond every offset fills the
    // cell (the soft rim is never wider than a cell).
    float radiusFor(float amount) const
    {
        if (amount <= InkEpsilon)
            return -FlatRadius;
        if (amount >= 1 - InkEpsilon)
            return FlatRadius;
        return m_radii(amount);
    }

    // The inks (0 … 1) of `count` pixels at offsets (du, dv) under dots of radius `radius`:
    // full inside the dot, none outside, a linear soft rim across the edge.
    void inks(const float* du, const float* dv, const float* radius, float* ink, int count) const
    {
        for (int x = 0; x < count; ++x) {
            const float distance = std::sqrt(du[x] * du[x] + dv[x] * dv[x]);
            ink[x] = std::min(std::max((radius[x] - distance) * m_inverseEdge + 0.5f, 0.0f), 1.0f);
        }
    }

private:
    static constexpr float FlatRadius = 4.0f;

    // The fraction of `cells` beyond its cell's start (cells − floor(cells)) in units of 2⁻³²;
    // a fraction that rounds up to a whole cell wraps to 0.
    static std::uint32_t cellFraction(double cells)
    {
        return std::uint32_t(std::uint64_t(std::llround((cells - floorOf(cells)) * 4294967296.0)));
    }

    const DotRadii& m_radii;
    double m_cos;
    double m_sin;
    float m_halfEdge;
    float m_inverseEdge;
};

// The cell offsets, dot radii and inks of one row for several screens, reused from row to row:
// set every pixel's ink amounts with `setAmounts`, then `takeInks` fills in the inks.
template <std::size_t Screens>
class ScreenRow {
public:
    ScreenRow(const std::array<const DotScreen*, Screens>& screens, int width)
        : m_screens(screens), m_values(4 * Screens * std::size_t(width)), m_width(std::size_t(width))
    {
    }
    void moveTo(int y)
    {
        for (std::size_t screen = 0; screen < Screens; ++screen)
            m_screens[screen]->cellOffsets(y, int(m_width), values(screen, DuColumn), values(screen, DvColumn));
    }
    void setAmounts(int x, const std::array<float, Screens>& amounts)
    {
        for (std::size_t screen = 0; screen < Screens; ++screen)
            values(screen, RadiusColumn)[x] = m_screens[screen]->radiusFor(amounts[screen]);
    }
    void takeInks()
    {
        for (std::size_t screen = 0; screen < Screens; ++screen)
            m_screens[screen]->inks(values(screen, DuColumn), values(screen, DvColumn), values(screen, RadiusColumn),
                                    values(screen, InkColumn), int(m_width));
    }
    float ink(std::size_t screen, int x) const
    {
        return m_values[(screen * 4 + InkColumn) * m_width + std::size_t(x)];
    }

private:
    enum Column : std::size_t { DuColumn, DvColumn, RadiusColumn, InkColumn };
    float* values(std::size_t screen, Column column) { return m_values.data() + (screen * 4 + column) * m_width; }

    std::array<const DotScreen*, Screens> m_screens;
    // Per screen, a row each of du, dv, radius and ink; radii start at 0 so that pixels whose
    // amounts are never set compute harmless inks.
    std::vector<float> m_values;
    std::size_t m_width;
};

// Like mapPixels, through screens: `amounts(colour)` gives the ink amount of each screen,
// `combine(colour, x, row)` the colour from the inks the screens put there (`row.ink(screen, x)`).
template <std::size_t Screens, typename Amounts, typename Combine>
QImage mapScreenedPixels(const QImage& image, QThreadPool* pool, const std::array<const DotScreen*, Screens>& screens,
                         const Amounts& amounts, const Combine& combine)
{
    return mapRows(
        image, pool, [&](int width) { return ScreenRow<Screens>(screens, width); },
        [&](ScreenRow<Screens>& screened, ColourRow& row, int y) {
            const int width = row.width();
            screened.moveTo(y);
            for (int x = 0; x < width; ++x)
                screened.setAmounts(x, amounts(row.at(x)));
            screened.takeInks();
            for (int x = 0; x < width; ++x)
                row.set(x, combine(row.at(x), x, screened));
        });
}

// Screen cell sizes below a pixel would screen nothing; the processor passes 3 and more.
double cellSizeOf(double width)
{
    return std::max(finiteOr(width, 1.0), 1.0);
}

double sharpnessOf(double sharpness)
{
    return std::clamp(finiteOr(sharpness, 0.0), 0.0, 1.0);
}

// Edge work: the fine blur's share of the coarse one, and how far (in 8-bit luma) the fine blur
// must fall below the coarse one for a stroke.
constexpr double EdgeWorkFineRatio = 0.5;
constexpr int EdgeWorkThreshold = 4;

// The comic look: posterised levels, the dot screen that shades them (cell width, sharpness,
// and how dark a full dot makes the colour), and the luma gradient that draws an ink line.
constexpr double ComicPosterLevels = 4;
constexpr double ComicDotWidth = 6;
constexpr double ComicDotSharpness = 0.9;
constexpr float ComicDotStrength = 0.35f;
constexpr float ComicLineThreshold = 0.12f;

// Ink screen angles, in degrees, far enough apart that the four screens make no coarse moiré.
constexpr double CyanAngle = 15;
constexpr double MagentaAngle = 75;
constexpr double YellowAngle = 0;
constexpr double BlackAngle = 45;

// The index of the grid cell of `size` pixels that pixel `position` falls in, counted from the
// cell that begins at `anchor`.
int cellIndex(int position, double anchor, double size)
{
    return int(floorOf((double(position) + 0.5 - anchor) / size));
}

// A well-mixed 32-bit hash of a cell and a salt: the deterministic jitter of crystal seeds.
std::uint32_t cellHash(int column, int row, std::uint32_t salt)
{
    std::uint32_t hash = std::uint32_t(column) * 0x8da6b343u ^ std::uint32_t(row) * 0xd8163841u ^ salt * 0xcb1ab31fu;
    hash ^= hash >> 16;
    hash *= 0x7feb352du;
    hash ^= hash >> 15;
    hash *= 0x846ca68bu;
    hash ^= hash >> 16;
    return hash;
}

double unitFraction(std::uint32_t hash)
{
    return double(hash >> 8) / double(1u << 24);
}

// The scale of sobelSquared's magnitudes: a step of one full channel value between neighbours
// gives a gradient of 4 × 255 (Sobel's weights 1, 2, 1).
constexpr float SobelFullStep = 4.0f * 255.0f;

// Squared Sobel gradients gx² + gy² of 8-bit channels (`Channels` interleaved bytes a pixel),
// repeating the edge pixels. `fillRow(y, bytes)` writes row y's samples; each range of rows
// keeps just the three rows it looks at, each padded with a copy of its edge pixels so that one
// plain loop covers the whole row. Calls `visitRow(y, squared)` for every row, `squared` holding
// width × Channels integers.
template <int Channels, typename FillRow, typename VisitRow>
void sobelSquared(int width, int height, QThreadPool* pool, const FillRow& fillRow, const VisitRow& visitRow)
{
    const std::size_t rowBytes = std::size_t(width) * Channels;
    const std::size_t paddedBytes = rowBytes + 2 * Channels;
    parallelFor(height, pool, [&](int begin, int end) {
        // Rows y − 1, y and y + 1, clamped onto the image, in a ring of three padded buffers.
        std::vector<std::uint8_t> ring(3 * paddedBytes);
        std::vector<std::int32_t> squared(rowBytes);
        const auto slot = [&](int y) { return ring.data() + std::size_t((y % 3 + 3) % 3) * paddedBytes; };
        const auto load = [&](int y, int from) {
            std::uint8_t* padded = slot(y);
            fillRow(from, padded + Channels);
            std::copy_n(padded + Channels, Channels, padded);
            std::copy_n(padded + rowBytes, Channels, padded + rowBytes + Channels);
        };
        load(begin - 1, std::max(begin - 1, 0));
        load(begin, begin);
        for (int y = begin; y < end; ++y) {
            load(y + 1, std::min(y + 1, height - 1));
            // Shifted so that index i is the sample of pixel i / Channels; i ± Channels its neighbours.
            const std::uint8_t* above = slot(y - 1) + Channels;
            const std::uint8_t* line = slot(y) + Channels;
            const std::uint8_t* below = slot(y + 1) + Channels;
            for (std::size_t i = 0; i < rowBytes; ++i) {
                const std::int32_t gx = (above[i + Channels] + 2 * line[i + Channels] + below[i + Channels])
                    - (above[i - Channels] + 2 * line[i - Channels] + below[i - Channels]);
                const std::int32_t gy = (below[i - Channels] + 2 * below[i] + below[i + Channels])
                    - (above[i - Channels] + 2 * above[i] + above[i + Channels]);
                squared[i] = gx * gx + gy * gy;
            }
            visitRow(y, squared.data());
        }
    });
}

// The smallest squared gradient whose magnitude, as a fraction of a full step, lies above
// `threshold`: comparing squares spares a square root a pixel and decides exactly as the
// magnitude would.
std::int32_t smallestSquaredGradientAbove(float threshold)
{
    std::int32_t low = 0;
    std::int32_t high = 2 * 1020 * 1020 + 1; // above any gradient of 8-bit samples
    while (low < high) {
        const std::int32_t middle = low + (high - low) / 2;
        if (std::sqrt(float(middle)) / SobelFullStep > threshold)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// Fills a row buffer with the rows of an 8-bit image (greyscale here).
auto rowsOf(const QImage& image)
{
    return [bits = image.constBits(), stride = image.bytesPerLine(), bytes = image.width() * (image.depth() / 8)](
               int y, std::uint8_t* row) { std::copy_n(bits + y * stride, bytes, row); };
}

}

QImage cmykHalftone(const QImage& image, double width, double sharpness, QThreadPool* pool)
{
    const double cell = cellSizeOf(width);
    const double hardness = sharpnessOf(sharpness);
    const DotScreen cyan(cell, CyanAngle, hardness);
    const DotScreen magenta(cell, MagentaAngle, hardness);
    const DotScreen yellow(cell, YellowAngle, hardness);
    const DotScreen black(cell, BlackAngle, hardness);
    enum Ink : std::size_t { Cyan, Magenta, Yellow, Black };
    const std::array<const DotScreen*, 4> screens{&cyan, &magenta, &yellow, &black};
    // Full grey-component replacement: black takes the grey all three inks share; half
    // under-colour removal: the colour inks give up half of it.
    const auto amounts = [](Rgb colour) {
        const float c = 1 - colour.r;
        const float m = 1 - colour.g;
        const float ye = 1 - colour.b;
        const float k = std::min({c, m, ye});
        return std::array<float, 4>{c - 0.5f * k, m - 0.5f * k, ye - 0.5f * k, k};
    };
    return mapScreenedPixels(image, pool, screens, amounts, [](Rgb, int x, const ScreenRow<4>& row) {
        const float paper = 1 - row.ink(Black, x);
        return Rgb{(1 - row.ink(Cyan, x)) * paper, (1 - row.ink(Magenta, x)) * paper,
                   (1 - row.ink(Yellow, x)) * paper};
    });
}

QImage dotScreen(const QImage& image, double width, double sharpness, QThreadPool* pool)
{
    const DotScreen screen(cellSizeOf(width), 0, sharpnessOf(sharpness));
    const auto darkness = [](Rgb colour) { return std::array<float, 1>{1 - luma(colour)}; };
    return mapScreenedPixels<1>(image, pool, {&screen}, darkness, [](Rgb, int x, const ScreenRow<1>& row) {
        const float grey = 1 - row.ink(0, x);
        return Rgb{grey, grey, grey};
    });
}

QImage pixellate(const QImage& image, double scale, QThreadPool* pool)
{
    const QImage source = premultipliedARGB(image);
    if (source.isNull())
        return source;
    const double size = cellSizeOf(scale);
    const int width = source.width();
    const int height = source.height();
    // Cell of every column and the rows where each row of cells begins.
    std::vector<int> columnCell(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        columnCell[std::size_t(x)] = cellIndex(x, GridAnchorX, size) - cellIndex(0, GridAnchorX, size);
    const int cellColumns = columnCell.back() + 1;
    std::vector<int> rowStarts{0};
    for (int y = 1; y < height; ++y)
        if (cellIndex(y, GridAnchorY, size) != cellIndex(y - 1, GridAnchorY, size))
            rowStarts.push_back(y);
    rowStarts.push_back(height);

    QImage result = uninitialisedImage(source.size(), QImage::Format_ARGB32_Premultiplied);
    const uchar* sourceBits = source.constBits();
    const qsizetype sourceStride = source.bytesPerLine();
    uchar* resultBits = result.bits();
    const qsizetype resultStride = result.bytesPerLine();
    parallelFor(int(rowStarts.size()) - 1, pool, [&](int begin, int end) {
        // Premultiplied sums per cell: the average colour weights each pixel by its alpha.
        std::vector<std::array<std::uint64_t, 4>> sums(static_cast<std::size_t>(cellColumns));
        std::vector<Rgb> colours(static_cast<std::size_t>(cellColumns));
        for (int cellRow = begin; cellRow < end; ++cellRow) {
            std::fill(sums.begin(), sums.end(), std::array<std::uint64_t, 4>{});
            const int top = rowStarts[std::size_t(cellRow)];
            const int bottom = rowStarts[std::size_t(cellRow) + 1];
            for (int y = top; y < bottom; ++y) {
                const auto* in = reinterpret_cast<const QRgb*>(sourceBits + y * sourceStride);
                for (int x = 0; x < width; ++x) {
                    auto& sum = sums[std::size_t(columnCell[std::size_t(x)])];
                    sum[0] += std::uint64_t(qRed(in[x]));
                    sum[1] += std::uint64_t(qGreen(in[x]));
                    sum[2] += std::uint64_t(qBlue(in[x]));
                    sum[3] += std::uint64_t(qAlpha(in[x]));
                }
            }
            for (std::size_t cell = 0; cell < sums.size(); ++cell) {
                const auto& sum = sums[cell];
                const double alpha = double(std::max<std::uint64_t>(sum[3], 1));
                colours[cell] = {float(double(sum[0]) / alpha), float(double(sum[1]) / alpha), float(double(sum[2]) / alpha)};
            }
            for (int y = top; y < bottom; ++y) {
                const auto* in = reinterpret_cast<const QRgb*>(sourceBits + y * sourceStride);
                auto* out = reinterpret_cast<QRgb*>(resultBits + y * resultStride);
                for (int x = 0; x < width; ++x)
                    out[x] = premultiplied(colours[std::size_t(columnCell[std::size_t(x)])], qAlpha(in[x]));
            }
        }
    });
    return result;
}

QImage crystallize(const QImage& image, double radius, QThreadPool* pool)
{
    const QImage source = premultipliedARGB(image);
    if (source.isNull())
        return source;
    // One seed a grid cell, jittered within the middle 60 % of its cell: then the nearest seed
    // of any pixel lies in its own cell or one of the eight around it, and each pixel looks at
    // nine seeds whatever the radius.
    const double size = cellSizeOf(radius);
    constexpr double jitterMargin = 0.2;
    constexpr double jitterRange = 1 - 2 * jitterMargin;
    const int width = source.width();
    const int height = source.height();
    const int firstColumn = cellIndex(0, GridAnchorX, size) - 1;
    const int columns = cellIndex(width - 1, GridAnchorX, size) + 2 - firstColumn;
    const uchar* sourceBits = source.constBits();
    const qsizetype sourceStride = source.bytesPerLine();
    QImage result = uninitialisedImage(source.size(), QImage::Format_ARGB32_Premultiplied);
    uchar* resultBits = result.bits();
    const qsizetype resultStride = result.bytesPerLine();

    struct Seed {
        double x;
        double y;
        QRgb colour; // the premultiplied pixel under the seed, the seed clamped onto the image
    };
    const auto seedOf = [&](int column, int row) {
        const double x = GridAnchorX + size * (column + jitterMargin + jitterRange * unitFraction(cellHash(column, row, 1)));
        const double y = GridAnchorY + size * (row + jitterMargin + jitterRange * unitFraction(cellHash(column, row, 2)));
        const int pixelX = int(std::clamp(floorOf(x), 0.0, double(width - 1)));
        const int pixelY = int(std::clamp(floorOf(y), 0.0, double(height - 1)));
        return Seed{x, y, reinterpret_cast<const QRgb*>(sourceBits + pixelY * sourceStride)[pixelX]};
    };
    // Cell column of every pixel column, counted from firstColumn.
    std::vector<int> columnOf(static_cast<std::size_t>(width));
    for (int x = 0; x < width; ++x)
        columnOf[std::size_t(x)] = cellIndex(x, GridAnchorX, size) - firstColumn;
    parallelFor(height, pool, [&](int begin, int end) {
        // Seeds of the three cell rows around the current one, for every cell column, in a ring
        // of three bands: moving down one cell row computes one new band.
        std::vector<Seed> seeds(std::size_t(3 * columns));
        const auto band = [&](int row) {
            return seeds.data() + std::size_t((row % 3 + 3) % 3) * std::size_t(columns);
        };
        const auto fill = [&](int row) {
            Seed* seedRow = band(row);
            for (int column = 0; column < columns; ++column)
                seedRow[column] = seedOf(firstColumn + column, row);
        };
        int seedsRow = INT_MIN;
        for (int y = begin; y < end; ++y) {
            const int row = cellIndex(y, GridAnchorY, size);
            if (row != seedsRow) {
                for (int next = (row == seedsRow + 1 ? row + 1 : row - 1); next <= row + 1; ++next)
                    fill(next);
                seedsRow = row;
            }
            const Seed* bands[3] = {band(row - 1), band(row), band(row + 1)};
            const auto* in = reinterpret_cast<const QRgb*>(sourceBits + y * sourceStride);
            auto* out = reinterpret_cast<QRgb*>(resultBits + y * resultStride);
            const double py = y + 0.5;
            for (int x = 0; x < width; ++x) {
                const int alpha = qAlpha(in[x]);
                if (alpha == 0) {
                    out[x] = 0;
                    continue;
                }
                const double px = x + 0.5;
                const int column = columnOf[std::size_t(x)];
                const Seed* nearest = nullptr;
                double nearestDistance = INFINITY;
                for (const Seed* seedRow : bands)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const Seed& seed = seedRow[column + dx];
                        const double distance = (seed.x - px) * (seed.x - px) + (seed.y - py) * (seed.y - py);
                        if (distance < nearestDistance) {
                            nearestDistance = distance;
                            nearest = &seed;
                        }
                    }
                // A transparent seed has no colour to give: the pixel keeps its own. A seed of the
                // pixel's own alpha gives its bytes as they are (what re-premultiplying them gives).
                const QRgb colour = nearest->colour;
                const int seedAlpha = qAlpha(colour);
                out[x] = seedAlpha == 0 ? in[x]
                    : seedAlpha == alpha ? colour
                                         : premultiplied(unpremultiplied(colour), alpha);
            }
        }
    });
    return result;
}

QImage edges(const QImage& image, double intensity, QThreadPool* pool)
{
    const QImage source = premultipliedARGB(image);
    if (source.isNull())
        return source;
    const float gain = float(std::max(finiteOr(intensity, 0.0), 0.0));
    QImage result = uninitialisedImage(source.size(), QImage::Format_ARGB32_Premultiplied);
    const uchar* sourceBits = source.constBits();
    const qsizetype sourceStride = source.bytesPerLine();
    uchar* resultBits = result.bits();
    const qsizetype resultStride = result.bytesPerLine();
    const int width = source.width();
    // Gradients of the un-premultiplied colour as red, green and blue bytes (transparent pixels
    // read as black).
    const auto straightRow = [&](int y, std::uint8_t* row) {
        const auto* in = reinterpret_cast<const QRgb*>(sourceBits + y * sourceStride);
        for (int x = 0; x < width; ++x) {
            const QRgb colour = qUnpremultiply(in[x]);
            row[3 * x] = std::uint8_t(qRed(colour));
            row[3 * x + 1] = std::uint8_t(qGreen(colour));
            row[3 * x + 2] = std::uint8_t(qBlue(colour));
        }
    };
    sobelSquared<3>(width, source.height(), pool, straightRow, [&](int y, const std::int32_t* squared) {
        const auto* in = reinterpret_cast<const QRgb*>(sourceBits + y * sourceStride);
        auto* out = reinterpret_cast<QRgb*>(resultBits + y * resultStride);
        for (int x = 0; x < width; ++x) {
            const int alpha = qAlpha(in[x]);
            const auto magnitude = [&](int channel) {
                return std::sqrt(float(squared[3 * x + channel])) / SobelFullStep * gain;
            };
            out[x] = alpha == 0 ? 0 : premultiplied({magnitude(0), magnitude(1), magnitude(2)}, alpha);
        }
    });
    return result;
}

QImage edgeWork(const QImage& image, double radius, QThreadPool* pool)
{
    const QImage source = premultipliedARGB(image);
    if (source.isNull())
        return source;
    // Difference of a fine and a coarse blur of the luma: negative on the dark side of every
    // edge, about as wide as the coarse blur; cut hard into black strokes on white. The fine
    // blur is at least a pixel wide so that grain does not turn into specks.
    const double coarse = std::max(finiteOr(radius, 1.0), 0.5);
    const double fine = std::max(coarse * EdgeWorkFineRatio, 1.0);
    const QImage grey = lumaImage(source, pool);
    const QImage fineBlur = gaussianBlurred(grey, fine, pool);
    const QImage coarseBlur = gaussianBlurred(grey, std::max(coarse, fine * 1.6), pool);
    const uchar* fineBits = fineBlur.constBits();
    const uchar* coarseBits = coarseBlur.constBits();
    const qsizetype greyStride = grey.bytesPerLine();
    const uchar* sourceBits = source.constBits();
    const qsizetype sourceStride = source.bytesPerLine();
    QImage result = uninitialisedImage(source.size(), QImage::Format_ARGB32_Premultiplied);
    uchar* resultBits = result.bits();
    const qsizetype resultStride = result.bytesPerLine();
    const int width = source.width();
    parallelFor(source.height(), pool, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(sourceBits + y * sourceStride);
            const uchar* fineRow = fineBits + y * greyStride;
            const uchar* coarseRow = coarseBits + y * greyStride;
            auto* out = reinterpret_cast<QRgb*>(resultBits + y * resultStride);
            for (int x = 0; x < width; ++x) {
                // White paper or black ink at the pixel's own alpha (premultiplied white is the alpha).
                const QRgb alpha = qAlpha(in[x]);
                const bool ink = int(fineRow[x]) - int(coarseRow[x]) < -EdgeWorkThreshold;
                out[x] = ink ? alpha << 24 : alpha * 0x01010101u;
            }
        }
    });
    return result;
}

QImage comicEffect(const QImage& image, QThreadPool* pool)
{
    const QImage source = premultipliedARGB(image);
    if (source.isNull())
        return source;
    // Posterised colours, shaded by a fine black dot screen of the luma, under ink lines where
    // the softened luma changes steeply: the posterize and dot screen filters' own steps, taken
    // a pixel at a time so that no intermediate image is kept.
    const Posterizer flatColour(ComicPosterLevels);
    const DotScreen dots(ComicDotWidth, 0, ComicDotSharpness);
    const QImage softLuma = gaussianBlurred(lumaImage(source, pool), 1.0, pool);
    const std::int32_t inkLineFrom = smallestSquaredGradientAbove(ComicLineThreshold);
    const int width = source.width();
    const uchar* sourceBits = source.constBits();
    const qsizetype sourceStride = source.bytesPerLine();
    QImage result = uninitialisedImage(source.size(), QImage::Format_ARGB32_Premultiplied);
    uchar* resultBits = result.bits();
    const qsizetype resultStride = result.bytesPerLine();
    sobelSquared<1>(width, source.height(), pool, rowsOf(softLuma), [&](int y, const std::int32_t* squared) {
        ScreenRow<1> row({&dots}, width);
        row.moveTo(y);
        const auto* in = reinterpret_cast<const QRgb*>(sourceBits + y * sourceStride);
        auto* out = reinterpret_cast<QRgb*>(resultBits + y * resultStride);
        for (int x = 0; x < width; ++x)
            if (qAlpha(in[x]) != 0 && squared[x] < inkLineFrom)
                row.setAmounts(x, {1 - luma(unpremultiplied(in[x]))});
        row.takeInks();
        for (int x = 0; x < width; ++x) {
            const int alpha = qAlpha(in[x]);
            if (alpha == 0) {
                out[x] = 0;
            } else if (squared[x] >= inkLineFrom) {
                out[x] = qRgba(0, 0, 0, alpha);
            } else {
                const Rgb colour = unpremultiplied(in[x]);
                const float shade = 1 - ComicDotStrength * row.ink(0, x);
                const Rgb flat = flatColour(colour);
                out[x] = premultiplied({flat.r * shade, flat.g * shade, flat.b * shade}, alpha);
            }
        }
    });
    return result;
}

}
