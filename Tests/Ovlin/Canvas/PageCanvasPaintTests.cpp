#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

#include "Canvas/CanvasElementView.h"
#include "Canvas/PageCanvasView.h"
#include "Ovlin/Canvas/CanvasTestSupport.h"
#include "Ovlin/Support/ImportPictures.h"
#include "Ovlin/Workspace/WorkspaceTestSupport.h"
#include "Workspace/CanvasWorkspaceView.h"
#include "Workspace/RulerPageCanvasView.h"
#include "Workspace/WorkspaceView.h"

using namespace Qt::StringLiterals;

namespace {

using CanvasTestSupport::makeElement;

// Collects the regions the canvas is asked to paint.
class PaintRecorder : public QObject {
public:
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// The largest difference of any channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* l = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            largest = std::max({largest, std::abs(qRed(l[x]) - qRed(r[x])), std::abs(qGreen(l[x]) - qGreen(r[x])),
                                std::abs(qBlue(l[x]) - qBlue(r[x])), std::abs(qAlpha(l[x]) - qAlpha(r[x]))});
        }
    }
    return largest;
}

// The canvas of a window's content on a workspace, shown without the window.
class PageCanvasPaintTest : public WorkspaceTest {
protected:
    void TearDown() override
    {
        area.reset();
        WorkspaceTest::TearDown();
    }

    void show(const ComicElementList& elements)
    {
        ComicProject project = makeProject(1);
        project.pages[0].elements = elements;
        open(project);
        area = std::make_unique<WorkspaceView>(*controller);
        area->resize(1400, 900);
        area->show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return area->hasAppeared(); }));
        canvas = area->canvasArea()->currentPageView()->scaledCanvas();
        canvas->installEventFilter(&recorder);
        settle();
    }

    // Lets every pending repaint happen, then forgets what was painted.
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        recorder.painted = {};
    }

    void writePage(const std::function<void(ComicPage&)>& change)
    {
        ComicPage page = controller->editPath().currentPage().get();
        change(page);
        controller->editPath().currentPage().set(page);
    }

    QRect widgetRect(const QRectF& pageRect) const
    {
        return QRectF(pageRect.topLeft() * canvas->zoom(), pageRect.size() * canvas->zoom()).toAlignedRect();
    }

    std::unique_ptr<WorkspaceView> area;
    PageCanvasView* canvas = nullptr;
    PaintRecorder recorder;
};

TEST_F(PageCanvasPaintTest, AChangeOfOneElementRepaintsItsOldAndNewBoundsOnly)
{
    const ComicElementList elements{
        makeElement(ComicElementKind::panel, CanvasRect(20, 20, 200, 150)),
        makeElement(ComicElementKind::balloon, CanvasRect(300, 200, 120, 80)),
        makeElement(ComicElementKind::lettering, CanvasRect(40, 300, 200, 90)),
    };
    struct Case {
        const char* name;
        std::function<void(ComicElement&)> change;
    };
    const Case cases[] = {
        {"moved", [](ComicElement& e) { e.frame.origin.x += 40; }},
        {"recoloured", [](ComicElement& e) { e.fillHex = u"#FFCC00"_s; }},
        {"turned", [](ComicElement& e) { e.rotationDegrees = 30; }},
    };
    show(elements);
    for (const Case& c : cases) {
        const CanvasRect before = controller->editPath().currentPage().get().elements[1].frame;
        writePage([&](ComicPage& page) { c.change(page.elements.writable(1)); });
        QCoreApplication::processEvents();
        const CanvasRect after = controller->editPath().currentPage().get().elements[1].frame;
        const QRectF changed = QRectF(before.minX(), before.minY(), before.width(), before.height())
                                   .united(QRectF(after.minX(), after.minY(), after.width(), after.height()));
        const QRect allowed = widgetRect(changed).adjusted(-3, -3, 3, 3);
        EXPECT_FALSE(recorder.painted.isEmpty()) << c.name;
        EXPECT_TRUE(QRegion(allowed).contains(recorder.painted.boundingRect())) << c.name;
        EXPECT_FALSE(recorder.painted.intersects(widgetRect({20, 20, 200, 150}).adjusted(2, 2, -2, -2))) << c.name;
        settle();
    }

    // Selecting an element repaints its outline and handles, which reach past its frame.
    controller->state().setSelectedElementIDs({elements[2].id});
    controller->state().setSelectedElementID(elements[2].id);
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.painted.boundingRect().contains(widgetRect({36, 280, 208, 114}).adjusted(1, 1, -1, -1)));
    EXPECT_FALSE(recorder.painted.intersects(widgetRect({20, 20, 200, 150}).adjusted(2, 2, -2, -2)));
}

