#pragma once

#include <QImage>

class QThreadPool;

// The comic filters an element's picture can be run through, one function a filter.
//
// Every filter takes an image (converted to 8-bit premultiplied ARGB when it comes in another
// format) and returns a new image of the same size in that format. Colour values are the
// gamma-encoded sRGB values as stored; colour arithmetic works on un-premultiplied values and
// keeps each pixel's alpha, so a fully transparent pixel stays transparent. A null image gives a
// null image.
//
// Each filter is a pure function of the image and its parameters: rows are processed in
// parallel on `pool` (the global pool when null), with the calling thread taking part, so a
// filter may be called from any thread, pool threads included, and the bytes it returns do not
// depend on the number of threads. Parameters that are not finite act as the filter's neutral
// or smallest value; blurs extend the image's edge pixels, and nothing grows the image.
namespace ComicImageFilters {

// Tone looks.
// High-contrast black and white: Rec. 709 luma through a steep S-curve.
QImage noir(const QImage& image, QThreadPool* pool = nullptr);
// Black and white with moderate contrast.
QImage tonal(const QImage& image, QThreadPool* pool = nullptr);
// A film look: cool shadows, warm highlights, slightly less saturation.
QImage process(const QImage& image, QThreadPool* pool = nullptr);
// More saturation and contrast, slightly cool.
QImage chrome(const QImage& image, QThreadPool* pool = nullptr);
// Faded warm vintage: lifted blacks, lower contrast, a yellow cast.
QImage instant(const QImage& image, QThreadPool* pool = nullptr);

// Colour.
// A sepia colour matrix mixed with the original by `intensity` (0 … 1).
QImage sepiaTone(const QImage& image, double intensity, QThreadPool* pool = nullptr);
// Each channel quantised to `levels` evenly spaced values (fractional levels allowed; at
// least 2).
QImage colorPosterize(const QImage& image, double levels, QThreadPool* pool = nullptr);
// 1 − colour.
QImage colorInvert(const QImage& image, QThreadPool* pool = nullptr);

// Glow and vignette.
// A Gaussian blur of standard deviation `radius` pixels screened over the image by
// `intensity` (0 … 1): a glow that never darkens.
QImage bloom(const QImage& image, double radius, double intensity, QThreadPool* pool = nullptr);
// The same blur darkening the highlights by `intensity` (0 … 1): never brightens.
QImage gloom(const QImage& image, double radius, double intensity, QThreadPool* pool = nullptr);
// Darkening that grows with the distance from the centre and reaches `intensity` at `radius`
// (in units of the half diagonal); an intensity above 1 darkens to black before the radius.
QImage vignette(const QImage& image, double intensity, double radius,
                QThreadPool* pool = nullptr);

// Screens, mosaics and edges. Screens and cell grids are laid on the image's own pixel grid,
// anchored at pixel coordinates (150, 150) (pixel (x, y) covers x … x + 1, y … y + 1); the
// work per pixel stays the same however large the cells.

// A CMYK print: the colour separated into cyan, magenta, yellow and black inks (full grey-
// component replacement, half under-colour removal), each on its own screen of round dots
// (cyan 15°, magenta 75°, yellow 0°, black 45°) with cells `width` pixels wide centred on the
// anchor, recombined subtractively on white paper. `sharpness` (0 … 1) hardens the dot edges.
QImage cmykHalftone(const QImage& image, double width, double sharpness, QThreadPool* pool = nullptr);
// Black dots on white paper, growing with the darkness (1 − luma), on one unturned screen.
QImage dotScreen(const QImage& image, double width, double sharpness, QThreadPool* pool = nullptr);
// Square cells of `scale` pixels with a corner on the anchor, each filled with its average colour.
QImage pixellate(const QImage& image, double scale, QThreadPool* pool = nullptr);
// Voronoi cells around seeds jittered (by a fixed hash) within a grid of `radius`-pixel cells,
// each filled with the colour under its seed.
QImage crystallize(const QImage& image, double radius, QThreadPool* pool = nullptr);
// Per-channel Sobel gradient magnitude times `intensity`, clamped: flat areas turn black.
QImage edges(const QImage& image, double intensity, QThreadPool* pool = nullptr);
// A woodcut: black strokes on white along the dark side of every edge, from a difference of
// Gaussians whose coarse blur is `radius` pixels.
QImage edgeWork(const QImage& image, double radius, QThreadPool* pool = nullptr);
// A comic-book print: posterised colours shaded by a fine dot screen, under black ink lines
// where the luma changes steeply.
QImage comicEffect(const QImage& image, QThreadPool* pool = nullptr);

}
