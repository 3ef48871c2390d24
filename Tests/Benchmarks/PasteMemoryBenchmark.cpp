#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUndoStack>
#include <malloc.h>
#include <unistd.h>

#include "App/OvlinApp.h"
#include "App/OvlinMainWindow.h"
#include "Document/OvlinDocument.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectJSON.h"
#include "Model/ComicProjectPackage.h"
#include "RunningApplication.h"
#include "Workspace/WorkspaceClipboard.h"
#include "Workspace/WorkspaceController.h"

// What a page of many elements costs the window in resident memory when it comes by Paste,
// against what the same elements cost when their package is opened. Both start from a window
// that is not there yet: (a) opens the package of one page holding the elements, (b) opens the
// package of an empty page and pastes the elements from the clipboard into it. Each rise is
// read once the window has settled (loaded, painted, its background work done) and the heap has
// been trimmed, so freed memory does not count. Paste runs first, in a fresh heap, so it reuses
// nothing the open left behind; run one argument at a time (--benchmark_filter=.../15000) for
// figures untouched by an earlier argument. Counters: open_mb, paste_mb, paste_per_open; the
// most each held at once on its way (open_peak_mb, paste_peak_mb), which an untrimmed heap keeps
// as resident; and what stays after the paste is deselected, undone, redone and the mode
// changed (held_mb).

namespace {

double residentMegabytes()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// The most the process has held since resetPeak(), in megabytes.
double peakMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// `count` elements spread over a letter page: panels, balloons, captions and lettering in turn,
// each with its own words.
ComicElementList manyElements(int count)
{
    const ComicElementKind kinds[] = {ComicElementKind::panel, ComicElementKind::balloon,
                                      ComicElementKind::caption, ComicElementKind::lettering};
    ComicElementList elements;
    elements.reserve(count);
    for (int i = 0; i < count; ++i) {
        const CanvasPoint centre{60.0 + (i % 10) * 50 + (i / 100) % 7, 60.0 + (i / 10) % 10 * 68 + (i / 100) % 5};
        ComicElement element = ComicElement::make(kinds[i % 4], centre);
        element.frame = CanvasRect(centre.x - 45, centre.y - 28, 90, 56);
        if (element.kind != ComicElementKind::panel)
            element.text = QStringLiteral("Line %1 of the crowded page").arg(i);
        elements.append(std::move(element));
    }
    return elements;
}

QString writtenPackage(const QTemporaryDir& folder, const QString& name, const ComicElementList& elements)
{
    ComicProject project = OvlinDocument::newDocumentProject();
    project.pages.first().elements = elements;
    const QString path = QDir(folder.path()).filePath(name);
    ComicPackageDisk::write(ComicProjectPackage::encode(project), path);
    return path;
}

// Runs the window's events until its project is in, its pictures and thumbnails are drawn and
// nothing is left queued.
void settle(const QPointer<OvlinMainWindow>& window)
{
    while (window && window->document()->isLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    for (int round = 0; round < 3; ++round) {
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < 150)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThreadPool::globalInstance()->waitForDone();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void close(QPointer<OvlinMainWindow> window)
{
    if (window) {
        // Nothing to save: the window closes without asking.
        window->document()->markSaved();
        window->close();
    }
    settle(nullptr);
}

WorkspaceController& workspaceOf(OvlinMainWindow& window)
{
    return *window.workspaceController();
}

void BM_PasteMemoryBesideOpen(benchmark::State& state)
{
    const int count = int(state.range(0));
    QTemporaryDir folder;
    const ComicElementList elements = manyElements(count);
    const QString fullPath = writtenPackage(folder, QStringLiteral("Full.ovlin"), elements);
    const QString emptyPath = writtenPackage(folder, QStringLiteral("Empty.ovlin"), {});
    OvlinApp& app = runningApplication();
    double pasteRise = 0, openRise = 0, held = 0, pastePeak = 0, openPeak = 0;
    for (auto _ : state) {
        // What another program offers: the elements' JSON alone.
        auto* offered = new QMimeData;
        offered->setData(WorkspaceClipboard::elementsMimeType, ComicProjectJSON::encodeElements(elements));
        state.counters["clipboard_mb"] = double(offered->data(WorkspaceClipboard::elementsMimeType).size()) / (1024.0 * 1024.0);
        QGuiApplication::clipboard()->setMimeData(offered);
        settle(nullptr);

        double before = residentMegabytes();
        resetPeak();
        QPointer<OvlinMainWindow> window = app.openDocument(emptyPath);
        settle(window);
        if (!window) {
            state.SkipWithError("the empty project did not open");
            break;
        }
        WorkspaceController& workspace = workspaceOf(*window);
        workspace.clipboard().pasteFromClipboard(false);
        settle(window);
        if (workspace.project().pages.first().elements.size() != count) {
            state.SkipWithError("the elements were not pasted");
            break;
        }
        pasteRise = residentMegabytes() - before;
        pastePeak = peakMegabytes() - before;

        workspace.state().setSelectedElementIDs({});
        settle(window);
        window->undoStack()->undo();
        settle(window);
        window->undoStack()->redo();
        settle(window);
        const WorkspaceMode mode = workspace.state().workspaceMode();
        workspace.state().setWorkspaceMode(mode == WorkspaceMode::compose ? WorkspaceMode::edit : WorkspaceMode::compose);
        settle(window);
        workspace.state().setWorkspaceMode(mode);
        settle(window);
        held = residentMegabytes() - before;
        close(window);
        QGuiApplication::clipboard()->clear();
        settle(nullptr);

        before = residentMegabytes();
        resetPeak();
        window = app.openDocument(fullPath);
        settle(window);
        if (!window || window->workspaceController()->project().pages.first().elements.size() != count) {
            state.SkipWithError("the package did not open");
            break;
        }
        openRise = residentMegabytes() - before;
        openPeak = peakMegabytes() - before;
        close(window);
    }
    state.counters["elements"] = count;
    state.counters["open_mb"] = openRise;
    state.counters["paste_mb"] = pasteRise;
    state.counters["held_mb"] = held;
    state.counters["open_peak_mb"] = openPeak;
    state.counters["paste_peak_mb"] = pastePeak;
    state.counters["paste_per_open"] = openRise > 0 ? pasteRise / openRise : 0;
}
BENCHMARK(BM_PasteMemoryBesideOpen)
    ->Arg(3000)
    ->Arg(15000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}
