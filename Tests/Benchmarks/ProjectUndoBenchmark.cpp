#include <QUndoStack>
#include <benchmark/benchmark.h>

#include "Document/OvlinDocument.h"
#include "Document/ProjectUndoBridge.h"
#include "Model/ComicProject.h"

namespace {

constexpr int pageCount = 500;
constexpr int elementsPerPage = 40;
constexpr int movingPage = 250;
constexpr int movingElement = 17;

// 500 pages x 40 elements with 100 MB of image bytes: a 60 MB photo on the element that moves
// and 40 MB in 200 smaller images on other pages.
const ComicProject& largeProject()
{
    static const ComicProject project = [] {
        QList<ComicPage> pages;
        pages.reserve(pageCount);
        for (int p = 0; p < pageCount; ++p) {
            ComicPage page = ComicPage::blank(p + 1);
            for (int e = 0; e < elementsPerPage; ++e) {
                ComicElement element =
                    ComicElement::make(ComicElementKind::panel, {100.0 + e, 100.0 + p});
                if (p == movingPage && e == movingElement)
                    element.imageData = QByteArray(60 * 1000 * 1000, char(7));
                else if (e == 0 && p < 200)
                    element.imageData = QByteArray(200 * 1000, char(p));
                page.elements.append(element);
            }
            pages.append(page);
        }
        return ComicProject(2, QUuid::createUuid(), QStringLiteral("Big"), {}, {}, pages);
    }();
    return project;
}

ComicProject moved(const ComicProject& project, double dx)
{
    ComicProject copy = project;
    copy.pages[movingPage].elements.writable(movingElement).frame.origin.x += dx;
    return copy;
}

const QByteArray& photoOf(const ComicProject& project)
{
    return *project.pages[movingPage].elements[movingElement].imageData;
}

void BM_CopyProject(benchmark::State& state)
{
    const ComicProject& original = largeProject();
    for (auto _ : state) {
        ComicProject copy = original;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyProject)->Unit(benchmark::kMicrosecond);

// The edit itself: a copy of the project with the photo element moved by a point.
void BM_MoveElementWithPhoto(benchmark::State& state)
{
    const ComicProject& original = largeProject();
    for (auto _ : state) {
        ComicProject copy = moved(original, 1);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_MoveElementWithPhoto)->Unit(benchmark::kMicrosecond);

// Writing it to the document: compared with the stored and with the saved project.
void BM_SetProject(benchmark::State& state)
{
    OvlinDocument document(largeProject());
    const ComicProject there = moved(largeProject(), 1);
    const ComicProject back = moved(largeProject(), 0); // equal to the saved one, apart in memory
    bool toggle = false;
    for (auto _ : state) {
        document.setProject((toggle = !toggle) ? there : back);
    }
    if (photoOf(document.project()).constData() != photoOf(largeProject()).constData())
        state.SkipWithError("the photo's bytes were copied");
}
BENCHMARK(BM_SetProject)->Unit(benchmark::kMicrosecond);

// Recording the step: one comparison of whole projects and one push.
void BM_RecordStep(benchmark::State& state)
{
    ComicProject project = largeProject();
    QUndoStack stack;
    ProjectUndoBridge bridge;
    bridge.setProjectBinding(Binding<ComicProject>([&project] { return project; },
                                                   [&project](const ComicProject& p) { project = p; }));
    bridge.setUndoManager(&stack);
    double dx = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const ComicProject before = project;
        project = moved(project, ++dx);
        state.ResumeTiming();
        bridge.record(before, QStringLiteral("Move Elements"));
    }
    state.counters["steps"] = double(stack.count());
}
BENCHMARK(BM_RecordStep)->Unit(benchmark::kMicrosecond);

}
