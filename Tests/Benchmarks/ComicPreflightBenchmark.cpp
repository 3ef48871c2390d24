#include <benchmark/benchmark.h>

#include "Export/ComicPreflight.h"
#include "Model/ComicProject.h"

// The export dialog runs the preflight every time it draws its issue list, so its cost on the
// largest project decides whether the dialog stays responsive. Almost all of it is laying out
// the texts of balloons, captions and lettering.

namespace {

// 500 pages of four panels and 20 texts (balloons, captions and lettering in 240 x 120 point
// frames; one balloon text in four is too long for its box): 10,000 texts in all.
const ComicProject& largeLetteredProject()
{
    static const ComicProject project = [] {
        const QString lines[] = {
            QStringLiteral("Did you hear that? Somebody is on the roof again."),
            QStringLiteral("Meanwhile, across the sleeping city, the clock tower struck midnight."),
            QStringLiteral("KRAK!"),
            QStringLiteral("We have to go. Now. Before the lights come back on and the guards see us "
                           "standing here with the mayor's golden clock in our hands."),
        };
        const ComicElementKind kinds[] = {ComicElementKind::balloon, ComicElementKind::caption,
                                          ComicElementKind::lettering, ComicElementKind::balloon};
        QList<ComicPage> pages;
        for (int p = 1; p <= 500; ++p) {
            ComicPage page = ComicPage::blank(p);
            for (int i = 0; i < 4; ++i)
                page.elements.append(
                    ComicElement::make(ComicElementKind::panel, {150.0 + 300 * (i % 2), 200.0 + 400 * (i / 2)}));
            for (int i = 0; i < 20; ++i) {
                ComicElement element =
                    ComicElement::make(kinds[i % 4], {130.0 + 88 * (i % 5), 100.0 + 170 * (i / 5)});
                element.text = lines[i % 4];
                const CanvasPoint center = element.frame.center();
                element.frame = CanvasRect(center.x - 120, center.y - 60, 240, 120);
                page.elements.append(element);
            }
            pages.append(page);
        }
        return ComicProject(2, QUuid::createUuid(), QStringLiteral("Benchmark"), {}, {}, pages);
    }();
    return project;
}

void BM_PreflightLargeProject(benchmark::State& state)
{
    const ComicProject& project = largeLetteredProject();
    const ComicExportOptions options(ComicExportFormat::png, 300, std::nullopt, 9, true, 0.9,
                                     ComicExportColorProfile::sRGB, ComicRasterPackaging::automatic,
                                     ComicRasterArrangement::pageImages, 1600, 48,
                                     ComicExportMetadata(QStringLiteral("Benchmark"), QString(), QString(),
                                                         QStringLiteral("en"), ComicReadingDirection::leftToRight));
    qsizetype issueCount = 0;
    for (auto _ : state) {
        const QList<ComicPreflightIssue> issues = ComicExportService::preflight(project, options);
        issueCount = issues.size();
        benchmark::DoNotOptimize(issues);
    }
    state.counters["issues"] = double(issueCount);
}
BENCHMARK(BM_PreflightLargeProject)->Unit(benchmark::kMillisecond);

}
