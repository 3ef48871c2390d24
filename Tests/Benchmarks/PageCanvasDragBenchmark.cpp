#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QUndoStack>
#include <benchmark/benchmark.h>
#include <memory>

#include "App/OvlinDocument.h"
#include "App/ProjectUndoBridge.h"
#include "Canvas/ComicProgressIndicator.h"
#include "Canvas/PageCanvasView.h"
#include "Canvas/ProcessedComicImageView.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/CanvasWorkspaceView.h"
#include "Workspace/RulerPageCanvasView.h"
#include "Workspace/WorkspaceView.h"

namespace {

constexpr int elementCount = 100;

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

// 100 elements spread over a letter page: photo panels, balloons, captions and lettering in turn.
ComicProject mixedProject(int photoSeed)
{
    ComicProject project;
    project.id = QUuid::createUuid();
    project.title = QStringLiteral("Canvas");
    ComicPage page = ComicPage::blank(1);
    const ComicElementKind kinds[] = {ComicElementKind::panel, ComicElementKind::balloon,
                                      ComicElementKind::caption, ComicElementKind::lettering};
    for (int i = 0; i < elementCount; ++i) {
        const CanvasPoint centre{60.0 + (i % 10) * 55, 60.0 + (i / 10) * 72};
        ComicElement element = ComicElement::make(kinds[i % 4], centre);
        element.frame = CanvasRect(centre.x - 50, centre.y - 30, 100, 60);
        if (element.kind == ComicElementKind::panel)
            element.imageData = photo(photoSeed * elementCount + i);
        page.elements.append(element);
    }
    project.pages = {page};
    return project;
}

// The canvas in a window's content on its own workspace, as the window binds it.
struct BoundCanvas {
    OvlinDocument document;
    QUndoStack stack;
    ProjectUndoBridge bridge;
    WorkspaceController controller{&document, &bridge, false};
    std::unique_ptr<WorkspaceView> area;
    QImage frame;

    explicit BoundCanvas(const ComicProject& project) : document(project)
    {
        bridge.setProjectBinding(document.projectBinding());
        bridge.setUndoManager(&stack);
        controller.setSelectedPage(project.pages.first().id);
        area = std::make_unique<WorkspaceView>(controller);
        area->resize(1400, 900);
        frame = QImage(canvas()->size(), QImage::Format_ARGB32_Premultiplied);
    }

    PageCanvasView* canvas() const { return area->canvasArea()->currentPageView()->scaledCanvas(); }

    void paint()
    {
        QPainter painter(&frame);
        canvas()->render(&painter);
    }

    // Paints until every photo is processed, so that the preview caches are full.
    void warm()
    {
        paint();
        for (int round = 0; round < 2000 && stillProcessing(); ++round) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(2);
        }
        paint();
    }

    bool stillProcessing() const
    {
        for (CanvasElementView* view : canvas()->elementViews())
            if (ProcessedComicImageView* image = view->processedImageView(); image && image->isProcessing())
                return true;
        return false;
    }
};

// One frame of a drag: the first balloon moved one more point through the move handling, then
// the whole canvas repainted at 100 %.
void BM_PageCanvasDragFrame(benchmark::State& state)
{
    static int seed = 0;
    BoundCanvas bound(mixedProject(++seed));
    bound.warm();
    const QUuid dragged = bound.controller.project().pages.first().elements[1].id;
    double dx = 0;
    QElapsedTimer timer;
    qint64 moving = 0;
    for (auto _ : state) {
        dx = dx >= 200 ? 0 : dx + 1;
        timer.start();
        bound.canvas()->moveSelection(dragged, {dx, 0}, false);
        moving += timer.nsecsElapsed();
        bound.paint();
    }
    bound.canvas()->moveSelection(dragged, {dx, 0}, true);
    // The share of a frame spent writing the page and binding the canvas again.
    state.counters["move_ms"] = benchmark::Counter(double(moving) / 1e6 / double(state.iterations()));
}
BENCHMARK(BM_PageCanvasDragFrame)->Unit(benchmark::kMillisecond);

// The first paint of a new canvas on photos it has never seen: pictures still processing show
// their indicator.
void BM_PageCanvasColdFirstPaint(benchmark::State& state)
{
    static int seed = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        const ComicProject project = mixedProject(++seed);
        state.ResumeTiming();
        BoundCanvas bound(project);
        bound.paint();
        state.PauseTiming();
        bound.warm(); // lets the background work finish before the canvas goes
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PageCanvasColdFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

}
