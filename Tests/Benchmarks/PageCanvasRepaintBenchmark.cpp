#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include "Document/Binding.h"
#include "Canvas/PageCanvasView.h"
#include "Catalogs/ComicFontResources.h"
#include "Catalogs/ComicResourceLocator.h"
#include "Model/ComicPage.h"

// A full repaint of the sample page on a canvas at 100 %: its three panels, caption, balloon
// and lettering, drawn from what the element views keep between paints.
namespace {

void BM_PageCanvasSamplePageRepaint(benchmark::State& state)
{
    static const bool fonts = [] {
        ComicFontResources::registerBundledFonts(ComicResourceLocator::resourcesDirectory());
        return true;
    }();
    Q_UNUSED(fonts);
    const ComicPage sample = ComicPage::sample();
    PageCanvasInputs inputs;
    inputs.page = Binding<ComicPage>([sample] { return sample; }, [](const ComicPage&) {});
    inputs.selectedElementID = Binding<std::optional<QUuid>>([] { return std::optional<QUuid>(); },
                                                             [](const std::optional<QUuid>&) {});
    inputs.selectedElementIDs = Binding<QSet<QUuid>>([] { return QSet<QUuid>(); }, [](const QSet<QUuid>&) {});
    PageCanvasView canvas(inputs);
    canvas.reload();
    QImage target(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    canvas.render(&target); // the first paint lays out and caches
    QCoreApplication::processEvents();
    for (auto _ : state) {
        canvas.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PageCanvasSamplePageRepaint)->Unit(benchmark::kMillisecond)->MinTime(2);

}
