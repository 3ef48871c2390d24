#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QThread>
#include <QUndoStack>
#include <benchmark/benchmark.h>
#include <memory>

#include "Document/OvlinDocument.h"
#include "App/OvlinMainWindow.h"
#include "Document/ProjectUndoBridge.h"
#include "Canvas/ComicProgressIndicator.h"
#include "Canvas/PageCanvasView.h"
#include "Canvas/ProcessedComicImageView.h"
#include "Workspace/CanvasWorkspaceView.h"
#include "Workspace/RulerPageCanvasView.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceView.h"

namespace {

constexpr int pageCount = 30;

// A 1200 x 900 JPEG photo whose gradient depends on `seed`, so that every photo is new to the
// preview cache.
QByteArray photo(int seed)
{
    QImage image(1200, 900, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1200, 900);
    gradient.setColorAt(0, QColor::fromHsv((seed * 37) % 360, 200, 220));
    gradient.setColorAt(1, QColor::fromHsv((seed * 91) % 360, 160, 90));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

// `count` elements spread over a letter page in rows of ten: photo panels, balloons, captions and
// lettering in turn (a quarter of each). Rows past the page's height start again at the top, so
// that large counts stack up as a crowded page does.
ComicPage mixedPage(qint64 number, int count, const QList<QByteArray>& photos)
{
    ComicPage page = ComicPage::blank(number);
    const ComicElementKind kinds[] = {ComicElementKind::panel, ComicElementKind::balloon,
                                      ComicElementKind::caption, ComicElementKind::lettering};
    for (int i = 0; i < count; ++i) {
        const int row = (i / 10) % 10;
        const CanvasPoint centre{60.0 + (i % 10) * 55 + (i / 100) * 3, 60.0 + row * 72 + (i / 100) * 3};
        ComicElement element = ComicElement::make(kinds[i % 4], centre);
        element.frame = CanvasRect(centre.x - 50, centre.y - 30, 100, 60);
        if (element.kind == ComicElementKind::panel)
            element.imageData = photos.at((i / 4) % photos.size());
        page.elements.append(element);
    }
    return page;
}

// 30 pages; the first holds `count` mixed elements with their own photos, the others 40 elements
// each that share one set of photos.
ComicProject mixedProject(int count, int photoSeed)
{
    ComicProject project;
    project.id = QUuid::createUuid();
    project.title = QStringLiteral("Canvas");
    QList<QByteArray> photos;
    for (int i = 0; i < (count + 3) / 4; ++i)
        photos.append(photo(photoSeed * 1000 + i));
    project.pages.append(mixedPage(1, count, photos));
    const QList<QByteArray> shared = photos.mid(0, 10);
    for (int number = 2; number <= pageCount; ++number) {
        project.pages.append(mixedPage(number, 40, shared));
    }
    return project;
}

// Times the canvas's own paint events: a filter that paints the canvas itself in place of the
// event it holds back.
class PaintTimer : public QObject {
public:
    qint64 nanoseconds = 0;
    int paints = 0;

    // Runs the window's posted work until the canvas has painted once more or `limit`
    // milliseconds have passed; sleeps between rounds, so waiting costs no CPU time.
    void waitForPaint(int limit)
    {
        const int paintsBefore = paints;
        QElapsedTimer waited;
        waited.start();
        do {
            QCoreApplication::processEvents();
            if (paints == paintsBefore)
                QThread::usleep(200);
        } while (paints == paintsBefore && waited.elapsed() < limit);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        QElapsedTimer timer;
        timer.start();
        watched->event(event);
        nanoseconds += timer.nsecsElapsed();
        ++paints;
        return true;
    }
};

// A whole document window, as the application opens it (toolbar, page sidebar, inspector and
// script column installed), shown on the offscreen platform on the first page.
struct OpenWindow {
    std::unique_ptr<OvlinMainWindow> window;

    explicit OpenWindow(const ComicProject& project, bool waits = true)
        : window(std::make_unique<OvlinMainWindow>(new OvlinDocument(project), false))
    {
        WorkspaceController& workspace = *window->workspaceController();
        workspace.state().setHasOfferedInitialTemplate(true);
        workspace.state().setSelectedPage(project.pages.first().id);
        window->resize(OvlinMainWindow::defaultWindowSize);
        window->show();
        if (waits)
            settle();
        else
            QCoreApplication::processEvents();
    }

    WorkspaceController& workspace() const { return *window->workspaceController(); }
    PageCanvasView* canvas() const
    {
        auto* view = qobject_cast<WorkspaceView*>(window->content());
        return view->canvasArea()->currentPageView()->scaledCanvas();
    }

    // Runs the event loop until every photo of the page is processed and the window has painted.
    void settle()
    {
        for (int round = 0; round < 4000; ++round) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (round > 20 && !stillProcessing())
                break;
            QThread::msleep(2);
        }
        QCoreApplication::processEvents();
    }

    bool stillProcessing() const
    {
        for (CanvasElementView* view : canvas()->elementViews())
            if (ProcessedComicImageView* image = view->processedImageView(); image && image->isProcessing())
                return true;
        return false;
    }
};

// One frame of a drag in the window: the dragged balloon (and, with a second argument above 1,
// that many balloons selected with it) moved one more point through the move handling, then
// the window's posted work and repaint. Arguments: elements on the page, elements moving. The
// figure to read is CPU time (the GUI thread's); paint_ms is the canvas's paint within it.
void BM_PageCanvasDragFrame(benchmark::State& state)
{
    static int seed = 0;
    const int count = int(state.range(0));
    const int movingCount = int(state.range(1));
    OpenWindow open(mixedProject(count, ++seed));
    PageCanvasView* canvas = open.canvas();
    const ComicElementList elements = open.workspace().project().pages.first().elements;
    QSet<QUuid> moving;
    // Balloons of the left half of each row, which have room to move right.
    for (int i = 1; i < elements.size() && moving.size() < movingCount; i += 4)
        if (i % 10 < 5)
            moving.insert(elements[i].id);
    const QUuid dragged = elements[1].id;
    open.workspace().state().setSelectedElementIDs(moving);
    open.workspace().state().setSelectedElementID(dragged);
    // Without snapping every step moves the balloon: on a crowded page it would mostly stay
    // snapped to a neighbour's edge, and a frame without a change costs nothing.
    open.workspace().setSnapToGuides(false);
    QCoreApplication::processEvents();

    PaintTimer paints;
    canvas->installEventFilter(&paints);
    double dx = 0;
    QElapsedTimer timer;
    qint64 moveTime = 0;
    for (auto _ : state) {
        dx = dx >= 40 ? 0 : dx + 1;
        timer.start();
        canvas->moveSelection(dragged, {dx, 0}, false);
        moveTime += timer.nsecsElapsed();
        // Coalesced reloads, then the repaint of what changed, which the window may hold back
        // until its next frame is due (waiting is not counted: CPU time is reported).
        paints.waitForPaint(50);
    }
    canvas->moveSelection(dragged, {dx, 0}, true);
    canvas->removeEventFilter(&paints);
    const double frames = double(state.iterations());
    // The write and what hears of it at once; the canvas's paint.
    state.counters["move_ms"] = benchmark::Counter(double(moveTime) / 1e6 / frames);
    state.counters["paint_ms"] = benchmark::Counter(double(paints.nanoseconds) / 1e6 / frames);
    state.counters["paints"] = benchmark::Counter(double(paints.paints) / frames);
}
BENCHMARK(BM_PageCanvasDragFrame)
    ->Args({10, 1})
    ->Args({100, 1})
    ->Args({1000, 1})
    ->Args({100, 10})
    ->Unit(benchmark::kMillisecond);

// A page-wide change in the window: every element of the page selected and nudged one point
// right, then the nudge undone, in turn (one of them per iteration), each followed by the
// window's posted work and the canvas's paint that shows it. Argument: elements on the page, a
// quarter of them photo panels with photos of their own. CPU time is the GUI thread's;
// to_paint_ms is the wall time from the change to the end of that paint, with work on the pool
// competing for the machine.
void BM_PageCanvasNudgeAllAndUndo(benchmark::State& state)
{
    static int seed = 2000;
    OpenWindow open(mixedProject(int(state.range(0)), ++seed));
    PageCanvasView* canvas = open.canvas();
    QSet<QUuid> everything;
    for (const ComicElement& element : open.workspace().project().pages.first().elements)
        everything.insert(element.id);
    open.workspace().state().setSelectedElementIDs(everything);
    QCoreApplication::processEvents();
    QUndoStack& undoStack = *open.window->undoStack();

    PaintTimer paints;
    canvas->installEventFilter(&paints);
    QElapsedTimer timer;
    qint64 changeTime = 0;
    qint64 toPaint = 0;
    bool nudged = false;
    for (auto _ : state) {
        timer.start();
        if (nudged)
            undoStack.undo();
        else
            open.workspace().selection().nudgeSelection(1, 0);
        nudged = !nudged;
        changeTime += timer.nsecsElapsed();
        paints.waitForPaint(1000);
        toPaint += timer.nsecsElapsed();
    }
    canvas->removeEventFilter(&paints);
    const double changes = double(state.iterations());
    // The write and what hears of it at once; the canvas's paint; the wall time to its end.
    state.counters["change_ms"] = benchmark::Counter(double(changeTime) / 1e6 / changes);
    state.counters["paint_ms"] = benchmark::Counter(double(paints.nanoseconds) / 1e6 / changes);
    state.counters["to_paint_ms"] = benchmark::Counter(double(toPaint) / 1e6 / changes);
    // Lets digests and processing still running finish before the window goes.
    open.settle();
}
BENCHMARK(BM_PageCanvasNudgeAllAndUndo)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A whole repaint of the canvas of 100 elements, as after a zoom or a page switch, once every
// picture is processed.
void BM_PageCanvasFullRepaint(benchmark::State& state)
{
    static int seed = 500;
    OpenWindow open(mixedProject(100, ++seed));
    PageCanvasView* canvas = open.canvas();
    for (auto _ : state)
        canvas->repaint();
}
BENCHMARK(BM_PageCanvasFullRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening the window on a page of 100 photos and elements it has never seen, up to its first
// paint: pictures still processing show their indicator.
void BM_PageCanvasColdFirstPaint(benchmark::State& state)
{
    static int seed = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        const ComicProject project = mixedProject(100, ++seed);
        state.ResumeTiming();
        OpenWindow open(project, false);
        state.PauseTiming();
        open.settle(); // lets the background work finish before the window goes
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PageCanvasColdFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}
