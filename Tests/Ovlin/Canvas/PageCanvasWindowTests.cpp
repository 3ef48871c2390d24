/*
 * Drives the page canvas inside a real window with mouse and key events, then checks selection,
 * guide handling, drawing and accessibility. The fixture opens a project with one known page, and
 * the tests address its elements by their index in the list. Clicks given in page points are
 * scaled by the canvas zoom before they are sent. The guide tests install their own handler, which
 * records what the canvas reports instead of editing the page.
 */
#include <QAccessible>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>

#include "Document/OvlinDocument.h"
#include "Canvas/CanvasElementView.h"
#include "Canvas/CanvasGuideView.h"
#include "Canvas/PageCanvasView.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Canvas/CanvasWindowFixture.h"
#include "Ovlin/Support/OvlinAppFixture.h"
#include "OvlinKit/TestSupport.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/CanvasWorkspaceView.h"
#include "Workspace/RulerPageCanvasView.h"
#include "Workspace/WorkspaceView.h"

using namespace Qt::StringLiterals;

namespace {

// Records the keys that reach a widget.
class KeyRecorder : public QObject {
public:
    QList<int> keys;

protected:
    // Returning false lets every event continue to the widget, so recording does not alter what
    // the keys do.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
};

// A window on a page of three stacked elements, one reaching off the page, a master element
// in empty space and two guides.
class PageCanvasWindowTest : public CanvasWindowTest {
protected:
    // The base SetUp has to run first, because the project is built from the document of the main
    // window. The area stays null if there is no window after opening.
    void SetUp() override
    {
        CanvasWindowTest::SetUp();
        ComicPage page = ComicPage::blank(1);
        page.id = QUuid::createUuid();
        // The first three elements all cover (200, 200), with the caption at index 2 in front. The
        // last spans x = 550 to 750, so its right part lies beyond the page edge.
        page.elements = {
            OvlinTest::plainElement(ComicElementKind::panel, {100, 100, 200, 200}, u"#C0C0C0"_s),
            OvlinTest::plainElement(ComicElementKind::image, {120, 120, 200, 200}, u"#A0A0A0"_s),
            OvlinTest::plainElement(ComicElementKind::caption, {110, 110, 200, 200}, u"#808080"_s),
            OvlinTest::plainElement(ComicElementKind::panel, {550, 650, 200, 100}, u"#000000"_s),
        };
        page.guides = QList<ComicGuide>{{QUuid::createUuid(), ComicGuideAxis::vertical, 450},
                                         {QUuid::createUuid(), ComicGuideAxis::horizontal, 40}};
        ComicMasterPage master{QUuid::createUuid(), u"Master"_s,
                               {OvlinTest::plainElement(ComicElementKind::panel, {350, 350, 80, 80}, u"#FF0000"_s)}};
        // The page refers to its master by id only, so the master must also be put in the
        // project's list for it to be drawn.
        page.masterPageID = master.id;
        ComicProject project = mainWindow()->document()->project();
        project.pages = {page};
        project.masterPages = QList<ComicMasterPage>{master};
        openProject(project);
        if (window)
            area = qobject_cast<WorkspaceView*>(window->content())->canvasArea();
    }

    QUuid id(int index) { return page().elements[index].id; }

    // Takes page points and sends widget pixels: (200, 200) at zoom 2 is clicked at (400, 400).
    void click(CanvasPoint point, Qt::KeyboardModifiers modifiers = {})
    {
        const QPoint position(qRound(point.x * canvas->zoom()), qRound(point.y * canvas->zoom()));
        QTest::mouseClick(canvas, Qt::LeftButton, modifiers, position);
    }

    CanvasWorkspaceView* area = nullptr;
};

}

