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
// and lettering, drawn from what the element views keep between paints. And the first paint of
// a busy page, ten each of panels, captions, balloons and lettering, on a canvas made for it:
// what opening or turning to such a page costs the canvas.
namespace {

void registerFonts()
{
    static const bool fonts = [] {
        ComicFontResources::registerBundledFonts(ComicResourceLocator::resourcesDirectory());
        return true;
    }();
    Q_UNUSED(fonts);
}

PageCanvasInputs inputsShowing(const ComicPage& page)
{
    PageCanvasInputs inputs;
    inputs.page = Binding<ComicPage>([page] { return page; }, [](const ComicPage&) {});
    inputs.selectedElementID = Binding<std::optional<QUuid>>([] { return std::optional<QUuid>(); },
                                                             [](const std::optional<QUuid>&) {});
    inputs.selectedElementIDs = Binding<QSet<QUuid>>([] { return QSet<QUuid>(); }, [](const QSet<QUuid>&) {});
    return inputs;
}

void BM_PageCanvasBusyPageFirstPaint(benchmark::State& state)
{
    registerFonts();
    ComicPage page = ComicPage::sample();
    page.elements.clear();
    const ComicElementKind kinds[] = {ComicElementKind::panel, ComicElementKind::caption,
                                      ComicElementKind::balloon, ComicElementKind::lettering};
    for (int i = 0; i < 40; ++i)
        page.elements.append(ComicElement::make(kinds[i % 4], {40.0 + i * 9, 60.0 + i * 11}));
    // One target for every round: a fresh one would be mostly the cost of its new memory.
    QImage target(PageCanvasView(inputsShowing(page)).size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        PageCanvasView canvas(inputsShowing(page));
        canvas.reload();
        canvas.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PageCanvasBusyPageFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_PageCanvasSamplePageRepaint(benchmark::State& state)
{
    registerFonts();
    PageCanvasView canvas(inputsShowing(ComicPage::sample()));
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
