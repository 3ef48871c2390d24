/*
 * Shows a workspace view on a controller without the main window and checks that the view follows
 * the controller's state. The tests change the selected page, the mode, a sheet's flag or the
 * project through the controller, then look at the canvas row, the columns, the dialogs or the
 * page list. Sheets, panels and columns come from factories that each test installs, mostly plain
 * dialogs and labels. A factory has to be in place before its flag is raised, and the view must
 * have appeared before its contents are checked. Dialogs are destroyed later by the event loop, so
 * the tests hold them in guarded pointers and wait.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QSplitter>
#include <QTest>
#include <QHBoxLayout>
#include <QSignalSpy>

#include "Design/SheetHost.h"
#include "Design/WindowDialogs.h"
#include "Canvas/PageCanvasView.h"
#include "Ovlin/Workspace/WorkspaceTestSupport.h"
#include "Workspace/CanvasWorkspaceView.h"
#include "Workspace/RulerPageCanvasView.h"
#include "Workspace/WorkspaceScriptPanel.h"
#include "Panels/WorkspacePageSidebar.h"
#include "Workspace/WorkspaceView.h"
#include "Panels/PageListModel.h"
#include "Panels/PageSidebarView.h"

namespace {

// A script panel that counts how often its open typing was ended, and whether it was still
// showing then.
class StubScriptPanel : public WorkspaceScriptPanel {
public:
    // Counts each call and keeps the last script, so that a test can tell "given nothing" from
    // "given the same script again".
    void setScript(const std::optional<ComicScript>& script) override
    {
        ++scriptsGiven;
        lastScript = script;
    }
    void setStyles(const QList<ComicElementStyle>&) override { ++stylesGiven; }
    // isVisible() is also false when a parent is hidden, so a recorded true proves that the call
    // came before the panel or its column was hidden.
    void finishPendingEdit() override { visibleAtFinish.append(isVisible()); }

    // One entry for each call, in order, so the length of the list is also the number of calls.
    QList<bool> visibleAtFinish;
    int scriptsGiven = 0;
    int stylesGiven = 0;
    std::optional<ComicScript> lastScript;
};

// A window's content on a controller without the window: shown, with its first-show steps run.
class WorkspaceViewTest : public WorkspaceTest {
protected:
    // The view works on the base fixture's controller, so it has to go before the base tear-down.
    void TearDown() override
    {
        view.reset();
        WorkspaceTest::TearDown();
    }

    // Replaces the view of an earlier call, so a reference from that call is no longer valid. The
    // first-show steps are not finished when show() returns, hence the wait. The fixed size gives
    // the columns the same room in each test that compares their widths.
    WorkspaceView& show(WorkspaceController& workspace)
    {
        view = std::make_unique<WorkspaceView>(workspace);
        view->resize(1400, 900);
        view->show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return view->hasAppeared(); }));
        return *view;
    }

    // A project opened as a new document, which offers the template chooser.
    WorkspaceController& openNew(const ComicProject& project)
    {
        // open() comes first because the new controller is built on the fixture's document and
        // bridge. The assignment then destroys the controller held until now, so only the
        // reference returned here may be used.
        open(project);
        controller = std::make_unique<WorkspaceController>(document.get(), bridge.get(), true);
        return *controller;
    }

    // Works on its own copy of the project and replaces the document settings as a whole: apart
    // from the display mode they are the defaults.
    static ComicProject withDisplayMode(ComicProject project, ComicPageDisplayMode mode)
    {
        ComicDocumentSettings settings;
        settings.displayMode = mode;
        project.documentSettings = settings;
        return project;
    }

    // The pages in the row, by their number in the project.
    QList<int> rowPages() const
    {
        // Matches by page id, so the result shows the order on screen and not the order in the
        // project. With pages 2 and 3 in the row it gives {2, 3}. A view whose page is not in the
        // project adds nothing, and the list comes out shorter.
        QList<int> numbers;
        for (RulerPageCanvasView* pageView : view->canvasArea()->pageViews()) {
            const QUuid id = pageView->inputs().canvas.page.get().id;
            for (int i = 0; i < project().pages.size(); ++i) {
                if (project().pages[i].id == id)
                    numbers.append(i + 1);
            }
        }
        return numbers;
    }

    int rowSpacing() const
    {
        // The cast is not checked at run time: it relies on the row being laid out by a
        // QHBoxLayout.
        return static_cast<QHBoxLayout*>(view->canvasArea()->row()->layout())->spacing();
    }

    // Null until a test shows a view.
    std::unique_ptr<WorkspaceView> view;
};

}

// Goes through the pairing rules case by case, each with a new project, controller and view.
TEST_F(WorkspaceViewTest, TheCompanionPageFollowsTheDisplayMode)
{
    struct Case {
        ComicPageDisplayMode mode;
        int pageCount;
        int selected;           // 1-based
        QList<int> row;         // page numbers, left to right
        int spacing;
    };
    // Two-up pairs the page with the next one, and the last page with the one before it: page 3 of
    // 3 gives {2, 3}. Facing keeps fixed pairs, 1 with 2 and 3 with 4, so page 2 still gives {1,
    // 2}, and page 3 of 3 has no partner and stands alone. A single page in two-up has no
    // companion either.
    const QList<Case> cases = {
        {ComicPageDisplayMode::twoUp, 3, 1, {1, 2}, 16},
        {ComicPageDisplayMode::twoUp, 3, 3, {2, 3}, 16},
        {ComicPageDisplayMode::facing, 4, 1, {1, 2}, 2},
        {ComicPageDisplayMode::facing, 4, 2, {1, 2}, 2},
        {ComicPageDisplayMode::facing, 4, 4, {3, 4}, 2},
        {ComicPageDisplayMode::facing, 3, 3, {3}, 2},
        {ComicPageDisplayMode::single, 3, 2, {2}, 16},
        {ComicPageDisplayMode::twoUp, 1, 1, {1}, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.mode) << " " << c.pageCount << " #" << c.selected);
        WorkspaceController& workspace = open(withDisplayMode(makeProject(c.pageCount), c.mode));
        show(workspace);
        // Selected after the view is shown, so the row has to follow a live change. The table
        // counts from 1 and page() from 0.
        workspace.state().setSelectedPage(page(c.selected - 1).id);
        EXPECT_EQ(rowPages(), c.row);
        EXPECT_EQ(rowSpacing(), c.spacing);
        const bool hasCompanion = c.row.size() == 2;
        EXPECT_EQ(workspace.companionPageIndex().has_value(), hasCompanion);
        // The companion comes first only when the row starts with another page: {2, 3} with page 3
        // selected is true, {1, 2} with page 1 selected is false.
        EXPECT_EQ(workspace.companionPrecedesCurrent(), hasCompanion && c.row.first() != c.selected);
        if (hasCompanion) {
            // Reached only with two pages in the row. The companion takes no input and shows no
            // selection, even when the current page has one.
            const RulerPageCanvasInputs& companion = view->canvasArea()->companionPageView()->inputs();
            EXPECT_FALSE(companion.canvas.isInteractive);
            EXPECT_EQ(companion.canvas.selectedElementIDs.get(), QSet<QUuid>());
        }
    }
}

// The companion is drawn without master elements; a master id that names no master page draws
// none either.
TEST_F(WorkspaceViewTest, OnlyTheCurrentPageShowsItsMasterElements)
{
    ComicProject project = withDisplayMode(makeProject(3), ComicPageDisplayMode::twoUp);
    ComicElement masterElement = ComicElement::make(ComicElementKind::caption, {50, 50});
    masterElement.id = QUuid::createUuid();
    const ComicMasterPage master{QUuid::createUuid(), QStringLiteral("Master"), {masterElement}};
    project.masterPages = QList<ComicMasterPage>{master};
    // Pages 1 and 2 use the same valid master, so the companion's empty list comes from its role
    // and not from a lack of master elements. The id given to page 3 belongs to no master.
    project.pages[0].masterPageID = master.id;
    project.pages[1].masterPageID = master.id;
    project.pages[2].masterPageID = QUuid::createUuid();
    WorkspaceController& workspace = open(project);
    show(workspace);

    EXPECT_EQ(workspace.currentMasterElements(), ComicElementList{masterElement});
    EXPECT_EQ(view->canvasArea()->currentPageView()->inputs().canvas.masterElements, ComicElementList{masterElement});
    EXPECT_TRUE(view->canvasArea()->companionPageView()->inputs().canvas.masterElements.isEmpty());

    // Page 3 is now current, and its unknown master id must give an empty list.
    workspace.state().setSelectedPage(page(2).id);
    EXPECT_TRUE(workspace.currentMasterElements().isEmpty());
    EXPECT_TRUE(view->canvasArea()->currentPageView()->inputs().canvas.masterElements.isEmpty());
}

// The selection is cleared before the view is shown, so it is the first-show steps that have to
// select the first page.
TEST_F(WorkspaceViewTest, ADocumentFromAFileIsNotOfferedTheChooser)
{
    WorkspaceController& workspace = open(makeProject(1));
    workspace.state().setSelectedPageID(std::nullopt);
    show(workspace);
    EXPECT_FALSE(workspace.state().hasOfferedInitialTemplate());
    EXPECT_FALSE(workspace.state().isPresented(WorkspaceSheet::templateChooser));
    EXPECT_EQ(workspace.state().selectedPageID(), std::optional<QUuid>(page(0).id));
}

// Closing the offered chooser without a choice keeps the sample page and leaves the replacing
// role on; the offer is made once per window.
TEST_F(WorkspaceViewTest, ANewDocumentOffersTheChooserOnce)
{
    // The chooser is offered during the first-show steps, so its factory must be installed before
    // show(). The show() helper leaves no room for that, and without a factory the flag would go
    // down at once.
    WorkspaceController& workspace = openNew(makeProject(1));
    view = std::make_unique<WorkspaceView>(workspace);
    int made = 0;
    view->installSheet(WorkspaceSheet::templateChooser, [&made](WorkspaceController&) {
        ++made;
        return new QDialog;
    });
    view->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return view->hasAppeared(); }));
    // Taken before the chooser is closed, to prove that closing it changes nothing in the project.
    const ComicProject sample = project();

    EXPECT_TRUE(workspace.state().isPresented(WorkspaceSheet::templateChooser));
    EXPECT_TRUE(workspace.state().isChoosingInitialTemplate());
    ASSERT_NE(view->openSheetDialog(), nullptr);
    EXPECT_EQ(view->openSheetDialog()->windowModality(), Qt::WindowModal);
    view->openSheetDialog()->reject();

    EXPECT_FALSE(workspace.state().isPresented(WorkspaceSheet::templateChooser));
    EXPECT_TRUE(workspace.state().isChoosingInitialTemplate());
    EXPECT_EQ(project(), sample);
    // Asking again must not raise the flag: the factory count stays at 1, and the undo stack stays
    // empty because an offer is not an edit.
    workspace.offerInitialTemplateIfPossible();
    EXPECT_FALSE(workspace.state().isPresented(WorkspaceSheet::templateChooser));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(stack->count(), 0);
}

// Removes the selected page itself, at index 1, and expects the state and the canvas both to move
// to the first page.
TEST_F(WorkspaceViewTest, DeletingTheSelectedPageMakesTheFirstCurrent)
{
    WorkspaceController& workspace = open(makeProject(3));
    show(workspace);
    workspace.state().setSelectedPage(page(1).id);
    // A copy of the id, taken before the edit changes the list of pages.
    const QUuid first = page(0).id;
    workspace.editPath().updateProject(QStringLiteral("Delete Page"), [](ComicProject& edited) { edited.pages.removeAt(1); });
    EXPECT_EQ(workspace.state().selectedPageID(), std::optional<QUuid>(first));
    EXPECT_EQ(view->canvasArea()->currentPageView()->inputs().canvas.page.get().id, first);
}

TEST_F(WorkspaceViewTest, APrimaryElementLeavingTheSelectionGivesWayToTheFirstInDrawingOrder)
{
    // One page with four elements, whose index is their drawing order.
    WorkspaceController& workspace = open(makeProject(1, 4));
    const ComicElementList& elements = page(0).elements;
    workspace.state().setSelectedElementIDs({elements[3].id});
    // The primary element stays while it is still selected, although elements 1 and 2 are drawn
    // before it.
    workspace.state().setSelectedElementIDs({elements[3].id, elements[2].id, elements[1].id});
    EXPECT_EQ(workspace.state().selectedElementID(), std::optional<QUuid>(elements[3].id));

    // Element 3 has left the selection, so the primary passes to element 1, the lowest index of
    // those that remain. Naming element 2 first makes no difference.
    workspace.state().setSelectedElementIDs({elements[2].id, elements[1].id});
    EXPECT_EQ(workspace.state().selectedElementID(), std::optional<QUuid>(elements[1].id));
    workspace.state().setSelectedElementIDs({});
    EXPECT_EQ(workspace.state().selectedElementID(), std::nullopt);
}

// One sheet at a time: a second raised flag waits, and opens when the first closes.
TEST_F(WorkspaceViewTest, SheetsOpenOnTheirFlagsOneAtATime)
{
    WorkspaceController& workspace = open(makeProject(1));
    show(workspace);
    // Filled when a factory runs, so it shows that sheets are made in the order in which they
    // open, and each only once.
    QList<WorkspaceSheet> made;
    for (WorkspaceSheet sheet : {WorkspaceSheet::layers, WorkspaceSheet::findReplace}) {
        view->installSheet(sheet, [&made, sheet](WorkspaceController&) {
            made.append(sheet);
            return new QDialog;
        });
    }

    workspace.state().setPresented(WorkspaceSheet::layers, true);
    workspace.state().setPresented(WorkspaceSheet::findReplace, true);
    EXPECT_EQ(view->openSheet(), WorkspaceSheet::layers);
    EXPECT_EQ(view->waitingSheets(), QList<WorkspaceSheet>{WorkspaceSheet::findReplace});
    // A guarded pointer, which turns null when the dialog is destroyed. The wait further down uses
    // it to show that a closed sheet does not stay in memory.
    QPointer<QDialog> first = view->openSheetDialog();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parentWidget(), view.get());
    EXPECT_TRUE(first->isVisible());

    // Closing the dialog lowers its own flag and opens the waiting sheet within the same call, so
    // nothing is waited for here.
    first->reject();
    EXPECT_FALSE(workspace.state().isPresented(WorkspaceSheet::layers));
    EXPECT_EQ(view->openSheet(), WorkspaceSheet::findReplace);
    EXPECT_TRUE(workspace.state().isPresented(WorkspaceSheet::findReplace));

    // The content closes its sheet by lowering the flag.
    workspace.state().setPresented(WorkspaceSheet::findReplace, false);
    EXPECT_EQ(view->openSheet(), std::nullopt);
    EXPECT_EQ(made, (QList<WorkspaceSheet>{WorkspaceSheet::layers, WorkspaceSheet::findReplace}));
    EXPECT_TRUE(QTest::qWaitFor([&first] { return first.isNull(); }));

    // Nothing installed: the flag goes down at once.
    workspace.state().setPresented(WorkspaceSheet::vozadovad, true);
    EXPECT_FALSE(workspace.state().isPresented(WorkspaceSheet::vozadovad));
    EXPECT_EQ(view->openSheet(), std::nullopt);
}

// The alert shows over the open sheet, and "OK" clears the message.
TEST_F(WorkspaceViewTest, TheAlertShowsTheErrorOverTheOpenSheet)
{
    WorkspaceController& workspace = open(makeProject(1));
    show(workspace);
    view->installSheet(WorkspaceSheet::layers, [](WorkspaceController&) { return new QDialog; });
    workspace.state().setPresented(WorkspaceSheet::layers, true);

    workspace.state().setErrorMessage(QStringLiteral("Page 1 has an invalid canvas size."));
    QMessageBox* alert = view->alert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Ovlin Needs Attention"));
    EXPECT_EQ(alert->text(), QStringLiteral("Page 1 has an invalid canvas size."));
    // The open sheet is modal to the window, so an alert placed on the window itself would be
    // blocked by it. With the sheet as its parent the alert can be answered.
    EXPECT_EQ(alert->parentWidget(), view->openSheetDialog());
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    // The click must clear the message in the state and take the alert away, while the sheet
    // beneath keeps its flag.
    alert->button(QMessageBox::Ok)->click();
    EXPECT_EQ(workspace.state().errorMessage(), std::nullopt);
    EXPECT_EQ(view->alert(), nullptr);
    EXPECT_TRUE(workspace.state().isPresented(WorkspaceSheet::layers));

    // A message without text is still a message, unlike nullopt, so the alert opens and shows a
    // general sentence.
    workspace.state().setErrorMessage(QString());
    ASSERT_NE(view->alert(), nullptr);
    EXPECT_EQ(view->alert()->text(), QStringLiteral("An unexpected error occurred."));
}

// A view's own sheet waits for the open one and a view's alert stands over the open sheet; an
// alert that outlives its sheet moves over the window. The window counts them all as shown.
TEST_F(WorkspaceViewTest, ViewsPresentTheirSheetsAndAlertsThroughTheHost)
{
    WorkspaceController& workspace = open(makeProject(1));
    show(workspace);
    view->installSheet(WorkspaceSheet::layers, [](WorkspaceController&) { return new QDialog; });
    // Any widget inside the view can present a dialog; the columns serve as the caller here, and
    // the dialogs end up on the view or on its open sheet.
    QWidget* column = view->columns();
    workspace.state().setPresented(WorkspaceSheet::layers, true);
    QPointer<QDialog> layers = view->openSheetDialog();
    ASSERT_TRUE(layers);

    QPointer<QDialog> own = new QDialog;
    int ownFinished = 0;
    QObject::connect(own, &QDialog::finished, [&] { ++ownFinished; });
    // The sheet gets the window as its parent straight away but stays hidden while the other one
    // is open.
    SheetHost::presentSheet(column, own);
    EXPECT_EQ(own->parentWidget(), view.get());
    EXPECT_FALSE(own->isVisible());
    QPointer<QDialog> alert = new QMessageBox;
    // An alert does not wait for its turn: it shows at once, with the open sheet as its parent.
    SheetHost::presentAlert(column, alert);
    EXPECT_EQ(alert->parentWidget(), layers.data());
    EXPECT_TRUE(alert->isVisible());
    EXPECT_TRUE(WindowDialogs::isShowingDialog(column));

    layers->reject();
    EXPECT_EQ(view->openSheetDialog(), own.data());
    EXPECT_TRUE(own->isVisible());
    EXPECT_EQ(own->windowModality(), Qt::WindowModal);
    // The closed sheet is about to be destroyed and would take its children with it. The alert
    // survives only because it has been given the view as its parent, and it must still be visible
    // after the move.
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->parentWidget(), view.get());
    EXPECT_TRUE(alert->isVisible());

    alert->reject();
    own->accept();
    EXPECT_EQ(ownFinished, 1);
    EXPECT_EQ(view->openSheetDialog(), nullptr);
    // All three dialogs are destroyed by the event loop after closing, the caller's own as well as
    // the installed one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !own && !alert && !layers; }));
    EXPECT_FALSE(WindowDialogs::isShowingDialog(column));

    // A sheet that its view closes before its turn never shows.
    workspace.state().setPresented(WorkspaceSheet::layers, true);
    QPointer<QDialog> early = new QDialog;
    SheetHost::presentSheet(column, early);
    // Rejected while still waiting, so it must leave the queue. When the open sheet then closes,
    // nothing takes its place, and the dialog that never showed is destroyed too.
    early->reject();
    workspace.state().setPresented(WorkspaceSheet::layers, false);
    EXPECT_EQ(view->openSheetDialog(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !early; }));
}

// Hiding the panel first would end the typing too late, so the recorded visibility proves the
// order of the two steps.
TEST_F(WorkspaceViewTest, TheScriptPanelEndsItsTypingBeforeEditModeHidesIt)
{
    WorkspaceController& workspace = open(makeProject(1));
    show(workspace);
    // Made outside the factory so that the test can read its records later. The factory returns
    // this same object, so it can serve a single call only.
    auto* panel = new StubScriptPanel;
    view->setScriptPanelFactory([panel](WorkspaceController&) { return panel; });
    workspace.state().setScriptSidebarVisible(true);
    ASSERT_TRUE(view->isScriptPanelShown());
    EXPECT_TRUE(panel->isVisible());
    // Splitter places count from 0, so this is the fourth one.
    EXPECT_EQ(view->columns()->widget(3)->width(), WorkspaceView::scriptPanelWidths.ideal);

    workspace.state().setWorkspaceMode(WorkspaceMode::edit);
    // Exactly one entry, and true: the typing was ended once, while the panel was still on screen.
    EXPECT_EQ(panel->visibleAtFinish, QList<bool>{true});
    EXPECT_FALSE(view->isScriptPanelShown());
    EXPECT_FALSE(panel->isVisible());
}

// Each mode shows its own columns; the inspector needs a current page.
TEST_F(WorkspaceViewTest, ModesShowTheirColumns)
{
    WorkspaceController& workspace = open(makeProject(1));
    show(workspace);
    view->setSidebarFactory([](WorkspaceController&) { return new QLabel(QStringLiteral("Pages")); });
    view->setInspectorFactory([](WorkspaceController&) { return new QLabel(QStringLiteral("Inspector")); });
    view->setShelfFactory([](WorkspaceController&) { return new QLabel(QStringLiteral("Shelf")); });
    // No mode has been chosen yet. The sidebar and the shelf show, and the inspector is installed
    // but hidden.
    EXPECT_TRUE(view->isSidebarShown());
    EXPECT_FALSE(view->isInspectorShown());
    EXPECT_TRUE(view->isShelfShown());
    // The factory's widget sits inside a column, and it is the column that has the ideal width.
    EXPECT_EQ(view->sidebar()->parentWidget()->width(), WorkspaceView::sidebarWidths.ideal);

    workspace.state().setWorkspaceMode(WorkspaceMode::edit);
    EXPECT_TRUE(view->isInspectorShown());
    EXPECT_EQ(view->inspector()->parentWidget()->width(), WorkspaceView::inspectorWidths.ideal);
    // Without a current page there is no inspector.
    workspace.state().setSelectedPageID(std::nullopt);
    EXPECT_FALSE(view->isInspectorShown());

    workspace.state().setWorkspaceMode(WorkspaceMode::publish);
    // The mode hides the shelf without touching the flag that asks for it, so going back to
    // compose brings the shelf back by itself.
    EXPECT_TRUE(workspace.state().isElementShelfVisible());
    EXPECT_FALSE(view->isSidebarShown());
    EXPECT_FALSE(view->isShelfShown());
    EXPECT_FALSE(view->shelf()->isVisible());
    // The shelf shows under the empty state too.
    workspace.state().setWorkspaceMode(WorkspaceMode::compose);
    // No page has been selected since the selection was cleared above, so the canvas has nothing
    // to show.
    EXPECT_TRUE(view->canvasArea()->showsEmptyState());
    EXPECT_TRUE(view->shelf()->isVisible());
}

// Where the desktop allows interface effects, columns and the shelf slide and end where a change
// without effects puts them at once.
TEST_F(WorkspaceViewTest, ColumnsAndTheShelfSlideToTheirPlaces)
{
    // The old setting is read before the constructor body changes it, and the destructor restores
    // it on every way out of the test, a failed ASSERT included. The setting belongs to the whole
    // application, so later tests would otherwise run with effects on.
    struct EffectsOn {
        const bool before = QApplication::isEffectEnabled(Qt::UI_General);
        EffectsOn() { QApplication::setEffectEnabled(Qt::UI_General, true); }
        ~EffectsOn() { QApplication::setEffectEnabled(Qt::UI_General, before); }
    } effects;
    WorkspaceController& workspace = open(makeProject(1));
    show(workspace);
    view->setInspectorFactory([](WorkspaceController&) { return new QLabel(QStringLiteral("Inspector")); });
    view->setShelfFactory([](WorkspaceController&) { return new QLabel(QStringLiteral("Shelf")); });
    // Both widgets are fetched before the first change and followed through all three modes.
    QWidget* inspectorColumn = view->inspector()->parentWidget();
    QWidget* shelf = view->shelf();

    workspace.state().setWorkspaceMode(WorkspaceMode::edit);
    EXPECT_TRUE(inspectorColumn->isVisible());
    // Directly after the switch the column is visible but still narrower than its ideal width,
    // which shows that it slides and does not jump.
    EXPECT_LT(inspectorColumn->width(), WorkspaceView::inspectorWidths.ideal);
    EXPECT_TRUE(QTest::qWaitFor([&] { return inspectorColumn->width() == WorkspaceView::inspectorWidths.ideal; }));

    workspace.state().setWorkspaceMode(WorkspaceMode::publish);
    // On the way out, the column and the shelf stay visible until their slide has ended.
    EXPECT_TRUE(inspectorColumn->isVisible());
    EXPECT_TRUE(shelf->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !inspectorColumn->isVisible() && !shelf->isVisible(); }));

    workspace.state().setWorkspaceMode(WorkspaceMode::compose);
    // The shelf has arrived when its height equals its size hint; being visible alone would also
    // be true halfway.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shelf->isVisible() && shelf->height() == shelf->sizeHint().height(); }));
    EXPECT_FALSE(inspectorColumn->isVisible());
}

// One element dragged on the first page: one announcement per move, the page rows refreshed at
// most once a frame and once at the end (only the dragged page's row, the list left in place),
// and the script panel, hidden in the edit mode, given nothing. It takes what it missed when it
// shows again.
TEST_F(WorkspaceViewTest, ADragRefreshesOnlyTheDraggedPageRowAndNotTheHiddenScriptPanel)
{
    WorkspaceController& workspace = open(makeProject(3, 2));
    show(workspace);
    auto* panel = new StubScriptPanel;
    view->setScriptPanelFactory([panel](WorkspaceController&) { return panel; });
    view->setSidebarFactory([](WorkspaceController& source) { return makeWorkspacePageSidebar(source); });
    // The sidebar factory above returns a page sidebar, which this unchecked cast relies on.
    PageListModel* rows = static_cast<PageSidebarView*>(view->sidebar())->pageModel();
    workspace.state().setWorkspaceMode(WorkspaceMode::edit);
    // The panel was given its contents during the set-up, so its counters start again once edit
    // mode has hidden it.
    panel->scriptsGiven = panel->stylesGiven = 0;

    // The spies are made after the set-up, so they count only what the moves below cause.
    QSignalSpy announced(&workspace, &WorkspaceController::projectChanged);
    QSignalSpy rowChanges(rows, &PageListModel::dataChanged);
    QSignalSpy rowMoves(rows, &PageListModel::rowsMoved);
    QSignalSpy rowInserts(rows, &PageListModel::rowsInserted);
    QSignalSpy rowRemovals(rows, &PageListModel::rowsRemoved);
    // Each move is an edit of its own that shifts the first element by 1, so 20 moves make 20
    // announcements.
    const auto move = [&workspace](int times) {
        for (int i = 0; i < times; ++i)
            workspace.editPath().updateCurrentPage(QStringLiteral("Move Elements"), [](ComicPage& page) {
                page.elements.writable(0).frame.origin.x += 1;
            });
    };

    // Outside a continuous edit the row is refreshed at once, without waiting for a frame.
    move(1);
    ASSERT_EQ(rowChanges.count(), 1);
    EXPECT_EQ(rowChanges.last().first().toModelIndex().row(), 0);

    workspace.editPath().beginContinuousEdit(QStringLiteral("Move Elements"));
    move(20);
    // 1 single move and 20 in the drag make 21 announcements. The row count is still 1, because
    // the refresh waits for the event loop, which has not run since.
    EXPECT_EQ(announced.count(), 21);
    EXPECT_EQ(rowChanges.count(), 1);
    // One refresh covers all 20 moves.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rowChanges.count() == 2; }, 1000));
    move(19);
    // Ending the drag refreshes at once, without a wait. The 39 moves of the drag cost two row
    // refreshes, so the count ends at 3 while the announcements reach 40.
    workspace.editPath().endContinuousEdit();
    EXPECT_EQ(announced.count(), 40);
    EXPECT_EQ(rowChanges.count(), 3);
    for (const QList<QVariant>& change : rowChanges)
        EXPECT_EQ(change.first().toModelIndex().row(), 0);
    // The refresh at the end must carry the last position: the row's page equals the page in the
    // project.
    EXPECT_EQ(rows->page(0), page(0));
    EXPECT_EQ(rowMoves.count() + rowInserts.count() + rowRemovals.count(), 0);
    EXPECT_EQ(panel->scriptsGiven + panel->stylesGiven, 0);

    // A change to the script styles while the panel is hidden must not reach it either.
    workspace.script().updateScriptStyle(ComicScriptElementKind::caption, QUuid::createUuid());
    EXPECT_EQ(panel->scriptsGiven, 0);
    workspace.state().setWorkspaceMode(WorkspaceMode::compose);
    workspace.state().setScriptSidebarVisible(true);
    // Given once on showing again, however many changes it missed, and what it gets is the current
    // script.
    EXPECT_EQ(panel->scriptsGiven, 1);
    EXPECT_EQ(panel->lastScript, project().script);
}
