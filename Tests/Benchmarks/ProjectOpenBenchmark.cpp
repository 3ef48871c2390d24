#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <algorithm>
#include <memory>
#include <optional>

#include "App/OvlinApp.h"
#include "Document/OvlinDocument.h"
#include "App/OvlinMainWindow.h"
#include "Canvas/PageCanvasView.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "OvlinKit/Support/PhotoLikeImage.h"
#include "RunningApplication.h"

// Opening a project in the running application until the canvas has painted its first page:
// the new-document project (argument 0) against projects of 1, 10, 100 and 500 pages of 40
// elements each, with photos on pages spread through the project (59 in 500 pages, page 1
// among them), in the same run. Compare the figures with each other: the big projects should
// take little longer than the near-empty one, whose time is the window's own; the one-page
// project has the same first page as the others, so what the others take beyond it is what
// their size costs. The machine's own unsteadiness, larger than that difference on a busy
// machine, weighs on the two alike when they are opened in turns: the paired benchmark does so
// and reports their ratio.

namespace {

QByteArray photo(int seed)
{
    QImage image = OvlinTest::photoLikeImage(1600 + seed % 7 * 16, 1200);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 88);
    return jpeg;
}

ComicProject projectOfPages(int pageCount)
{
    ComicProject project = OvlinDocument::newDocumentProject();
    if (pageCount == 0)
        return project;
    while (project.pages.size() < pageCount)
        project.appendPage();
    const ComicElementKind kinds[] = {ComicElementKind::panel, ComicElementKind::caption,
                                      ComicElementKind::balloon, ComicElementKind::lettering};
    for (ComicPage& page : project.pages) {
        for (qsizetype i = page.elements.size(); i < 40; ++i)
            page.elements.append(ComicElement::make(kinds[i % 4], {40.0 + i * 9, 60.0 + i * 11}));
    }
    const int photos = std::max(1, 59 * pageCount / 500);
    for (int k = 0; k < photos; ++k) {
        ComicPage& page = project.pages[qsizetype(k) * pageCount / photos];
        ComicElement panel = ComicElement::make(ComicElementKind::panel, {300, 300});
        panel.replaceImageData(photo(k), ComicImageContentMode::fill);
        page.elements.writable(page.elements.size() - 1) = panel;
    }
    return project;
}

// Notes the first paint of a page canvas of the watched window that shows a page.
class FirstPaintWatch : public QObject {
public:
    QPointer<QWidget> window;
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && window && !painted) {
            auto* canvas = qobject_cast<PageCanvasView*>(watched);
            if (canvas && canvas->window() == window && canvas->pageSize().width() > 0)
                painted = true; // the paint itself runs right after this filter
        }
        return false;
    }
};

// Opens the package at `path` and waits for the first paint of its page: the milliseconds that
// took, or nothing when the window went away. The window is then closed once the whole project
// is in, and the pool is left idle, so that the next open starts where this one did.
std::optional<double> openToFirstPaint(OvlinApp& app, const QString& path, FirstPaintWatch& watch)
{
    watch.painted = false;
    QElapsedTimer clock;
    clock.start();
    QPointer<OvlinMainWindow> window = app.openDocument(path);
    watch.window = window;
    while (!watch.painted && window)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double milliseconds = double(clock.nsecsElapsed()) / 1e6;
    if (!window)
        return std::nullopt;
    while (window && window->document()->isLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (window)
        window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Every open starts on an idle thread pool: what the closed window left queued (its page
    // thumbnails, its pictures) is not the next open's cost.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    return milliseconds;
}

QString writtenProject(const QTemporaryDir& folder, const QString& name, int pageCount)
{
    const QString path = QDir(folder.path()).filePath(name);
    ComicPackageDisk::write(ComicProjectPackage::encode(projectOfPages(pageCount)), path);
    return path;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_OpenProjectToFirstPaintedPage(benchmark::State& state)
{
    const int pageCount = int(state.range(0));
    QTemporaryDir folder;
    const QString path = writtenProject(folder, QStringLiteral("Opened.ovlin"), pageCount);
    OvlinApp& app = runningApplication();
    FirstPaintWatch watch;
    qApp->installEventFilter(&watch);
    for (auto _ : state) {
        const std::optional<double> milliseconds = openToFirstPaint(app, path, watch);
        if (!milliseconds) {
            state.SkipWithError("the project did not open");
            break;
        }
        state.SetIterationTime(*milliseconds / 1e3);
    }
    qApp->removeEventFilter(&watch);
    state.counters["pages"] = pageCount;
}
BENCHMARK(BM_OpenProjectToFirstPaintedPage)
    ->Arg(0)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(500)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The big project against the new-document project, opened in turns (each round in the other
// order) so that whatever else the machine does weighs on both alike: the medians of each and
// the median of the rounds' ratios.
void BM_OpenProjectBesideTheNewDocumentProject(benchmark::State& state)
{
    const int pageCount = int(state.range(0));
    constexpr int rounds = 15;
    QTemporaryDir folder;
    const QString samplePath = writtenProject(folder, QStringLiteral("Sample.ovlin"), 0);
    const QString projectPath = writtenProject(folder, QStringLiteral("Project.ovlin"), pageCount);
    OvlinApp& app = runningApplication();
    FirstPaintWatch watch;
    qApp->installEventFilter(&watch);
    QList<double> sampleTimes, projectTimes, ratios;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            const bool sampleFirst = round % 2 == 0;
            const std::optional<double> first = openToFirstPaint(app, sampleFirst ? samplePath : projectPath, watch);
            const std::optional<double> second = openToFirstPaint(app, sampleFirst ? projectPath : samplePath, watch);
            if (!first || !second) {
                state.SkipWithError("a project did not open");
                break;
            }
            const double sample = sampleFirst ? *first : *second;
            const double project = sampleFirst ? *second : *first;
            sampleTimes.append(sample);
            projectTimes.append(project);
            ratios.append(project / sample);
        }
    }
    qApp->removeEventFilter(&watch);
    if (ratios.isEmpty())
        return;
    state.counters["pages"] = pageCount;
    state.counters["sample_ms"] = median(sampleTimes);
    state.counters["project_ms"] = median(projectTimes);
    state.counters["ratio"] = median(ratios);
}
BENCHMARK(BM_OpenProjectBesideTheNewDocumentProject)
    ->Arg(500)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}