TEST(CanvasElementViewPicture, IsKeptWhileNothingItShowsChangesAndMadeAgainWhenItDoes)
{
    ComicElement lettering = makeElement(ComicElementKind::lettering, CanvasRect(20, 20, 200, 90));
    lettering.text = u"BLAM!"_s;
    lettering.strokeWidth = 3;
    CanvasElementView view(lettering);
    view.setCanvasSize({600, 600});
    QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
    const auto paintAt = [&](double zoom) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(zoom, zoom);
        view.paint(painter);
    };

    paintAt(1);
    EXPECT_EQ(view.contentRenderCount(), 1);
    paintAt(1);
    view.setSelected(true); // drawn over the picture, not in it
    paintAt(1);
    EXPECT_EQ(view.contentRenderCount(), 1);

    // Moved by whole pixels: the same picture, drawn where the element now stands.
    ComicElement moved = lettering;
    moved.frame.origin = {70, 120};
    view.setSelected(false);
    view.setElement(moved);
    paintAt(1);
    EXPECT_EQ(view.contentRenderCount(), 1);
    const QImage fromPicture = image;
    CanvasElementView fresh(moved);
    fresh.setCanvasSize({600, 600});
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        fresh.paint(painter);
    }
    EXPECT_LE(largestDifference(fromPicture, image), 0);

    ComicElement retold = moved;
    retold.text = u"POW!"_s;
    view.setElement(retold);
    paintAt(1);
    EXPECT_EQ(view.contentRenderCount(), 2);
    paintAt(2);
    EXPECT_EQ(view.contentRenderCount(), 3);
    const auto freshPaintAt = [&](const ComicElement& element, double zoom) {
        CanvasElementView other(element);
        other.setCanvasSize({600, 600});
        QImage painted(image.size(), image.format());
        painted.fill(Qt::white);
        QPainter painter(&painted);
        painter.scale(zoom, zoom);
        other.paint(painter);
        return painted;
    };

    // Half a pixel off the grid at this zoom: the picture is drawn at the nearest whole pixel at
    // once; moved back (an undo) it is exact again and nothing more is asked.
    ComicElement nudged = retold;
    nudged.frame.origin.x += 0.25;
    QSignalSpy asked(&view, &CanvasElementView::changed);
    view.setElement(nudged);
    paintAt(2);
    EXPECT_EQ(view.contentRenderCount(), 3);
    view.setElement(retold);
    paintAt(2);
    EXPECT_EQ(view.contentRenderCount(), 3);
    EXPECT_EQ(largestDifference(image, freshPaintAt(retold, 2)), 0);
    EXPECT_FALSE(asked.wait(400));

    // Left there, the view asks for a repaint that draws the picture afresh at its exact place.
    view.setElement(nudged);
    paintAt(2);
    EXPECT_EQ(view.contentRenderCount(), 3);
    ASSERT_TRUE(asked.wait(5000));
    paintAt(2);
    EXPECT_EQ(view.contentRenderCount(), 4);
    EXPECT_EQ(largestDifference(image, freshPaintAt(nudged, 2)), 0);
}

