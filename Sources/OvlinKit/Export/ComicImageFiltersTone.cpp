// Tone looks, colour, glow and vignette: filters that change each pixel from its own colour,
// its position or a blurred copy of the image.

#include "Export/ComicImageFilters.h"
#include "Export/ComicImageFilterSupport.h"

using namespace ComicImageFilterSupport;

namespace ComicImageFilters {

namespace {

// Steepness of the black-and-white looks' S-curves (see sCurve): noir is harsh, tonal keeps the
// middle tones readable.
constexpr float NoirSteepness = 10.0f;
constexpr float TonalSteepness = 3.5f;

QImage blackAndWhite(const QImage& image, float steepness, QThreadPool* pool)
{
    const ToneCurve curve = sCurve(steepness);
    return mapColours(image, pool, [&](Rgb colour) {
        const float grey = curve(luma(colour));
        return Rgb{grey, grey, grey};
    });
}

// Adds `shadowTint` weighted by how dark the colour is and `highlightTint` by how light it is.
Rgb splitToned(Rgb colour, Rgb shadowTint, Rgb highlightTint)
{
    const float lightness = luma(colour);
    const float shadow = (1.0f - lightness) * (1.0f - lightness);
    const float highlight = lightness * lightness;
    return {colour.r + shadowTint.r * shadow + highlightTint.r * highlight,
            colour.g + shadowTint.g * shadow + highlightTint.g * highlight,
            colour.b + shadowTint.b * shadow + highlightTint.b * highlight};
}

Rgb perChannel(Rgb colour, const ToneCurve& curve)
{
    return {curve(colour.r), curve(colour.g), curve(colour.b)};
}

// Runs `blend(colour, blurredColour)` on every pixel with a blurred copy of the image.
template <typename Blend>
QImage blendWithBlur(const QImage& image, double radius, QThreadPool* pool, const Blend& blend)
{
    const QImage source = premultipliedARGB(image);
    if (source.isNull())
        return source;
    const SoftImage blurred(source, std::max(finiteOr(radius, 0.0), 0.0), pool);
    // Per band: the blurred row's three colour planes, and the blur's own scratch row.
    struct BlurredRow {
        std::vector<float> planes;
        std::vector<float> scratch;
    };
    return mapRows(
        source, pool, [](int width) { return BlurredRow{std::vector<float>(3 * std::size_t(width)), {}}; },
        [&](BlurredRow& state, ColourRow& row, int y) {
            const int width = row.width();
            float* red = state.planes.data();
            float* green = red + width;
            float* blue = green + width;
            blurred.readRow(y, red, green, blue, state.scratch);
            for (int x = 0; x < width; ++x)
                row.set(x, blend(row.at(x), Rgb{red[x], green[x], blue[x]}));
        });
}

}

QImage noir(const QImage& image, QThreadPool* pool)
{
    return blackAndWhite(image, NoirSteepness, pool);
}

QImage tonal(const QImage& image, QThreadPool* pool)
{
    return blackAndWhite(image, TonalSteepness, pool);
}

QImage process(const QImage& image, QThreadPool* pool)
{
    const ToneCurve contrast = sCurve(2.0f);
    return mapColours(image, pool, [&](Rgb colour) {
        const Rgb muted = saturated(perChannel(colour, contrast), 0.85f);
        return splitToned(muted, {-0.03f, 0.01f, 0.08f}, {0.07f, 0.02f, -0.06f});
    });
}

QImage chrome(const QImage& image, QThreadPool* pool)
{
    const ToneCurve contrast = sCurve(3.0f);
    return mapColours(image, pool, [&](Rgb colour) {
        const Rgb vivid = saturated(perChannel(colour, contrast), 1.3f);
        return Rgb{vivid.r - 0.01f, vivid.g, vivid.b + 0.02f};
    });
}

QImage instant(const QImage& image, QThreadPool* pool)
{
    // Each channel squeezed between a lifted, warm black and a yellowish white.
    constexpr Rgb black{0.10f, 0.08f, 0.06f};
    constexpr Rgb white{0.98f, 0.95f, 0.82f};
    return mapColours(image, pool, [&](Rgb colour) {
        const Rgb faded = saturated(colour, 0.85f);
        return Rgb{black.r + (white.r - black.r) * faded.r, black.g + (white.g - black.g) * faded.g,
                   black.b + (white.b - black.b) * faded.b};
    });
}

QImage sepiaTone(const QImage& image, double intensity, QThreadPool* pool)
{
    const float amount = float(std::clamp(finiteOr(intensity, 0.0), 0.0, 1.0));
    return mapColours(image, pool, [&](Rgb colour) {
        const Rgb sepia{0.393f * colour.r + 0.769f * colour.g + 0.189f * colour.b,
                        0.349f * colour.r + 0.686f * colour.g + 0.168f * colour.b,
                        0.272f * colour.r + 0.534f * colour.g + 0.131f * colour.b};
        return mix(colour, sepia, amount);
    });
}

QImage colorPosterize(const QImage& image, double levels, QThreadPool* pool)
{
    const Posterizer posterized(levels);
    return mapColours(image, pool, posterized);
}

QImage colorInvert(const QImage& image, QThreadPool* pool)
{
    // 1 − colour of the un-premultiplied values is alpha − colour of the premultiplied ones:
    // exact, so inverting twice gives back the same bytes.
    const QImage source = premultipliedARGB(image);
    if (source.isNull())
        return source;
    QImage result = uninitialisedImage(source.size(), QImage::Format_ARGB32_Premultiplied);
    const uchar* sourceBits = source.constBits();
    uchar* resultBits = result.bits();
    const qsizetype sourceStride = source.bytesPerLine();
    const qsizetype resultStride = result.bytesPerLine();
    const int width = source.width();
    parallelFor(source.height(), pool, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(sourceBits + y * sourceStride);
            auto* out = reinterpret_cast<QRgb*>(resultBits + y * resultStride);
            for (int x = 0; x < width; ++x) {
                const int alpha = qAlpha(in[x]);
                out[x] = qRgba(alpha - std::min(qRed(in[x]), alpha), alpha - std::min(qGreen(in[x]), alpha),
                               alpha - std::min(qBlue(in[x]), alpha), alpha);
            }
        }
    });
    return result;
}

