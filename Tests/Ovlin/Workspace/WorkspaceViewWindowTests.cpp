/*
 * Drives a real main window through its workspace view and checks what the canvas, side panels,
 * menus and undo stack show after a change. Changes go in through the workspace controller, a menu
 * action or synthesized mouse events, and results are read back from the widgets or from the
 * document's project. The fixture clears the stored workspace mode before and after a test,
 * because that setting outlives the window. The two tests that save write to a temporary folder,
 * open the file in a second window and compare it with the first.
 */
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>

#include "Document/OvlinDocument.h"
#include "Canvas/PageCanvasView.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Support/OvlinAppFixture.h"
#include "Ovlin/Support/ToolbarMenus.h"
#include "Workspace/CanvasWorkspaceView.h"
#include "Workspace/RulerPageCanvasView.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceDefaults.h"
#include "Workspace/WorkspaceToolbar.h"
#include "Workspace/WorkspaceView.h"

namespace {

// The launch's new-document window, shown and with its first-show steps run.
class WorkspaceViewWindowTest : public OvlinAppTest {
protected:
    void SetUp() override
    {
        // Removed before the base set-up runs, so a mode left by an earlier run cannot influence
        // the window under test.
        QSettings().remove(WorkspaceDefaults::workspaceModeKey);
        OvlinAppTest::SetUp();
        window = mainWindow();
        view = bringToFront(window);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so tests may use view
        // without checking it again.
        ASSERT_NE(view, nullptr);
    }

    void TearDown() override
    {
        // The base class goes first, so a mode stored while the window shuts down is removed as
        // well.
        OvlinAppTest::TearDown();
        QSettings().remove(WorkspaceDefaults::workspaceModeKey);
    }

    // Dereferences window unchecked, so it may be called only once SetUp has succeeded.
    WorkspaceController& workspace() { return *window->workspaceController(); }

    OvlinMainWindow* window = nullptr;
    WorkspaceView* view = nullptr;
};

}

TEST_F(WorkspaceViewWindowTest, ANewWindowShowsItsFirstPageWithNoSheetOpen)
{
    // The expected id is wrapped in an optional so that a missing selection fails the comparison
    // instead of being dereferenced.
    EXPECT_EQ(workspace().state().selectedPageID(), std::optional<QUuid>(window->document()->project().pages.first().id));
    // The fixture counts the template offer as made, so no chooser stands over the window.
    EXPECT_TRUE(workspace().state().hasOfferedInitialTemplate());
    EXPECT_FALSE(workspace().state().isPresented(WorkspaceSheet::templateChooser));
    EXPECT_EQ(view->openSheet(), std::nullopt);
    EXPECT_FALSE(window->isWindowModified());
}

TEST_F(WorkspaceViewWindowTest, ThePageIsScaledByTheZoomAndTheRowInsetAroundIt)
{
    const ComicPage& page = window->document()->project().pages.first();
    // The sizes below are written as plain numbers, so the page size they derive from is pinned
    // first.
    ASSERT_EQ(page.width, 612);
    ASSERT_EQ(page.height, 792);
    workspace().state().setZoom(2);
    RulerPageCanvasView* pageView = view->canvasArea()->currentPageView();
    // At zoom 2 the page measures 612 × 2 = 1224 by 792 × 2 = 1584.
    EXPECT_EQ(pageView->scaledCanvas()->size(), QSize(1224, 1584));
    // The rulers add their 24 points along the top and the left.
    ASSERT_TRUE(workspace().showRulers());
    // The 64 is an inset of 32 on both sides of the page view, which gives a row of 1312 by 1672.
    EXPECT_EQ(view->canvasArea()->row()->size(), QSize(24 + 1224 + 64, 24 + 1584 + 64));

    workspace().setShowRulers(false);
    // With the rulers hidden the page view shrinks to the scaled page alone, and the row to 1288
    // by 1648.
    EXPECT_EQ(pageView->size(), QSize(1224, 1584));
    EXPECT_EQ(view->canvasArea()->row()->size(), QSize(1224 + 64, 1584 + 64));
    EXPECT_EQ(pageView->pos(), QPoint(32, 32));
}

