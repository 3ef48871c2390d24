// Every comic filter the app offers, run as the image processor runs it, on a 4096 × 4096
// photo-like picture, beside QImage's own conversion of the same picture to straight ARGB as the
// reference of what one pass over its pixels costs. Each filter at intensity 1 (its largest
// parameters, no blend) and 0 (its smallest parameters, a narrow blur at full scale, and the
// blend back to the picture).
// Time is the wall clock; CPU is the time of every thread of the process, so CPU / cores is
// what a quiet machine would take. Run on two cores:
//   taskset -c 2,3 ./OvlinBenchmarks --benchmark_filter=ImageFilter

#include <benchmark/benchmark.h>

#include <string>

#include "Export/ComicImageProcessor.h"
#include "Model/ComicEnums.h"
#include "../OvlinKit/Support/PhotoLikeImage.h"

namespace {

const QImage& photo()
{
    static const QImage image = OvlinTest::photoLikeImage(4096, 4096);
    return image;
}

template <typename Run>
void runOnPhoto(benchmark::State& state, const Run& run)
{
    const QImage& image = photo();
    for (auto _ : state) {
        QImage result = run(image);
        benchmark::DoNotOptimize(result.constBits());
    }
    state.SetItemsProcessed(state.iterations() * qint64(image.width()) * image.height());
}

void configure(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(1.0);
}

const bool registered = [] {
    configure(benchmark::RegisterBenchmark("ImageFilter/reference_convertToFormat", [](benchmark::State& state) {
        runOnPhoto(state, [](const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); });
    }));
    for (const double intensity : {1.0, 0.0}) {
        for (const ComicImageFilter filter : allCases<ComicImageFilter>()) {
            if (filter == ComicImageFilter::none)
                continue;
            const std::string name = "ImageFilter/" + rawValue(filter).toStdString() + (intensity > 0 ? "/i1" : "/i0");
            configure(benchmark::RegisterBenchmark(name.c_str(), [filter, intensity](benchmark::State& state) {
                runOnPhoto(state, [&](const QImage& image) {
                    return ComicImageProcessor::filtered(image, filter, intensity);
                });
            }));
        }
    }
    return true;
}();

}