QImage bloom(const QImage& image, double radius, double intensity, QThreadPool* pool)
{
    const float amount = float(std::clamp(finiteOr(intensity, 0.0), 0.0, 1.0));
    const auto screen = [](float base, float light) { return 1.0f - (1.0f - base) * (1.0f - light); };
    return blendWithBlur(image, radius, pool, [&](Rgb colour, Rgb glow) {
        return Rgb{screen(colour.r, glow.r * amount), screen(colour.g, glow.g * amount),
                   screen(colour.b, glow.b * amount)};
    });
}

QImage gloom(const QImage& image, double radius, double intensity, QThreadPool* pool)
{
    // Light pixels are pulled down, most where their surroundings are dark; the darkening is
    // weighted by the pixel's own lightness, so shadows stay as they are.
    const float amount = float(std::clamp(finiteOr(intensity, 0.0), 0.0, 1.0));
    return blendWithBlur(image, radius, pool, [&](Rgb colour, Rgb gloomy) {
        const float weight = amount * luma(colour);
        const auto dulled = [weight](float value, float around) {
            return value * (1.0f - weight * (1.0f - 0.75f * around));
        };
        return Rgb{dulled(colour.r, gloomy.r), dulled(colour.g, gloomy.g), dulled(colour.b, gloomy.b)};
    });
}

QImage vignette(const QImage& image, double intensity, double radius, QThreadPool* pool)
{
    const float amount = float(std::max(finiteOr(intensity, 0.0), 0.0));
    const float reach = float(std::max(finiteOr(radius, 1.0), 1e-3));
    const float centreX = float(image.width()) / 2.0f;
    const float centreY = float(image.height()) / 2.0f;
    const float halfDiagonal = std::max(std::hypot(centreX, centreY), 0.5f);
    return mapPixels(image, pool, [&](Rgb colour, int x, int y) {
        // The root of the squares rather than hypot(): no library call in the pixel loop, and
        // no overflow to guard against at image coordinates.
        const float dx = float(x) + 0.5f - centreX;
        const float dy = float(y) + 0.5f - centreY;
        const float distance = std::sqrt(dx * dx + dy * dy) / halfDiagonal;
        const float t = std::min(distance / reach, 1.0f);
        const float factor = std::max(1.0f - amount * t * t * (3.0f - 2.0f * t), 0.0f);
        return Rgb{colour.r * factor, colour.g * factor, colour.b * factor};
    });
}

}
