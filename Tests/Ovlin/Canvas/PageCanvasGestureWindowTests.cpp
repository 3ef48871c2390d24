#include <QAccessible>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>

#include "Document/OvlinDocument.h"
#include "Canvas/PageCanvasView.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Canvas/CanvasWindowFixture.h"
#include "Ovlin/Support/ImportPictures.h"
#include "Ovlin/Support/OvlinAppFixture.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/CanvasWorkspaceView.h"
#include "Workspace/RulerPageCanvasView.h"
#include "Workspace/WorkspaceView.h"

using namespace Qt::StringLiterals;

namespace {

// A window on the sample page (three panels, a caption, a balloon and lettering) with one
// vertical guide at 450, dragged with the pointer in page points.
class PageCanvasGestureWindowTest : public CanvasWindowTest {
protected:
    void SetUp() override
    {
        CanvasWindowTest::SetUp();
        openSample([](ComicPage& page) {
            page.guides = QList<ComicGuide>{{QUuid::createUuid(), ComicGuideAxis::vertical, 450}};
        });
    }

    QPoint at(CanvasPoint point) const
    {
        return QPoint(qRound(point.x * canvas->zoom()), qRound(point.y * canvas->zoom()));
    }
    void press(CanvasPoint point) { QTest::mousePress(canvas, Qt::LeftButton, {}, at(point)); }
    void moveTo(CanvasPoint from, CanvasPoint to)
    {
        for (const double t : {0.25, 0.5, 0.75, 1.0})
            QTest::mouseMove(canvas, at({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}));
    }
    void release(CanvasPoint point) { QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(point)); }
    void drag(CanvasPoint from, CanvasPoint to)
    {
        press(from);
        moveTo(from, to);
        release(to);
    }

    // The last step is `label`: undo gives `before` back, redo what it undid.
    void expectOneStep(const ComicProject& before, const QString& label, int stepsBefore)
    {
        ASSERT_EQ(stack().count(), stepsBefore + 1);
        EXPECT_EQ(stack().undoText(), label);
        const ComicProject after = project();
        stack().undo();
        EXPECT_EQ(project(), before);
        stack().redo();
        EXPECT_EQ(project(), after);
        EXPECT_EQ(stack().undoText(), label);
    }

    static constexpr int balloon = 4;
};

}

TEST_F(PageCanvasGestureWindowTest, TheBalloonSnapsToThePanelCentreLine)
{
    const ComicProject before = project();
    const CanvasPoint centre = element(balloon).frame.center();
    press(centre);
    moveTo(centre, {centre.x + 12, centre.y});
    // Its centre 195 is 3 from the first panel's centre line.
    EXPECT_EQ(element(balloon).frame, CanvasRect(103, 92, 190, 104));
    EXPECT_EQ(canvas->verticalSnapLines(), QList<double>{198});
    release({centre.x + 12, centre.y});
    EXPECT_TRUE(canvas->verticalSnapLines().isEmpty());
    EXPECT_EQ(element(balloon).attachedPanelID, std::optional<QUuid>(element(0).id));
    EXPECT_EQ(workspace().state().selectedElementID(), std::optional<QUuid>(element(balloon).id));
    expectOneStep(before, u"Move Elements"_s, 0);
}

