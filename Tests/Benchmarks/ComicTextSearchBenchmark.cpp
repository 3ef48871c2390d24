// Find and replace over a project holding a megabyte of text: the count the find sheet shows
// while the user types, and the replacement Replace All writes into every element.
// Run on two cores: taskset -c 0,1 ./OvlinBenchmarks --benchmark_filter=TextSearch

#include <QUndoStack>
#include <benchmark/benchmark.h>

#include "Document/OvlinDocument.h"
#include "Document/ProjectUndoBridge.h"
#include "Workspace/WorkspaceController.h"

#include "Editing/ComicTextSearch.h"
#include "Model/ComicProject.h"

namespace {

// 25 pages, each with one caption of 40,000 characters: 1,000,000 characters in all, with one
// "a" in every ten (100,000 matches), an accented letter and a combining mark now and then.
const ComicProject& projectWithAMegabyteOfText()
{
    static const ComicProject project = [] {
        QString text;
        const QString pattern = QStringLiteral("Bcdefa ghi");
        while (text.size() < 40'000)
            text += pattern;
        text[5000] = QChar(0x00E9);
        text[5001] = QChar(0x0301);
        QList<ComicPage> pages;
        for (int p = 1; p <= 25; ++p) {
            ComicPage page = ComicPage::blank(p);
            ComicElement caption = ComicElement::make(ComicElementKind::caption, {200, 200});
            caption.text = text;
            page.elements.append(caption);
            pages.append(page);
        }
        return ComicProject(2, QUuid::createUuid(), QStringLiteral("Benchmark"), {}, {}, pages);
    }();
    return project;
}

void BM_TextSearchCount(benchmark::State& state)
{
    const ComicProject& project = projectWithAMegabyteOfText();
    for (auto _ : state) {
        qsizetype count = 0;
        for (const ComicPage& page : project.pages)
            for (const ComicElement& element : page.elements)
                count += ComicTextSearch::occurrences(element.text, QStringLiteral("a"), false).size();
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_TextSearchCount)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TextSearchReplaceAll(benchmark::State& state)
{
    const ComicProject& project = projectWithAMegabyteOfText();
    for (auto _ : state) {
        ComicProject edited = project;
        for (ComicPage& page : edited.pages)
            for (ComicElement& element : page.elements.forWriting())
                element.text = ComicTextSearch::replacingOccurrences(element.text, QStringLiteral("a"),
                                                                     QStringLiteral("aa"), false);
        benchmark::DoNotOptimize(edited.pages.constFirst().elements.constFirst().text.size());
    }
}
BENCHMARK(BM_TextSearchReplaceAll)->Unit(benchmark::kMillisecond)->UseRealTime();

// Replace All as the window runs it: where the query occurs and how much the texts grow, then
// one project edit through the edit path with its checks and its undo step (taken back untimed).
void BM_WorkspaceReplaceAllText(benchmark::State& state)
{
    OvlinDocument document{projectWithAMegabyteOfText()};
    QUndoStack stack;
    ProjectUndoBridge bridge;
    bridge.setProjectBinding(document.projectBinding());
    bridge.setUndoManager(&stack);
    WorkspaceController controller{&document, &bridge, false};
    for (auto _ : state) {
        controller.findReplace().replaceAllText(QStringLiteral("a"), QStringLiteral("aa"), false);
        state.PauseTiming();
        stack.undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WorkspaceReplaceAllText)->Unit(benchmark::kMillisecond)->UseRealTime();

// How counting grows with the text: one to four megabytes with a match in every eleven
// characters and a combining mark in each stretch. The fit says whether the time grows linearly,
// as it should, or with the square, as a count that looked at the whole text for each match did.
void BM_TextSearchCountGrowth(benchmark::State& state)
{
    const QString text = QStringLiteral("Bcdefa gh\u0301i").repeated(state.range(0) / 11 + 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(ComicTextSearch::occurrences(text, QStringLiteral("a"), false).size());
    state.SetComplexityN(text.size());
}
BENCHMARK(BM_TextSearchCountGrowth)
    ->RangeMultiplier(2)
    ->Range(1'000'000, 4'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}
