#include <benchmark/benchmark.h>

#include <QFile>
#include <QRegularExpression>

#include "Export/ComicExportService.h"
#include "Model/ComicProject.h"

// A long webtoon: 100 letter pages as 4000-pixel PNG strips. Besides the time, the growth of the
// process's peak resident memory during one export: drawing strip by strip keeps it near one
// strip, one page bitmap and the encoded output instead of every page bitmap at once.
namespace {

// A field of /proc/self/status ("VmRSS", "VmHWM") in bytes.
qint64 statusBytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QString text = QString::fromLatin1(status.readAll());
    const QRegularExpression line(QString::fromLatin1(field) + QStringLiteral(R"(:\s+(\d+) kB)"));
    return line.match(text).captured(1).toLongLong() * 1024;
}

// Writing 5 to clear_refs resets the peak resident size to the current one.
void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

ComicProject letterPages(int count)
{
    QList<ComicPage> pages;
    for (int i = 0; i < count; ++i) {
        ComicPage page = ComicPage::sample();
        page.regenerateIdentifiers();
        pages.append(page);
    }
    return ComicProject(ComicProject::currentFormatVersion, QUuid::createUuid(), QStringLiteral("Long"), {}, {}, pages);
}

void exportLongWebtoon(benchmark::State& state)
{
    const ComicProject project = letterPages(100);
    const ComicExportOptions options(
        ComicExportFormat::png, 300, std::nullopt, 0, false, 0.9, ComicExportColorProfile::sRGB,
        ComicRasterPackaging::automatic, ComicRasterArrangement::webtoonStrip, 4000, 0,
        ComicExportMetadata(QString(), QString(), QString(), QStringLiteral("en"), ComicReadingDirection::leftToRight));
    double growth = 0;
    double bytes = 0;
    for (auto _ : state) {
        resetPeakMemory();
        const qint64 before = statusBytes("VmRSS");
        const ComicExportArtifact artifact = ComicExportService::exportProject(project, options);
        growth = std::max(growth, double(statusBytes("VmHWM") - before));
        bytes = double(artifact.data.size());
    }
    state.counters["peak_growth_MB"] = growth / (1024 * 1024);
    state.counters["output_MB"] = bytes / (1024 * 1024);
}

}

BENCHMARK(exportLongWebtoon)->Unit(benchmark::kSecond)->Iterations(1);