TEST_F(WorkspaceViewWindowTest, PublishHidesTheSidebarAndTheShelfAndTheViewMenuFollows)
{
    // Plain labels are enough as panel content, because only visibility is checked. Both panels
    // must be visible at the start, or finding them hidden later would prove nothing.
    view->setSidebarFactory([](WorkspaceController&) { return new QLabel(QStringLiteral("Pages")); });
    view->setShelfFactory([](WorkspaceController&) { return new QLabel(QStringLiteral("Shelf")); });
    ASSERT_TRUE(view->sidebar()->isVisible());
    ASSERT_TRUE(view->shelf()->isVisible());

    workspace().state().setWorkspaceMode(WorkspaceMode::publish);
    // The shelf's own flag stays set while the shelf is hidden, so publish mode overrides the
    // user's choice rather than erasing it.
    EXPECT_TRUE(workspace().state().isElementShelfVisible());
    EXPECT_FALSE(view->sidebar()->isVisible());
    EXPECT_FALSE(view->shelf()->isVisible());
    // The action's text names what the next trigger will do, so it offers to show the sidebar
    // while that is hidden.
    EXPECT_EQ(window->toggleSidebarAction()->text(), QStringLiteral("Show Sidebar"));

    // The first trigger brings the sidebar back although no other mode was chosen, and the second
    // hides it again.
    window->toggleSidebarAction()->trigger();
    EXPECT_EQ(workspace().state().columnVisibility(), WorkspaceColumnVisibility::all);
    EXPECT_TRUE(view->sidebar()->isVisible());
    window->toggleSidebarAction()->trigger();
    EXPECT_FALSE(view->sidebar()->isVisible());
}

TEST_F(WorkspaceViewWindowTest, AWindowWithoutACurrentPageShowsNoPage)
{
    workspace().state().setSelectedPageID(std::nullopt);
    ASSERT_TRUE(view->canvasArea()->showsEmptyState());
    QStringList texts;
    // findChildren searches the whole subtree, so the test does not depend on how deeply the label
    // is nested.
    for (QLabel* label : view->canvasArea()->emptyState()->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains(QStringLiteral("No Page")));
    EXPECT_TRUE(view->canvasArea()->emptyState()->isVisible());

    // Selecting a page again must bring the canvas back, so the empty state is not a one-way
    // change.
    workspace().state().setSelectedPageID(window->document()->project().pages.first().id);
    EXPECT_FALSE(view->canvasArea()->showsEmptyState());
}

// Two pages side by side survive a save: the reopened window shows the same row.
TEST_F(WorkspaceViewWindowTest, TwoUpPagesSaveAndReopen)
{
    workspace().editPath().updateProject(QStringLiteral("Add Page"), [](ComicProject& edited) {
        ComicPage second = ComicPage::blank(2);
        // Selection goes by page id, so the added page is given a fresh one that the first page
        // cannot share.
        second.id = QUuid::createUuid();
        edited.pages.append(second);
    });
    workspace().setDisplayMode(ComicPageDisplayMode::twoUp);
    ASSERT_EQ(view->canvasArea()->pageViews().size(), 2);
    // Adding a page does not move the selection: the current page is still the first in the row.
    EXPECT_EQ(view->canvasArea()->pageViews().first(), view->canvasArea()->currentPageView());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Two Up.ovlin"));
    // The package is written straight to disk, so this checks the stored form and not the window's
    // own save command.
    ComicPackageDisk::write(ComicProjectPackage::encode(window->document()->project()), path);
    OvlinMainWindow* reopened = openDocument(path);
    ASSERT_NE(reopened, nullptr);
    auto* reopenedView = qobject_cast<WorkspaceView*>(reopened->content());
    ASSERT_NE(reopenedView, nullptr);
    // The first-show steps may finish after openDocument returns, so the event loop is run until
    // the view reports that it has appeared.
    ASSERT_TRUE(QTest::qWaitFor([reopenedView] { return reopenedView->hasAppeared(); }));
    // The mark is still clear in this window, unlike in the launch window, where the fixture sets
    // it.
    EXPECT_FALSE(reopened->workspaceController()->state().hasOfferedInitialTemplate());
    // No display mode is set on the reopened window, so the two page views must come from stored
    // state.
    EXPECT_EQ(reopenedView->canvasArea()->pageViews().size(), 2);
    EXPECT_EQ(reopened->document()->project(), window->document()->project());
}