TEST_F(PageCanvasWindowTest, ClicksChangeTheSelectionAtEveryZoomAndNeverThePage)
{
    // Selection is view state, not document content. The project, undo count and modified flag are
    // compared at the end to show that no click leaked into them.
    const ComicProject before = window->document()->project();
    const int steps = window->undoStack()->count();
    EXPECT_EQ(workspace().state().selectedPageID(), std::optional<QUuid>(page().id));
    const CanvasPoint stacked{200, 200};
    for (const double zoom : {1.0, 2.0}) {
        workspace().state().setZoom(zoom);
        // An assertion that stops the test, since click() scales by this zoom and every later hit
        // would otherwise land elsewhere.
        ASSERT_EQ(canvas->zoom(), zoom);
        click({20, 20});
        EXPECT_TRUE(workspace().state().selectedElementIDs().isEmpty());

        click(stacked);
        EXPECT_EQ(workspace().state().selectedElementID(), std::optional<QUuid>(id(2)));
        // The plain click left the caption (2) primary, so Ctrl steps to 1, then 0, then wraps to
        // 2.
        for (const int expected : {1, 0, 2}) {
            click(stacked, Qt::ControlModifier);
            EXPECT_EQ(workspace().state().selectedElementID(), std::optional<QUuid>(id(expected))) << zoom;
        }
        // From primary 2 the next one back is 1, which joins the selection and becomes primary.
        click(stacked, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(workspace().state().selectedElementIDs(), (QSet<QUuid>{id(2), id(1)}));
        EXPECT_TRUE(canvas->elementView(id(1))->isPrimarySelection());
        EXPECT_TRUE(canvas->elementView(id(2))->isSelected());

        // The master element is drawn but never hit: a click there is a click on empty space.
        click({390, 390}, Qt::ShiftModifier);
        // Shift on empty space keeps both selected elements, while the plain click after it clears
        // them.
        EXPECT_EQ(workspace().state().selectedElementIDs().size(), 2);
        click({390, 390});
        EXPECT_TRUE(workspace().state().selectedElementIDs().isEmpty());
        EXPECT_EQ(workspace().state().selectedElementID(), std::nullopt);
    }
    EXPECT_EQ(window->document()->project(), before);
    EXPECT_EQ(window->undoStack()->count(), steps);
    EXPECT_FALSE(window->isWindowModified());
}

TEST_F(PageCanvasWindowTest, AFocusedGuideTakesDeleteAndOtherwiseTheKeyPassesOn)
{
    QList<std::pair<QUuid, std::optional<double>>> reports;
    // Reports made during a drag are skipped. A finished report without a position stands for a
    // request to remove the guide.
    canvas->setGuideHandler([&](const ComicGuide& guide, std::optional<double> position, bool finished) {
        if (finished)
            reports.append({guide.id, position});
    });
    KeyRecorder passedOn;
    // Qt passes a key event that a widget ignores on to its parent, so a filter on the page view
    // sees just the keys the canvas did not take.
    area->currentPageView()->installEventFilter(&passedOn);
    const QUuid vertical = page().guides->at(0).id;

    // This point is on the vertical guide and clear of the elements. The click gives the guide
    // focus but adds no finished report of its own.
    click({450, 500});
    ASSERT_NE(canvas->focusedGuide(), nullptr);
    // An arrow key along the guide's axis moves it by one point, from 450 to 451.
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Delete);
    QTest::keyClick(canvas, Qt::Key_Up); // not this guide's axis
    EXPECT_EQ(reports, (QList<std::pair<QUuid, std::optional<double>>>{{vertical, 451.0}, {vertical, std::nullopt}}));
    EXPECT_EQ(passedOn.keys, QList<int>{Qt::Key_Up});

    // A click on empty space takes focus from the guide, so the next Delete reaches the page view
    // and the handler gets no third report.
    click({20, 500});
    EXPECT_EQ(canvas->focusedGuide(), nullptr);
    QTest::keyClick(canvas, Qt::Key_Delete);
    EXPECT_EQ(reports.size(), 2);
    EXPECT_EQ(passedOn.keys, (QList<int>{Qt::Key_Up, Qt::Key_Delete}));
    EXPECT_EQ(window->undoStack()->count(), 0);
}

TEST_F(PageCanvasWindowTest, NothingIsDrawnOutsideThePage)
{
    workspace().state().setZoom(2);
    const QImage image = area->row()->grab().toImage();
    // The grabbed image covers the whole row, so the page's rectangle is mapped into the row's
    // coordinates. Using these as pixel positions holds at a device pixel ratio of 1.
    const QRect page(canvas->mapTo(area->row(), QPoint(0, 0)), canvas->size());
    // Page y = 700 runs through the middle of the black element, which spans 650 to 750.
    const int row = page.top() + 700 * 2;
    EXPECT_LT(qGray(image.pixel(page.left() + 580 * 2, row)), 40); // the element inside the page
    // The scan begins at the third pixel beyond the page, as QRect::right() is the last column
    // inside it. Any spill of the black element would show as a gray near 0.
    for (int x = page.right() + 3; x < image.width(); ++x)
        EXPECT_GT(qGray(image.pixel(x, row)), 150) << x;
    // The master element is drawn beneath the page's own.
    EXPECT_EQ(image.pixelColor(page.left() + 390 * 2, page.top() + 390 * 2), QColor(255, 0, 0));
}