// A drag's writes reach the canvas as what they changed: the window hands it no new inputs (it
// does for every making of the canvas area), it reads the page whole not once, and it shows
// again only the view of the element that moves, once a write.
TEST_F(PageCanvasGestureWindowTest, ADragShowsAgainOnlyTheElementItMoves)
{
    constexpr int caption = 3;
    const QUuid moved = element(caption).id;
    const CanvasRect frame = element(caption).frame;
    QList<QSet<QUuid>> written;
    QObject::connect(&workspace(), &WorkspaceController::projectChanged, canvas,
                     [&written](const ProjectChange& change) { written.append(change.elements); });
    const PageCanvasView::ReadCounts before = canvas->readCounts();

    drag(frame.center(), {frame.center().x + 40, frame.center().y + 24});
    ASSERT_NE(element(caption).frame, frame);
    ASSERT_FALSE(written.isEmpty());
    for (const QSet<QUuid>& elements : std::as_const(written))
        EXPECT_EQ(elements, QSet<QUuid>{moved});
    const PageCanvasView::ReadCounts after = canvas->readCounts();
    EXPECT_EQ(after.inputs, before.inputs);
    EXPECT_EQ(after.wholeReads, before.wholeReads);
    EXPECT_EQ(after.elementViewSyncs - before.elementViewSyncs, written.size());
    EXPECT_EQ(canvas->elementView(moved)->element(), element(caption));
    EXPECT_TRUE(canvas->elementView(moved)->isSelected());
}

// The element's selection write reaches the window, which shows it on the canvas while the
// element's own drag is still being handled: the drag must carry on with the whole group.
TEST_F(PageCanvasGestureWindowTest, DraggingAnUnselectedGroupedElementMovesAndSelectsItsGroup)
{
    constexpr int caption = 3;
    workspace().state().setSelectedElementIDs({element(secondPanel).id, element(caption).id});
    workspace().selection().groupSelection();
    workspace().state().setSelectedElementIDs({});
    workspace().state().setSelectedElementID(std::nullopt);
    ASSERT_TRUE(element(caption).groupID.has_value());
    const ComicProject before = project();
    const CanvasRect panelFrame = element(secondPanel).frame;
    const CanvasRect captionFrame = element(caption).frame;
    ASSERT_TRUE(workspace().state().selectedElementIDs().isEmpty());

    drag({100, 430}, {140, 470});
    const CanvasPoint moved{element(caption).frame.origin.x - captionFrame.origin.x,
                            element(caption).frame.origin.y - captionFrame.origin.y};
    EXPECT_NE(moved, (CanvasPoint{0, 0}));
    EXPECT_EQ(element(secondPanel).frame,
              CanvasRect({panelFrame.origin.x + moved.x, panelFrame.origin.y + moved.y}, panelFrame.size));
    EXPECT_EQ(workspace().state().selectedElementIDs(), (QSet<QUuid>{element(secondPanel).id, element(caption).id}));
    EXPECT_EQ(workspace().state().selectedElementID(), std::optional<QUuid>(element(caption).id));
    EXPECT_TRUE(canvas->elementView(element(secondPanel).id)->isSelected());
    expectOneStep(before, u"Move Elements"_s, 1);
}