// Guides › Show Rulers & Guides and the Zoom menu's 125% chosen from the toolbar, then a guide
// pulled from the top ruler: one undo step that undoes, redoes, saves and opens again.
TEST_F(WorkspaceViewWindowTest, AGuidePulledFromTheRulerUndoesRedoesAndSaves)
{
    workspace().state().setWorkspaceMode(WorkspaceMode::edit);
    // Rulers start hidden so that choosing the menu entry has a visible effect.
    workspace().setShowRulers(false);
    auto* toolbar = window->findChild<WorkspaceToolbar*>();
    ASSERT_NE(toolbar, nullptr);
    RulerPageCanvasView* pageView = view->canvasArea()->currentPageView();
    ASSERT_FALSE(pageView->horizontalRuler()->isVisible());

    // A fatal assertion inside a helper returns only from that helper; this wrapper makes it end
    // the test too.
    ASSERT_NO_FATAL_FAILURE(chooseFromToolbarMenu(*toolbar, WorkspaceToolbar::Item::guides, toolbar->showRulersAction()));
    EXPECT_TRUE(workspace().showRulers());
    ASSERT_NO_FATAL_FAILURE(chooseFromToolbarMenu(*toolbar, WorkspaceToolbar::Item::zoom, QStringLiteral("125%")));
    EXPECT_DOUBLE_EQ(workspace().state().zoom(), 1.25);
    EXPECT_EQ(toolbar->action(WorkspaceToolbar::Item::zoom)->text(), QStringLiteral("125%"));

    // Taken after the ruler and zoom choices, so that undoing the guide must lead back to exactly
    // this state.
    const ComicProject before = window->document()->project();
    // A page without a guide list counts as having no guides.
    const qsizetype guidesBefore = before.pages.first().guides.value_or(QList<ComicGuide>()).size();
    const int stepsBefore = window->undoStack()->count();
    pageView = view->canvasArea()->currentPageView();
    QWidget* ruler = pageView->horizontalRuler();
    ASSERT_TRUE(ruler->isVisible());
    // 612 × 1.25 = 765, so the ruler is as wide as the zoomed page.
    EXPECT_EQ(ruler->width(), qRound(612 * 1.25));

    // From the ruler onto the page: the release lands 250 points right of the ruler's start,
    // inside the page, which is 200 points of the page at 125%.
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(50, 12));
    // Positions stay in the ruler's coordinates even below its strip, because the events are sent
    // to the ruler throughout the drag.
    QTest::mouseMove(ruler, QPoint(60, 30));
    QTest::mouseMove(ruler, QPoint(250, 300));
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(250, 300));

    const QList<ComicGuide> guides = window->document()->project().pages.first().guides.value_or(QList<ComicGuide>());
    ASSERT_EQ(guides.size(), guidesBefore + 1);
    // The horizontal ruler yields a vertical guide, so the release's x decides the position, 250 /
    // 1.25 = 200, and its y of 300 does not enter into it.
    EXPECT_EQ(guides.last().axis, ComicGuideAxis::vertical);
    EXPECT_DOUBLE_EQ(guides.last().position, 200);
    // The press, both moves and the release together make a single undo step.
    EXPECT_EQ(window->undoStack()->count(), stepsBefore + 1);
    EXPECT_EQ(window->undoAction()->text(), QStringLiteral("Undo Add Vertical Guide"));
    const ComicProject withGuide = window->document()->project();

    window->undoAction()->trigger();
    // Comparing whole projects also catches an undo that leaves something other than the guide
    // changed.
    EXPECT_EQ(window->document()->project(), before);
    window->redoAction()->trigger();
    EXPECT_EQ(window->document()->project(), withGuide);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    OvlinMainWindow* reopened = openSavedProject(withGuide, folder.filePath(QStringLiteral("Ruler.ovlin")));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->document()->project().pages.first().guides, withGuide.pages.first().guides);
    // The snapshot was taken with the rulers shown, and that choice comes back along with the
    // guide.
    EXPECT_TRUE(reopened->workspaceController()->showRulers());
}