TEST_F(PageCanvasWindowTest, AssistiveTechnologySeesElementsAndGuidesAndTheNewPrimary)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(canvas);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), u"Comic page canvas"_s);
    EXPECT_EQ(canvas->objectName(), u"comic-page-canvas"_s);
    // Four page elements come first in stacking order, then two guides in list order. The master
    // element is not among them, so index 2 is the caption and index 5 the second guide.
    ASSERT_EQ(iface->childCount(), 6);
    EXPECT_EQ(iface->child(2)->text(QAccessible::Name), u"Caption element"_s);
    EXPECT_EQ(iface->child(2)->object()->objectName(),
              u"canvas-element-caption-"_s + id(2).toString(QUuid::WithoutBraces).toUpper());
    QAccessibleInterface* guide = iface->child(5);
    EXPECT_EQ(guide->text(QAccessible::Name), u"Horizontal guide at 40 points"_s);
    EXPECT_EQ(guide->object()->objectName(), u"canvas-guide-horizontal-"_s
                                                 + page().guides->at(1).id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(guide->text(QAccessible::Description), u"Drag to move. Double-click or press Delete to remove."_s);
    ASSERT_NE(guide->actionInterface(), nullptr);
    // Increase and decrease let assistive technology move the guide without a pointer.
    EXPECT_EQ(guide->actionInterface()->actionNames(),
              (QStringList{QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()}));
    EXPECT_EQ(iface->indexOfChild(guide), 5);

    // The focus event itself reaches assistive technology only on a platform that has it.
    QSignalSpy announced(canvas, &PageCanvasView::primaryElementAnnounced);
    click({200, 200});
    ASSERT_EQ(announced.count(), 1);
    EXPECT_EQ(announced.first().at(0).value<QUuid>(), id(2));
    // The second argument is the element's index, which here equals its position among the
    // accessible children.
    EXPECT_EQ(announced.first().at(1).toInt(), 2);
    click({200, 200}, Qt::ShiftModifier); // the primary becomes none: nothing to announce
    EXPECT_EQ(announced.count(), 1);

    // Hidden guides leave the children; their strips take no clicks.
    workspace().setShowRulers(false);
    EXPECT_EQ(iface->childCount(), 4);
}

TEST_F(PageCanvasWindowTest, AGuideIsHoveredAndDraggedOffThePage)
{
    // Unlike the Delete test, this keeps unfinished reports too, so the full sequence of a drag
    // can be compared.
    QList<std::pair<std::optional<double>, bool>> reports;
    canvas->setGuideHandler([&](const ComicGuide&, std::optional<double> position, bool finished) {
        reports.append({position, finished});
    });
    const QUuid vertical = page().guides->at(0).id;
    // The pointer passing over the strip with no button down.
    const auto hover = [this](QPoint position) {
        // The event is built by hand and sent directly, so it arrives at once and carries no
        // pressed button. Positions in this test are widget pixels that match page points only at
        // zoom 1.
        QMouseEvent move(QEvent::MouseMove, position, canvas->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
    };
    // Three pixels from the line at 450 is still within the guide's strip; 470 is outside it, and
    // the line and cursor go back to normal.
    hover(QPoint(453, 500));
    EXPECT_TRUE(canvas->guideView(vertical)->isHovered());
    EXPECT_EQ(canvas->guideView(vertical)->lineWidth(), 2);
    EXPECT_EQ(canvas->cursor().shape(), Qt::SplitHCursor);
    hover(QPoint(470, 500));
    EXPECT_FALSE(canvas->guideView(vertical)->isHovered());
    EXPECT_EQ(canvas->cursor().shape(), Qt::ArrowCursor);

    // The press is one pixel off the line, yet the first report is 300, not 299: the guide goes to
    // the pointer and keeps no grab offset. At -30 the running position is held at 0, and only the
    // release there reports removal.
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(451, 500));
    QTest::mouseMove(canvas, QPoint(300, 500));
    QTest::mouseMove(canvas, QPoint(-30, 500));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(-30, 500));
    EXPECT_EQ(reports, (QList<std::pair<std::optional<double>, bool>>{{300.0, false}, {0.0, false}, {std::nullopt, true}}));
    EXPECT_EQ(workspace().state().selectedElementID(), std::nullopt); // a drag is no click
}