// A drop reaches the window's import: a photo file lands in the panel under the pointer once it
// is read, and a URL that is no local file is refused.
TEST_F(PageCanvasGestureWindowTest, ADroppedPhotoFileGoesIntoThePanelUnderThePointer)
{
    const QString photo = folder.filePath(u"photo.jpg"_s);
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ImportPictures::encoded(ImportPictures::marked(300, 200), "jpg"));
    file.close();

    const auto dropUrls = [this](const QList<QUrl>& urls, CanvasPoint point) {
        QMimeData data;
        data.setUrls(urls);
        // A drop reaches only the widget that took the drag's entry.
        QDragEnterEvent enter(at(point), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvas, &enter);
        QDropEvent event(QPointF(at(point)), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(canvas, &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(dropUrls({QUrl(u"https://example.com/photo.jpg"_s)}, {480, 400}));
    ASSERT_TRUE(dropUrls({QUrl::fromLocalFile(photo)}, {480, 400}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return element(2).imageData.has_value(); }));
    EXPECT_FALSE(element(secondPanel).imageData.has_value());
    EXPECT_EQ(workspace().state().selectedElementIDs(), QSet<QUuid>{element(2).id});
    EXPECT_EQ(stack().undoText(), u"Edit Page"_s);
}

TEST_F(PageCanvasGestureWindowTest, TheBottomRightHandleResizesAtEveryZoom)
{
    workspace().state().setSelectedElementIDs({element(balloon).id});
    workspace().state().setSelectedElementID(element(balloon).id);
    for (const double zoom : {1.0, 2.0}) {
        workspace().state().setZoom(zoom);
        const ComicProject before = project();
        // The handle box is the frame grown by 4: its bottom-right corner is (282, 200).
        drag({282, 200}, {232, 220});
        EXPECT_EQ(element(balloon).frame, CanvasRect(88, 92, 140, 124)) << zoom;
        // The undone step of the first round is dropped by the second.
        expectOneStep(before, u"Resize Element"_s, 0);
        stack().undo();
    }
}

TEST_F(PageCanvasGestureWindowTest, TheKnobTurnsTheBalloon)
{
    workspace().state().setSelectedElementIDs({element(balloon).id});
    workspace().state().setSelectedElementID(element(balloon).id);
    const ComicProject before = project();
    // The knob's circle: horizontally centred, 11.5 points above the frame.
    const CanvasPoint knob{183, 80.5};
    EXPECT_EQ(canvas->cursorAt(knob).shape(), Qt::BitmapCursor);
    EXPECT_EQ(canvas->cursorAt({282, 200}).shape(), Qt::SizeFDiagCursor);
    EXPECT_EQ(canvas->cursorAt({183, 144}).shape(), Qt::SizeAllCursor);
    // The handles and the knob are the balloon's accessible children while it is primary.
    QAccessibleInterface* balloonAccessible = QAccessible::queryAccessibleInterface(canvas->elementView(element(balloon).id));
    ASSERT_EQ(balloonAccessible->childCount(), 9);
    EXPECT_EQ(balloonAccessible->child(0)->text(QAccessible::Name), u"Resize from top Left"_s);
    EXPECT_EQ(balloonAccessible->child(8)->text(QAccessible::Name), u"Rotate element"_s);
    EXPECT_EQ(balloonAccessible->indexOfChild(balloonAccessible->child(4)), 4);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(canvas->elementView(element(0).id))->childCount(), 0);

    drag(knob, {knob.x + 90, knob.y + 10});
    EXPECT_EQ(element(balloon).rotationDegrees, 90);
    expectOneStep(before, u"Rotate Element"_s, 0);
}

TEST_F(PageCanvasGestureWindowTest, GuidesAreMovedAndDeletedInOneStepEach)
{
    ComicProject before = project();
    drag({450, 700}, {460, 700});
    EXPECT_EQ(page().guides->first().position, 460);
    expectOneStep(before, u"Move Guide"_s, 0);

    before = project();
    QTest::mouseDClick(canvas, Qt::LeftButton, {}, at({460, 700}));
    EXPECT_TRUE(page().guides->isEmpty());
    expectOneStep(before, u"Delete Guide"_s, 1);

    stack().undo();
    before = project();
    drag({460, 700}, {650, 700});
    EXPECT_TRUE(page().guides->isEmpty());
    expectOneStep(before, u"Move Guide"_s, 1);
}

TEST_F(PageCanvasGestureWindowTest, TheMarqueeSelectsTheThirdPanelAndTheLettering)
{
    const ComicProject before = project();
    drag({10, 700}, {600, 500});
    EXPECT_EQ(workspace().state().selectedElementIDs(), (QSet<QUuid>{element(2).id, element(lettering).id}));
    EXPECT_EQ(workspace().state().selectedElementID(), std::optional<QUuid>(element(lettering).id));
    EXPECT_EQ(project(), before);
    EXPECT_EQ(stack().count(), 0);
}