// An element standing over the page's right edge: moved further out it shows less of the same
// picture, which serves as it is; moved in, more shows than the picture holds.
TEST(CanvasElementViewPicture, ServesAnElementMovingOutOverThePageEdge)
{
    ComicElement caption = makeElement(ComicElementKind::caption, CanvasRect(540, 100, 100, 60));
    caption.text = u"Meanwhile"_s;
    CanvasElementView view(caption);
    view.setCanvasSize({600, 600});
    const auto paint = [](CanvasElementView& painted) {
        QImage image(700, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painted.paint(painter);
        return image;
    };
    paint(view);
    struct Case {
        double x;
        int renders;
    };
    for (const Case& c : {Case{552, 1}, Case{540, 1}, Case{510, 2}}) {
        ComicElement moved = caption;
        moved.frame.origin.x = c.x;
        view.setElement(moved);
        const QImage kept = paint(view);
        EXPECT_EQ(view.contentRenderCount(), c.renders) << c.x;
        CanvasElementView fresh(moved);
        fresh.setCanvasSize({600, 600});
        EXPECT_EQ(largestDifference(kept, paint(fresh)), 0) << c.x;
    }
}

// The selection outline, drawn from a bitmap, shows as stroking its dashed path does: along
// straight and rounded sides, at zooms that put its edges between pixels.
TEST(CanvasElementViewOutline, ShowsAsTheStrokedDashedPath)
{
    struct Case {
        double cornerRadius;
        double zoom;
        CanvasRect frame;
    };
    for (const Case& c : {Case{0, 1, {20, 20, 140, 60}}, Case{0, 0.63, {20.3, 31.7, 137, 61}},
                          Case{0, 2, {20, 20, 101, 49}}, Case{12, 1, {20, 20, 180, 100}},
                          Case{12, 1.37, {20.4, 20.1, 143, 67}}, Case{40, 0.63, {20, 20, 60, 60}}}) {
        ComicElement panel = makeElement(ComicElementKind::panel, c.frame);
        panel.cornerRadius = c.cornerRadius;
        CanvasElementView view(panel);
        view.setCanvasSize({600, 600});
        QImage drawn(500, 500, QImage::Format_ARGB32_Premultiplied);
        QImage stroked = drawn;
        for (QImage* image : {&drawn, &stroked}) {
            image->fill(Qt::white);
            QPainter painter(image);
            painter.scale(c.zoom, c.zoom);
            view.setSelected(image == &drawn);
            view.paint(painter);
            if (image == &stroked) {
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.strokePath(view.selectionOutline(), CanvasElementView::selectionOutlinePen());
            }
        }
        // Drawn into a bitmap and then over the page, its edges round once more.
        EXPECT_LE(largestDifference(drawn, stroked), 2) << c.cornerRadius << " at " << c.zoom;
    }
}

// Text drawn into its bitmap on another thread before the paint: the paint then only composites
// it, and the page shows what a paint that draws everything itself shows. Panels (placeholder
// icons, pictures) and balloons with pictures are never handed to another thread.
TEST(CanvasElementViewPicture, TextDrawnOnAnotherThreadBeforeThePaintShowsWhatThePaintWouldDraw)
{
    ComicElement lettering = makeElement(ComicElementKind::lettering, CanvasRect(20, 20, 220, 90));
    lettering.text = u"BLAM!"_s;
    lettering.strokeWidth = 3;
    ComicElement caption = makeElement(ComicElementKind::caption, CanvasRect(30, 140, 200, 70));
    caption.text = u"Meanwhile, on the roof"_s;
    ComicElement balloon = makeElement(ComicElementKind::balloon, CanvasRect(260, 40, 160, 110));
    balloon.text = u"Who goes there?"_s;
    ComicElement pictured = balloon;
    pictured.imageData = ImportPictures::encoded(ImportPictures::marked(40, 40), "PNG");
    const ComicElement panel = makeElement(ComicElementKind::panel, CanvasRect(260, 200, 160, 110));

    constexpr double zoom = 1.5;
    const auto paintWith = [&](CanvasElementView& view, QImage& image) {
        QPainter painter(&image);
        painter.scale(zoom, zoom);
        view.paint(painter);
    };
    for (const ComicElement& element : {lettering, caption, balloon}) {
        CanvasElementView view(element);
        view.setCanvasSize({600, 600});
        QImage image(900, 900, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.scale(zoom, zoom);
            ASSERT_TRUE(view.prepareContentPictureElsewhere(painter));
        }
        std::thread elsewhere([&view] { view.renderPreparedContentPicture(); });
        elsewhere.join();
        paintWith(view, image);
        EXPECT_EQ(view.contentRenderCount(), 1) << element.text.toStdString();
        {
            // Now fresh: nothing left to hand over.
            QPainter painter(&image);
            painter.scale(zoom, zoom);
            EXPECT_FALSE(view.prepareContentPictureElsewhere(painter));
        }

        CanvasElementView direct(element);
        direct.setCanvasSize({600, 600});
        QImage expected(900, 900, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        paintWith(direct, expected);
        EXPECT_EQ(largestDifference(image, expected), 0) << element.text.toStdString();
    }
    for (const ComicElement& element : {pictured, panel}) {
        CanvasElementView view(element);
        view.setCanvasSize({600, 600});
        QImage image(900, 900, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.scale(zoom, zoom);
        EXPECT_FALSE(view.prepareContentPictureElsewhere(painter));
    }
}

// A frame of a move (the still page from its bitmaps, the moving elements painted between them)
// shows what a whole paint of the same page shows.
TEST_F(PageCanvasPaintTest, AMoveFramePaintsWhatAWholePaintPaints)
{
    struct Case {
        const char* name;
        std::optional<ComicBlendMode> aboveBlend;
    };
    for (const Case& c : {Case{"over", std::nullopt}, Case{"multiplied above", ComicBlendMode::multiply}}) {
        ComicElementList elements{
            makeElement(ComicElementKind::panel, CanvasRect(20, 20, 300, 250)),
            makeElement(ComicElementKind::balloon, CanvasRect(100, 100, 160, 100)),
            makeElement(ComicElementKind::caption, CanvasRect(150, 150, 200, 80)),
            makeElement(ComicElementKind::lettering, CanvasRect(60, 180, 220, 90)),
        };
        elements.writable(1).text = u"Over here!"_s;
        elements.writable(2).text = u"Meanwhile"_s;
        elements.writable(2).opacity = 0.6;
        elements.writable(3).text = u"ZAP"_s;
        elements.writable(3).blendMode = c.aboveBlend;
        show(elements);
        controller->state().setSelectedElementIDs({elements[1].id});
        controller->state().setSelectedElementID(elements[1].id);

        canvas->moveSelection(elements[1].id, {30, 12}, false);
        QCoreApplication::processEvents();
        const QImage moving = canvas->grab().toImage();
        EXPECT_TRUE(canvas->hasMovingLayers()) << c.name;
        EXPECT_EQ(canvas->movingElements(), QSet<QUuid>{elements[1].id}) << c.name;
        canvas->clearMovingElements();
        const QImage whole = canvas->grab().toImage();
        EXPECT_LE(largestDifference(moving, whole), 2) << c.name;

        canvas->moveSelection(elements[1].id, {30, 12}, true);
        EXPECT_TRUE(canvas->movingElements().isEmpty()) << c.name;
        EXPECT_FALSE(canvas->hasMovingLayers()) << c.name;
    }
}

}
