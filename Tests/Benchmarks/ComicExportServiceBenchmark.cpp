#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "Catalogs/ComicFontResources.h"
#include "Catalogs/ComicResourceLocator.h"
#include "Export/ComicExportService.h"
#include "../OvlinKit/Support/SampleProject.h"

// A 300-dpi PNG of the sample page (a photo in each of its three panels) made by the export, and
// in the same run poppler's pdftoppm making a 300-dpi PNG of our own PDF of that page: the page
// image export is meant to be the quicker of the two.
namespace {

void ensureBundledFonts()
{
    static const bool registered = [] {
        ComicFontResources::registerBundledFonts(ComicResourceLocator::resourcesDirectory());
        return true;
    }();
    Q_UNUSED(registered);
}

ComicProject samplePageProject()
{
    ComicProject project = SampleProject::project();
    project.pages = {project.pages.first()};
    return project;
}

ComicExportOptions optionsFor(ComicExportFormat format)
{
    return ComicExportOptions(format, 300, std::nullopt, 0, false, 0.9, ComicExportColorProfile::sRGB,
                              ComicRasterPackaging::automatic, ComicRasterArrangement::pageImages, 1080, 0,
                              ComicExportMetadata(QString(), QString(), QString(), QStringLiteral("en"),
                                                  ComicReadingDirection::leftToRight));
}

void exportSamplePagePNGAt300(benchmark::State& state)
{
    ensureBundledFonts();
    const ComicProject project = samplePageProject();
    const ComicExportOptions options = optionsFor(ComicExportFormat::png);
    for (auto _ : state)
        benchmark::DoNotOptimize(ComicExportService::exportProject(project, options));
}

void pdftoppmSamplePagePNGAt300(benchmark::State& state)
{
    ensureBundledFonts();
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    QTemporaryDir folder;
    QFile pdf(folder.filePath(QStringLiteral("page.pdf")));
    if (pdftoppm.isEmpty() || !pdf.open(QIODevice::WriteOnly)) {
        state.SkipWithError("pdftoppm (poppler-utils) is needed");
        return;
    }
    pdf.write(ComicExportService::exportProject(samplePageProject(), optionsFor(ComicExportFormat::pdf)).data);
    pdf.close();
    const QStringList arguments{QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                QStringLiteral("-singlefile"), pdf.fileName(), folder.filePath(QStringLiteral("page"))};
    for (auto _ : state) {
        QProcess process;
        process.start(pdftoppm, arguments);
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            state.SkipWithError("pdftoppm failed");
            return;
        }
    }
}

// The whole sample project as 72-dpi PNG page images in a ZIP: the screen-resolution export,
// where laying out the texts weighs most against drawing the pixels.
void exportSampleProjectPNGAt72(benchmark::State& state)
{
    ensureBundledFonts();
    const ComicProject project = SampleProject::project();
    ComicExportOptions options = optionsFor(ComicExportFormat::images);
    options.dpi = 72;
    for (auto _ : state)
        benchmark::DoNotOptimize(ComicExportService::exportProject(project, options));
}

}

BENCHMARK(exportSampleProjectPNGAt72)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(exportSamplePagePNGAt300)->Unit(benchmark::kMillisecond)->MinTime(5);
BENCHMARK(pdftoppmSamplePagePNGAt300)->Unit(benchmark::kMillisecond)->MinTime(5);
