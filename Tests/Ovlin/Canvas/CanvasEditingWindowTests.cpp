#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <cmath>
#include <numbers>

#include "Canvas/ComicImagePreviewCache.h"
#include "Canvas/ComicProgressIndicator.h"
#include "Canvas/PathLetteringView.h"
#include "Canvas/ProcessedComicImageView.h"
#include "Ovlin/Canvas/CanvasWindowFixture.h"
#include "Ovlin/Support/ImportPictures.h"

using namespace Qt::StringLiterals;

namespace {

class CanvasEditingWindowTest : public CanvasWindowTest {
protected:
    void selectLettering()
    {
        workspace().state().setSelectedElementIDs({element(lettering).id});
        workspace().state().setSelectedElementID(element(lettering).id);
    }

    // Drags with the pointer from one page point to another; returns the translation the
    // canvas saw, in page points.
    QPointF drag(QPointF from, QPointF to)
    {
        const QPoint start = at(from);
        const QPoint end = at(to);
        QTest::mousePress(canvas, Qt::LeftButton, {}, start);
        for (const double t : {0.25, 0.5, 0.75, 1.0})
            QTest::mouseMove(canvas, start + (end - start) * t);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, end);
        return QPointF(end - start) / canvas->zoom();
    }

    void expectPoint(CanvasPoint actual, QPointF expected, double tolerance = 1e-9)
    {
        EXPECT_NEAR(actual.x, expected.x(), tolerance);
        EXPECT_NEAR(actual.y, expected.y(), tolerance);
    }
};

const QList<QPointF> defaultPath{{0.08, 0.68}, {0.34, 0.34}, {0.66, 0.34}, {0.92, 0.68}};

}

// The sample lettering in path mode, without a stored path: dragging its second handle stores the
// four default points with that one moved, in one undo step.
TEST_F(CanvasEditingWindowTest, DraggingAPathPointIsOneUndoStep)
{
    openSample([](ComicPage& page) { page.elements.writable(lettering).letteringMode = ComicLetteringMode::path; });
    selectLettering();
    const ComicProject before = project();
    const CanvasRect frame = element(lettering).frame;
    const QPointF handle(frame.minX() + 0.34 * frame.width(), frame.minY() + 0.34 * frame.height());
    const QPointF moved = drag(handle, handle + QPointF(48, 0));

    ASSERT_TRUE(element(lettering).letteringPath.has_value());
    const QList<CanvasPoint> path = *element(lettering).letteringPath;
    ASSERT_EQ(path.size(), 4);
    expectPoint(path[0], defaultPath[0]);
    expectPoint(path[1], {0.34 + moved.x() / frame.width(), 0.34});
    EXPECT_EQ(element(lettering).frame, frame);
    ASSERT_EQ(stack().count(), 1);
    EXPECT_EQ(stack().undoText(), u"Edit Lettering Path"_s);
    const ComicProject after = project();
    stack().undo();
    EXPECT_EQ(project(), before);
    EXPECT_EQ(stack().redoText(), u"Edit Lettering Path"_s);
    stack().redo();
    EXPECT_EQ(project(), after);
}

// On lettering turned by 30 degrees every handle lies on the point the glyphs follow, turned with
// the element, and a drag along the turned line moves its point along the path's own x axis.
TEST_F(CanvasEditingWindowTest, OnTurnedLetteringEachHandleSitsOnItsDrawnPoint)
{
    openSample([](ComicPage& page) {
        ComicElement& text = page.elements.writable(lettering);
        text.letteringMode = ComicLetteringMode::path;
        text.letteringPath = QList<CanvasPoint>{{0.08, 0.68}, {0.34, 0.34}, {0.66, 0.34}, {0.92, 0.68}};
        text.rotationDegrees = 30;
    });
    selectLettering();
    const CanvasRect frame = element(lettering).frame;
    const QPointF centre(frame.center().x, frame.center().y);
    const double angle = 30 * std::numbers::pi / 180;
    const QPointF along(std::cos(angle), std::sin(angle)); // the turned frame's x axis on the page
    const QList<QPointF> followed = PathLetteringView::forElement(element(lettering), {frame.width(), frame.height()})
                                        .pathPoints({frame.width(), frame.height()});
    ASSERT_EQ(followed.size(), 4);
    for (int index = 0; index < 4; ++index) {
        // The drawn point: in the frame, then turned about its centre as the element view turns it.
        const QPointF local = followed[index] + QPointF(frame.minX(), frame.minY()) - centre;
        const QPointF drawn = centre + QPointF(local.x() * std::cos(angle) - local.y() * std::sin(angle),
                                               local.x() * std::sin(angle) + local.y() * std::cos(angle));
        const QList<CanvasPoint> before = *element(lettering).letteringPath;
        drag(drawn, drawn + along * (index == 3 ? -30 : 30));
        const QList<CanvasPoint> after = *element(lettering).letteringPath;
        for (int other = 0; other < 4; ++other) {
            if (other == index)
                continue;
            expectPoint(after[other], {before[other].x, before[other].y});
        }
        // The pointer lands on whole pixels: the point moves along x within half a pixel of 30.
        const double step = (index == 3 ? -30.0 : 30.0) / frame.width();
        expectPoint(after[index], {before[index].x + step, before[index].y}, 0.71 / canvas->zoom() / frame.height());
    }
    EXPECT_EQ(stack().count(), 4);
}

