#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include "Document/ImageImportService.h"
#include "Export/ComicImageDecoder.h"

// Importing a camera photo must cost about what decoding it once and storing the result costs:
// normalising a 6000 x 4000 JPEG to 4096 pixels is measured against a full-size decode of the
// same file plus a quality-90 encode of a 4096 x 2731 picture, in the same run. Decoding a
// palette PNG to the bound is measured against decoding the same picture as a true-colour PNG.

namespace {

QByteArray encoded(const QImage& image, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// Smooth gradients with fine grain, so that the JPEG is about as large as a camera's.
QImage photoLike(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 28) - 8;
            line[x] = qRgb(qBound(0, 255 * x / width + grain, 255), qBound(0, 255 * y / height + grain, 255),
                           qBound(0, 128 + grain * 2, 255));
        }
    }
    return image;
}

const QByteArray& cameraPhoto()
{
    static const QByteArray bytes = encoded(photoLike(6000, 4000), "jpeg", 92);
    return bytes;
}

const QImage& storedSizePicture()
{
    static const QImage picture = photoLike(4096, 2731);
    return picture;
}

void BM_NormalizeCameraPhoto(benchmark::State& state)
{
    ComicImageDecoder::installAllocationLimit();
    const QByteArray& photo = cameraPhoto();
    for (auto _ : state)
        benchmark::DoNotOptimize(ImageImportService::normalizedImageData(photo, ImageImportService::defaultMaximumPixelSize));
    state.counters["photoMB"] = double(photo.size()) / 1e6;
}

void BM_FullDecodeThenEncodeStoredSize(benchmark::State& state)
{
    ComicImageDecoder::installAllocationLimit();
    const QByteArray& photo = cameraPhoto();
    const QImage& picture = storedSizePicture();
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(photo);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpeg");
        benchmark::DoNotOptimize(reader.read());
        benchmark::DoNotOptimize(encoded(picture, "jpeg", 90));
    }
}

// The photo in 256 colours, as a palette PNG and as a true-colour one.
const QByteArray& palettePng()
{
    static const QByteArray bytes = encoded(photoLike(6000, 4000).convertToFormat(QImage::Format_Indexed8), "png", -1);
    return bytes;
}

const QByteArray& trueColorPng()
{
    static const QByteArray bytes = [] {
        QBuffer buffer;
        buffer.setData(palettePng());
        buffer.open(QIODevice::ReadOnly);
        return encoded(QImageReader(&buffer, "png").read().convertToFormat(QImage::Format_RGB32), "png", -1);
    }();
    return bytes;
}

void BM_DecodePalettePngToBound(benchmark::State& state)
{
    ComicImageDecoder::installAllocationLimit();
    const QByteArray& png = palettePng();
    for (auto _ : state)
        benchmark::DoNotOptimize(ComicImageDecoder::decodeUprightRaster(png, ImageImportService::defaultMaximumPixelSize));
}

void BM_DecodeTrueColorPngToBound(benchmark::State& state)
{
    ComicImageDecoder::installAllocationLimit();
    const QByteArray& png = trueColorPng();
    for (auto _ : state)
        benchmark::DoNotOptimize(ComicImageDecoder::decodeUprightRaster(png, ImageImportService::defaultMaximumPixelSize));
}

}

BENCHMARK(BM_DecodePalettePngToBound)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DecodeTrueColorPngToBound)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NormalizeCameraPhoto)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FullDecodeThenEncodeStoredSize)->Unit(benchmark::kMillisecond)->Iterations(5);
