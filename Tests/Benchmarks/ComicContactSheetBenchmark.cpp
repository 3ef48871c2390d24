/*
 * Times how long one contact-sheet page takes to draw, on a raster image and into a PDF. Both
 * benchmarks register the fonts and fetch their page before the timed loop, so neither counts in
 * the result. The benchmark's range argument is the page index.
 */
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "Catalogs/ComicFontResources.h"
#include "Catalogs/ComicResourceLocator.h"
#include "Export/ComicPDFDevice.h"
#include "../OvlinKit/Support/ContactSheet.h"

// The contact-sheet pages drawn element by element: into a 150-dpi bitmap, and through the PDF
// device. Pictures are decoded and processed on every draw, as an export without a memo does.
namespace {

// Pages are measured in points, 72 to the inch: a width of 612 gives 1275 pixels.
constexpr double dotsPerPoint = 150.0 / 72.0;

void ensureBundledFonts()
{
    // The static initialiser runs once per process, however many benchmarks call this.
    static const bool registered = [] {
        ComicFontResources::registerBundledFonts(ComicResourceLocator::resourcesDirectory());
        return true;
    }();
    Q_UNUSED(registered);
}

void drawContactSheetRaster(benchmark::State& state)
{
    ensureBundledFonts();
    const ComicPage page = ContactSheet::pages().at(state.range(0));
    QImage image(qRound(page.width * dotsPerPoint), qRound(page.height * dotsPerPoint), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(dotsPerPoint, dotsPerPoint);
        ContactSheet::drawPage(painter, page);
    }
}

void drawContactSheetPdf(benchmark::State& state)
{
    ensureBundledFonts();
    const ComicPage page = ContactSheet::pages().at(state.range(0));
    for (auto _ : state) {
        ComicPDFDevice device;
        device.newPage({page.width, page.height});
        QPainter painter(&device);
        ContactSheet::drawPage(painter, page);
        // Painting has to end before finish() takes the device's output.
        painter.end();
        benchmark::DoNotOptimize(device.finish());
    }
}

}

// The range runs over 0, 1 and 2, so pages() must hold at least three pages.
BENCHMARK(drawContactSheetRaster)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(drawContactSheetPdf)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
