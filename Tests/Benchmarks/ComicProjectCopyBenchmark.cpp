#include <benchmark/benchmark.h>

#include "Model/ComicProject.h"

namespace {
// 500 pages x 40 elements, 100 MB of image bytes spread over the first 200 pages' first element.
ComicProject makeLargeProject()
{
    QList<ComicPage> pages;
    pages.reserve(500);
    for (int p = 0; p < 500; ++p) {
        ComicPage page = ComicPage::blank(p + 1);
        for (int e = 0; e < 40; ++e) {
            ComicElement element = ComicElement::make(ComicElementKind::panel, {100.0 + e, 100.0 + p});
            if (e == 0 && p < 200)
                element.imageData = QByteArray(500 * 1000, char(p));
            page.elements.append(element);
        }
        pages.append(page);
    }
    return ComicProject(2, QUuid::createUuid(), QStringLiteral("Big"), {}, {}, pages);
}

// One edit as the edit path does it: copy the project value and change one element of one page.
void BM_CopyProjectAndEditOneElement(benchmark::State& state)
{
    const ComicProject original = makeLargeProject();
    const char* imageBytes = original.pages[120].elements[0].imageData->constData();
    for (auto _ : state) {
        ComicProject copy = original;
        copy.pages[250].elements.writable(17).frame.origin.x += 1;
        benchmark::DoNotOptimize(copy);
    }
    // The untouched image must still be shared, not copied.
    ComicProject copy = original;
    copy.pages[120].elements.writable(3).frame.origin.x += 1;
    if (copy.pages[120].elements[0].imageData->constData() != imageBytes)
        state.SkipWithError("image bytes were copied");
}
BENCHMARK(BM_CopyProjectAndEditOneElement)->Unit(benchmark::kMicrosecond);
}