TEST_F(PageCanvasGestureWindowTest, ADragCutOffByHidingTheWindowLeavesTheNextEditItsOwnStep)
{
    const ComicProject before = project();
    const CanvasPoint centre = element(balloon).frame.center();
    press(centre);
    moveTo(centre, {centre.x, centre.y + 100});
    window->hide();
    EXPECT_FALSE(workspace().editPath().isContinuousEditOpen());
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const ComicProject moved = project();
    expectOneStep(before, u"Move Elements"_s, 0);

    const CanvasPoint now = element(balloon).frame.center();
    drag(now, {now.x, now.y + 50});
    expectOneStep(moved, u"Move Elements"_s, 1);
}

// A dragged element is one "Move Elements" step that the Edit menu undoes and redoes, and the
// moved page is what a saved copy opens with again.
TEST_F(PageCanvasGestureWindowTest, ADragUndoesAndRedoesFromTheEditMenuAndReopens)
{
    const ComicProject before = project();
    const CanvasPoint centre = element(lettering).frame.center();
    drag(centre, {centre.x + 40, centre.y + 30});
    const ComicProject moved = project();
    ASSERT_NE(moved, before);
    EXPECT_EQ(window->undoAction()->text(), u"Undo Move Elements"_s);

    window->undoAction()->trigger();
    EXPECT_EQ(project(), before);
    window->redoAction()->trigger();
    EXPECT_EQ(project(), moved);

    const QString path = folder.filePath(u"Moved.ovlin"_s);
    ComicPackageDisk::write(ComicProjectPackage::encode(moved), path);
    OvlinMainWindow* reopened = openDocument(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->document()->project().pages.first().elements,
              moved.pages.first().elements);
}

// A package from elsewhere whose page holds one id three times opens with three ids, the first
// holder keeping it and a balloon attached to it staying so: each panel has a view of its own, a
// drag moves the panel dragged alone, and the save writes exactly that.
TEST_F(PageCanvasGestureWindowTest, RepeatedIdsOpenToldApartAndADragSavesOnlyTheDraggedPanel)
{
    const QUuid shared = QUuid::createUuid();
    const QList<CanvasPoint> origins = {{40, 40}, {320, 40}, {40, 330}};
    ComicPage repeating = ComicPage::blank(1);
    for (const CanvasPoint origin : origins) {
        ComicElement panel = ComicElement::make(ComicElementKind::panel, {0, 0});
        panel.id = shared;
        panel.frame = {origin, {200, 200}};
        repeating.elements.append(panel);
    }
    ComicElement balloon = ComicElement::make(ComicElementKind::balloon, {140, 140});
    balloon.attachedPanelID = shared;
    repeating.elements.append(balloon);
    ComicProject project = mainWindow()->document()->project();
    project.pages = {repeating};
    const QString path = folder.filePath(u"Repeated.ovlin"_s);
    window = openSavedProject(project, path);
    ASSERT_NE(window, nullptr);
    canvas = qobject_cast<WorkspaceView*>(window->content())->canvasArea()->currentPageView()->scaledCanvas();

    const ComicElementList opened = page().elements;
    ASSERT_EQ(opened.size(), 4);
    EXPECT_EQ(opened[0].id, shared);
    EXPECT_EQ((QSet<QUuid>{opened[0].id, opened[1].id, opened[2].id}).size(), 3);
    EXPECT_EQ(opened[3].attachedPanelID, std::optional(shared));
    EXPECT_EQ(canvas->elementViews().size(), 4);
    EXPECT_FALSE(window->isWindowModified());

    drag({420, 140}, {450, 170});
    window->saveAction()->trigger();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->document()->isSaving(); }, 20000));
    EXPECT_FALSE(window->isWindowModified());

    const ComicElementList saved = OvlinDocument::readProject(path).pages.first().elements;
    ASSERT_EQ(saved.size(), 4);
    const QList<CanvasPoint> expected = {{40, 40}, {350, 70}, {40, 330}};
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_EQ(saved[i].id, opened[i].id) << i;
        EXPECT_EQ(saved[i].frame.origin, expected[i]) << i;
    }
    EXPECT_EQ(saved[3].attachedPanelID, std::optional(shared));
}
