/*
 * Drives real main windows with synthesized key clicks, toolbar and undo actions, and reads the
 * outcome from the document, the selection and the undo stack. The fixture writes a sample package
 * into a temporary folder, opens it through the application and waits until the window is active
 * and its view has appeared, because key clicks and the canvas lookup depend on both. One test
 * follows keys that compete between canvas, window commands and a text field. The other carries a
 * grouped pair of elements to a second window and finally through a file on disk.
 */
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>

#include "Document/OvlinDocument.h"
#include "Canvas/PageCanvasView.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Support/OvlinAppFixture.h"
#include "Workspace/CanvasWorkspaceView.h"
#include "Workspace/RulerPageCanvasView.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceToolbar.h"
#include "Workspace/WorkspaceView.h"

using namespace Qt::StringLiterals;

namespace {

// A window on the sample page (three panels, a caption, a balloon and lettering), zoomed in so
// that the canvas area can scroll.
class SelectionCommandsWindowTest : public OvlinAppTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be up first, since openSample takes the project of its main
        // window as a starting point.
        OvlinAppTest::SetUp();
        window = openSample(u"Selection.ovlin"_s);
        ASSERT_NE(window, nullptr);
    }

    // Gives null on failure instead of asserting, because the ASSERT macros of GoogleTest only
    // work in functions returning void. Callers must check the result before using it.
    OvlinMainWindow* openSample(const QString& name)
    {
        ComicPage page = ComicPage::sample();
        page.id = QUuid::createUuid();
        // Fresh ids for every element keep the pages of two windows opened this way from sharing
        // any.
        for (ComicElement& element : page.elements.forWriting())
            element.id = QUuid::createUuid();
        ComicProject project = mainWindow()->document()->project();
        project.pages = {page};
        if (!folder.isValid())
            return nullptr;
        const QString path = folder.filePath(name);
        ComicPackageDisk::write(ComicProjectPackage::encode(project), path);
        OvlinMainWindow* opened = openDocument(path);
        if (!opened)
            return nullptr;
        // Shortcuts are matched against the active window, so without this wait a key click could
        // pass the window's commands by.
        opened->activateWindow();
        if (!QTest::qWaitForWindowActive(opened))
            return nullptr;
        auto* view = qobject_cast<WorkspaceView*>(opened->content());
        if (!view || !QTest::qWaitFor([view] { return view->hasAppeared(); }))
            return nullptr;
        return opened;
    }

    // The cast is not checked here: pass only a window whose content openSample has already found
    // to be a WorkspaceView.
    static PageCanvasView* canvasOf(OvlinMainWindow* window)
    {
        return qobject_cast<WorkspaceView*>(window->content())->canvasArea()->currentPageView()->scaledCanvas();
    }

    WorkspaceController& workspace() { return *window->workspaceController(); }
    // Looks the page up again at each call. The tests copy ids and frames out of it before an edit
    // and call it again afterwards.
    const ComicPage& page() { return window->document()->project().pages.first(); }
    QUndoStack& stack() { return *window->undoStack(); }

    // Deleted with the fixture, so the files behind the opened windows last for the whole test.
    QTemporaryDir folder;
    OvlinMainWindow* window = nullptr;
};

}

TEST_F(SelectionCommandsWindowTest, ArrowsAndBackspaceReachTheWindowOnlyWhenNoFieldTakesThem)
{
    // Elements 0 to 2 are the panels and 3 is the caption, which puts the balloon at 4 and the
    // lettering at 5.
    constexpr int balloon = 4;
    const QUuid balloonID = page().elements[balloon].id;
    const CanvasRect frame = page().elements[balloon].frame;
    PageCanvasView* canvas = canvasOf(window);
    // At this zoom an arrow key that slipped through to the scroll area could move it. The scroll
    // positions are read after zooming, so that the zoom itself does not count as a change.
    workspace().state().setZoom(2);
    QScrollArea* scrollArea = qobject_cast<WorkspaceView*>(window->content())->canvasArea()->scrollArea();
    const int scrolledX = scrollArea->horizontalScrollBar()->value();
    const int scrolledY = scrollArea->verticalScrollBar()->value();

    // Nothing selected: the arrows are taken and change nothing, not even the scrolling.
    canvas->setFocus();
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Delete})
        QTest::keyClick(canvas, key);
    EXPECT_EQ(stack().count(), 0);
    EXPECT_EQ(scrollArea->horizontalScrollBar()->value(), scrolledX);
    EXPECT_EQ(scrollArea->verticalScrollBar()->value(), scrolledY);

    // Right and Shift+Down add one point each, Ctrl+Left and Up take them back: neither modifier
    // changes the step. The frame ends where it began, yet four undo entries remain, so successive
    // nudges are not merged.
    workspace().state().setSelectedElementIDs({balloonID});
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(page().elements[balloon].frame.origin, CanvasPoint(frame.origin.x + 1, frame.origin.y + 1));
    QTest::keyClick(canvas, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(canvas, Qt::Key_Up);
    EXPECT_EQ(page().elements[balloon].frame.origin, frame.origin);
    EXPECT_EQ(stack().count(), 4);
    EXPECT_EQ(stack().undoText(), u"Nudge Elements"_s);
    // Keys the window does not map reach no command.
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Return})
        QTest::keyClick(canvas, key);
    EXPECT_EQ(stack().count(), 4);

    // A text field keeps its own keys.
    auto* field = new QLineEdit(window->content());
    field->show();
    field->setFocus();
    // The balloon is still selected, so a Backspace or Left that reached the window would delete
    // or nudge it and raise the count above 4.
    for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Left, Qt::Key_Delete})
        QTest::keyClick(field, key);
    EXPECT_EQ(stack().count(), 4);
    delete field;

    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Backspace);
    EXPECT_EQ(page().elements.size(), 5);
    EXPECT_TRUE(workspace().state().selectedElementIDs().isEmpty());
    EXPECT_EQ(stack().undoText(), u"Delete Elements"_s);
    // Undo has to put the balloon back at its old index with its old id, not append a new element.
    stack().undo();
    EXPECT_EQ(page().elements[balloon].id, balloonID);
    stack().redo();
    EXPECT_EQ(page().elements.size(), 5);
}

