// Each comic filter on a 4096 × 4096 photo-like picture, beside QImage's own conversion of the
// same picture to straight ARGB as the reference of what one pass over its pixels costs.
// Run on two cores: taskset -c 0,1 ./OvlinBenchmarks --benchmark_filter=ImageFilter

#include <benchmark/benchmark.h>

#include <QThreadPool>

#include <functional>

#include "Export/ComicImageFilters.h"
#include "../OvlinKit/Support/PhotoLikeImage.h"

namespace {

const QImage& photo()
{
    static const QImage image = OvlinTest::photoLikeImage(4096, 4096);
    return image;
}

void runFilter(benchmark::State& state, const std::function<QImage(const QImage&)>& filter)
{
    const QImage& image = photo();
    for (auto _ : state) {
        QImage result = filter(image);
        benchmark::DoNotOptimize(result.constBits());
    }
    state.SetItemsProcessed(state.iterations() * qint64(image.width()) * image.height());
}

// Filters at the largest parameters the image processor passes them, and the blurs at their
// smallest too (a narrow blur runs at full scale).
const struct {
    const char* name;
    std::function<QImage(const QImage&)> run;
} filters[] = {
    {"ImageFilter/reference_convertToFormat",
     [](const QImage& i) { return i.convertToFormat(QImage::Format_ARGB32); }},
    {"ImageFilter/noir", [](const QImage& i) { return ComicImageFilters::noir(i); }},
    {"ImageFilter/tonal", [](const QImage& i) { return ComicImageFilters::tonal(i); }},
    {"ImageFilter/process", [](const QImage& i) { return ComicImageFilters::process(i); }},
    {"ImageFilter/chrome", [](const QImage& i) { return ComicImageFilters::chrome(i); }},
    {"ImageFilter/instant", [](const QImage& i) { return ComicImageFilters::instant(i); }},
    {"ImageFilter/sepia_1", [](const QImage& i) { return ComicImageFilters::sepiaTone(i, 1); }},
    {"ImageFilter/posterize_8", [](const QImage& i) { return ComicImageFilters::colorPosterize(i, 8); }},
    {"ImageFilter/invert", [](const QImage& i) { return ComicImageFilters::colorInvert(i); }},
    {"ImageFilter/bloom_20_1", [](const QImage& i) { return ComicImageFilters::bloom(i, 20, 1); }},
    {"ImageFilter/bloom_2_0.2", [](const QImage& i) { return ComicImageFilters::bloom(i, 2, 0.2); }},
    {"ImageFilter/gloom_2_0.2", [](const QImage& i) { return ComicImageFilters::gloom(i, 2, 0.2); }},
    {"ImageFilter/gloom_20_1", [](const QImage& i) { return ComicImageFilters::gloom(i, 20, 1); }},
    {"ImageFilter/vignette_2_2.5", [](const QImage& i) { return ComicImageFilters::vignette(i, 2, 2.5); }},
    {"ImageFilter/halftone_14_0.95", [](const QImage& i) { return ComicImageFilters::cmykHalftone(i, 14, 0.95); }},
    {"ImageFilter/dotScreen_14_0.95", [](const QImage& i) { return ComicImageFilters::dotScreen(i, 14, 0.95); }},
    {"ImageFilter/pixellate_22", [](const QImage& i) { return ComicImageFilters::pixellate(i, 22); }},
    {"ImageFilter/crystallize_20", [](const QImage& i) { return ComicImageFilters::crystallize(i, 20); }},
    {"ImageFilter/edges_10", [](const QImage& i) { return ComicImageFilters::edges(i, 10); }},
    {"ImageFilter/edgeWork_7", [](const QImage& i) { return ComicImageFilters::edgeWork(i, 7); }},
    {"ImageFilter/comic", [](const QImage& i) { return ComicImageFilters::comicEffect(i); }},
};

const bool registered = [] {
    for (const auto& filter : filters)
        benchmark::RegisterBenchmark(filter.name, [&filter](benchmark::State& state) { runFilter(state, filter.run); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(1.0);
    return true;
}();

}