// A photo's file URL, with the same URI as text as file managers send it, dropped on the second
// panel fills that panel and selects it; one undo takes it out again.
TEST_F(CanvasEditingWindowTest, APhotoDroppedOnThePanelFillsItInOneStep)
{
    openSample();
    const QString path = folder.filePath(u"photo.jpg"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ImportPictures::encoded(ImportPictures::marked(600, 400), "jpg"));
    file.close();

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    data.setText(QUrl::fromLocalFile(path).toString());
    const ComicProject before = project();
    const CanvasRect panel = element(secondPanel).frame;
    const QPoint point = at(QPointF(panel.center().x, panel.center().y));

    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(canvas, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(canvas, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The photo is read off the GUI thread and lands when it is ready.
    ASSERT_TRUE(QTest::qWaitFor([this] { return element(secondPanel).imageData.has_value(); }));

    EXPECT_EQ(page().elements.size(), before.pages.first().elements.size());
    EXPECT_TRUE(element(secondPanel).imageData.has_value());
    EXPECT_EQ(element(secondPanel).imageContentMode, std::optional<ComicImageContentMode>(ComicImageContentMode::fill));
    EXPECT_EQ(workspace().state().selectedElementID(), std::optional<QUuid>(element(secondPanel).id));
    EXPECT_EQ(workspace().state().selectedElementIDs(), QSet<QUuid>{element(secondPanel).id});
    ASSERT_EQ(stack().count(), 1);
    EXPECT_EQ(stack().undoText(), u"Edit Page"_s);
    stack().undo();
    EXPECT_EQ(project(), before);
}

// A page-wide change hands every element view a new element whose photo is the one it holds:
// on a crowded page (1,000 elements, 250 photos of their own) a nudge of everything and its undo
// hash no photo and keep every processed picture.
TEST_F(CanvasEditingWindowTest, APageWideNudgeAndItsUndoHashNoPhoto)
{
    openSample([](ComicPage& page) {
        page.elements = {};
        for (int i = 0; i < 1000; ++i) {
            const CanvasPoint centre{30.0 + (i % 25) * 22, 30.0 + (i / 25) * 18};
            ComicElement element = ComicElement::make(i % 4 == 0 ? ComicElementKind::panel : ComicElementKind::caption, centre);
            element.frame = CanvasRect(centre.x - 10, centre.y - 7, 20, 14);
            if (element.kind == ComicElementKind::panel) {
                QImage photo(4, 4, QImage::Format_RGB32);
                photo.fill(qRgb(i % 256, i / 256 * 60, 90));  // each photo of its own
                element.imageData = ImportPictures::encoded(photo, "png");
            }
            page.elements.append(element);
        }
    });
    const auto processing = [this] {
        const QList<CanvasElementView*>& views = canvas->elementViews();
        return std::any_of(views.cbegin(), views.cend(), [](CanvasElementView* view) {
            return view->processedImageView() && view->processedImageView()->isProcessing();
        });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !processing(); }, 30000));
    const auto pictures = [this] {
        QList<qint64> keys;
        for (CanvasElementView* view : canvas->elementViews())
            if (view->processedImageView())
                keys.append(view->processedImageView()->image().cacheKey());
        return keys;
    };
    const QList<qint64> shown = pictures();
    ASSERT_EQ(shown.size(), 250);
    QSet<QUuid> everything;
    for (const ComicElement& element : page().elements)
        everything.insert(element.id);
    workspace().state().setSelectedElementIDs(everything);
    const ComicPage before = page();
    const qint64 digests = ComicImagePreviewCache::digestCount();

    const auto shows = [this](const ComicPage& shownPage) {
        return QTest::qWaitFor([&] { return canvas->elementViews().last()->element() == shownPage.elements.last(); });
    };
    workspace().selection().nudgeSelection(1, 0);
    EXPECT_EQ(page().elements.last().frame.origin.x, before.elements.last().frame.origin.x + 1);
    EXPECT_TRUE(shows(page()));
    stack().undo();
    EXPECT_EQ(page(), before);
    EXPECT_TRUE(shows(before));

    EXPECT_EQ(ComicImagePreviewCache::digestCount(), digests);
    EXPECT_FALSE(processing());
    EXPECT_EQ(pictures(), shown);
}