// The steps build on each other: the copy is taken from the duplicated and grouped pair, and later
// counts and offsets follow from that.
TEST_F(SelectionCommandsWindowTest, ArrangeCommandsAndTheClipboardReachASecondWindow)
{
    constexpr int balloon = 4;
    constexpr int lettering = 5;
    workspace().state().setWorkspaceMode(WorkspaceMode::edit);
    auto* toolbar = window->findChild<WorkspaceToolbar*>();
    ASSERT_NE(toolbar, nullptr);
    PageCanvasView* canvas = canvasOf(window);
    const CanvasRect balloonFrame = page().elements[balloon].frame;
    workspace().state().setSelectedElementIDs({page().elements[balloon].id, page().elements[lettering].id});
    canvas->setFocus();

    QTest::keyClick(canvas, Qt::Key_D, Qt::ControlModifier);
    // Six elements plus two copies make 8. The copies are appended, hence indexes 6 and 7, and
    // become the selection that the group action works on.
    ASSERT_EQ(page().elements.size(), 8);
    const QSet<QUuid> copies{page().elements[6].id, page().elements[7].id};
    EXPECT_EQ(workspace().state().selectedElementIDs(), copies);
    EXPECT_EQ(page().elements[6].frame.origin, CanvasPoint(balloonFrame.origin.x + 12, balloonFrame.origin.y + 12));
    EXPECT_EQ(stack().undoText(), u"Duplicate Elements"_s);

    toolbar->groupAction()->trigger();
    ASSERT_TRUE(page().elements[6].groupID);
    EXPECT_EQ(page().elements[6].groupID, page().elements[7].groupID);
    EXPECT_EQ(stack().undoText(), u"Group Elements"_s);
    // A snapshot by value, compared at the end to show that work in the second window leaves this
    // document alone.
    const ComicProject grouped = window->document()->project();

    QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);

    OvlinMainWindow* second = openSample(u"Second.ovlin"_s);
    ASSERT_NE(second, nullptr);
    // The mode was set only on the first window; a window opened later starts in it too.
    ASSERT_EQ(second->workspaceController()->state().workspaceMode(), WorkspaceMode::edit);
    PageCanvasView* secondCanvas = canvasOf(second);
    secondCanvas->setFocus();
    QTest::keyClick(secondCanvas, Qt::Key_V, Qt::ControlModifier);
    const auto secondPage = [second]() -> const ComicPage& { return second->document()->project().pages.first(); };
    ASSERT_EQ(secondPage().elements.size(), 8);
    // Copied by value, because the nudge below changes the element and is measured against this
    // frame.
    const ComicElement pasted = secondPage().elements[6];
    // The clipboard holds the duplicate, already 12 points off the balloon, and pasting adds 12
    // more: 24 in total.
    EXPECT_EQ(pasted.frame.origin, CanvasPoint(balloonFrame.origin.x + 24, balloonFrame.origin.y + 24));
    ASSERT_TRUE(pasted.groupID);
    EXPECT_EQ(pasted.groupID, secondPage().elements[7].groupID);
    // The pasted pair stays one group but under a new id, so it is not tied to the group it was
    // copied from.
    EXPECT_NE(pasted.groupID, page().elements[6].groupID);
    EXPECT_EQ(second->undoStack()->undoText(), u"Paste"_s);

    // Works without selecting anything first, since the paste leaves its elements selected. For
    // the same reason Backspace further down removes both, 8 to 6.
    QTest::keyClick(secondCanvas, Qt::Key_Right);
    EXPECT_EQ(secondPage().elements[6].frame.origin.x, pasted.frame.origin.x + 1);

    auto* field = new QLineEdit(second->content());
    field->show();
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(secondPage().elements.size(), 8);
    delete field;
    secondCanvas->setFocus();
    QTest::keyClick(secondCanvas, Qt::Key_Backspace);
    EXPECT_EQ(secondPage().elements.size(), 6);

    // Edit > Undo three times takes back delete, nudge and paste; Redo brings the paste back.
    for (int i = 0; i < 3; ++i)
        second->undoAction()->trigger();
    // Redo then reapplies only the paste, the earliest of the three undone steps, giving 8 again.
    EXPECT_EQ(secondPage().elements.size(), 6);
    second->redoAction()->trigger();
    EXPECT_EQ(secondPage().elements.size(), 8);
    EXPECT_EQ(window->document()->project(), grouped);

    const QString path = folder.filePath(u"Pasted.ovlin"_s);
    ComicPackageDisk::write(ComicProjectPackage::encode(second->document()->project()), path);
    OvlinMainWindow* reopened = openDocument(path);
    ASSERT_NE(reopened, nullptr);
    // Comparing whole pages shows that the pasted elements and their new group survive encoding
    // and reading back.
    EXPECT_EQ(reopened->document()->project().pages, second->document()->project().pages);
}
