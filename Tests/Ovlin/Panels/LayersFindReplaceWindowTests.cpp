/*
 * Runs the layers sheet and the find and replace sheet inside a real main window with an opened
 * project. The fixture builds a one-page project, opens it from a file and offers a helper that
 * brings up a sheet through the toolbar or keyboard. Each test then acts through mouse, drag or
 * key events and follows the effect into the document, the undo stack and the workspace state.
 * Both end by writing the edited project to disk and opening it again, to show that the edits
 * survive.
 */
#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "Document/OvlinDocument.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Support/OvlinAppFixture.h"
#include "OvlinKit/TestSupport.h"
#include "Panels/FindReplaceView.h"
#include "Panels/LayerList.h"
#include "Panels/LayerListModel.h"
#include "Panels/LayerRow.h"
#include "Panels/LayersPanelView.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceToolbar.h"
#include "Workspace/WorkspaceView.h"

using namespace Qt::StringLiterals;

namespace {

// The sheet counts once the changes of a turn have been handled.
bool countShows(FindReplaceView* sheet, const QString& count)
{
    // Runs the event loop until the label shows the count, or returns false on timeout. Callers
    // therefore have to check the result.
    return QTest::qWaitFor([&] { return sheet->matchCountLabel()->text() == count; });
}


// A window on one page holding the elements "A", "B" (grouped with A), "C" (locked) and "D",
// back to front.
class LayersFindReplaceWindowTest : public OvlinAppTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since the next line already uses its main window.
        OvlinAppTest::SetUp();
        ComicProject project = mainWindow()->document()->project();
        ComicPage page = ComicPage::blank(1);
        page.id = QUuid::createUuid();
        const QUuid group = QUuid::createUuid();
        for (const char* name : {"A", "B", "C", "D"}) {
            ComicElement element = OvlinTest::elementAt(ComicElementKind::caption, {100, 100, 160, 60});
            element.text = QString::fromLatin1(name);
            page.elements.append(element);
        }
        // A and B share one group id, which is what makes them grouped.
        page.elements.writable(0).groupID = page.elements.writable(1).groupID = group;
        page.elements.writable(2).isLocked = true;
        project.pages = {page};
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(u"Layers.ovlin"_s);
        window = openSavedProject(project, path);
        ASSERT_NE(window, nullptr);
        view = qobject_cast<WorkspaceView*>(window->content());
    }

    // Opens a sheet the way the user does in the edit mode: `open` presses the key or chooses
    // the menu item.
    template <typename Sheet>
    Sheet* openSheet(const std::function<void(WorkspaceToolbar&)>& open)
    {
        // Edit mode has to be set before the action or key is used, because the sheets are opened
        // from there.
        window->workspaceController()->state().setWorkspaceMode(WorkspaceMode::edit);
        auto* toolbar = window->findChild<WorkspaceToolbar*>();
        if (!toolbar)
            return nullptr;
        open(*toolbar);
        // The sheet may appear only after further events, so wait until it exists and is visible.
        if (!QTest::qWaitFor([this] { return view->openSheetDialog() && view->openSheetDialog()->isVisible(); }))
            return nullptr;
        // Gives null when the open sheet is of another type, which the caller's ASSERT_NE then
        // reports.
        return qobject_cast<Sheet*>(view->openSheetDialog());
    }

    // Joins the texts back to front. The names are single letters, so the starting page reads
    // "ABCD".
    QString drawingOrder() const
    {
        QString order;
        for (const ComicElement& element : window->document()->project().pages.first().elements)
            order += element.text;
        return order;
    }

    QTemporaryDir folder;
    QString path;
    OvlinMainWindow* window = nullptr;
    WorkspaceView* view = nullptr;
};

}

TEST_F(LayersFindReplaceWindowTest, LayersReorderAndLockAsTwoEditPageSteps)
{
    // Arrange > Show Layers…
    auto* layers = openSheet<LayersPanelView>([](WorkspaceToolbar& toolbar) { toolbar.showLayersAction()->trigger(); });
    ASSERT_NE(layers, nullptr);
    LayerList* list = layers->list();
    // The list runs front to back, the reverse of the page: row 0 is D and row 3 is A. With four
    // elements, row r shows element 3 - r.
    ASSERT_EQ(layers->model()->rowCount(), 4);
    EXPECT_EQ(layers->model()->index(0).data().toString(), u"D"_s);
    EXPECT_EQ(layers->model()->index(3).data(LayerListModel::SubtitleRole).toString(), u"Grouped Caption"_s);

    // Row A (the bottom row) dropped above row D.
    std::unique_ptr<QMimeData> rows(list->rowsMimeData({3}));
    // Two pixels below the top edge of row 0, close enough to the edge to mean above the row
    // rather than onto it.
    const QPoint top = list->visualRect(layers->model()->index(0)).topLeft() + QPoint(20, 2);
    // A drag enters the viewport before it drops, so both events are sent in that order. Neither
    // takes ownership of the mime data, so rows has to live until the drop is handled.
    QDragEnterEvent enter(top, Qt::MoveAction, rows.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &enter);
    QDropEvent drop(top, Qt::MoveAction, rows.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &drop);
    // A moves from the back to the front: "ABCD" becomes "BCDA", and A is now the top row.
    EXPECT_EQ(drawingOrder(), u"BCDA"_s);
    EXPECT_EQ(layers->model()->index(0).data().toString(), u"A"_s);

    // The lock button of row D (now the second row).
    const QRect rowD = list->visualRect(layers->model()->index(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, LayerRow::lockButtonRect(rowD).center());
    // In "BCDA" D is element 2, matching row 1 by 3 - 1.
    EXPECT_TRUE(window->document()->project().pages.first().elements[2].isLocked);

    // A row click selects in the window.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(layers->model()->index(2)).center());
    // Row 2 is element 1, which is C. It is locked, yet a row click still selects it.
    EXPECT_EQ(window->workspaceController()->state().selectedElementIDs(),
              QSet<QUuid>{window->document()->project().pages.first().elements[1].id});

    QUndoStack& stack = *window->undoStack();
    // The reorder and the lock make one step each; the selection adds none.
    ASSERT_EQ(stack.count(), 2);
    EXPECT_EQ(stack.text(0), u"Edit Page"_s);
    EXPECT_EQ(stack.text(1), u"Edit Page"_s);
    QTest::mouseClick(layers->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->workspaceController()->state().isPresented(WorkspaceSheet::layers); }));

    const ComicProject edited = window->document()->project();
    const QString savedPath = folder.filePath(u"Saved.ovlin"_s);
    ComicPackageDisk::write(ComicProjectPackage::encode(edited), savedPath);
    OvlinMainWindow* reopened = openDocument(savedPath);
    ASSERT_NE(reopened, nullptr);
    // Comparing whole pages covers the new order, the lock and the group in one check.
    EXPECT_EQ(reopened->document()->project().pages, edited.pages);
}

TEST_F(LayersFindReplaceWindowTest, ReplaceAllKeepsTheSheetOpenAndCountsWhatIsLeft)
{
    // The shortcut goes to the window itself, so the toolbar argument is not needed here.
    auto* find = openSheet<FindReplaceView>([this](WorkspaceToolbar&) {
        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier | Qt::AltModifier);
    });
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->findField()->text().isEmpty());
    EXPECT_FALSE(find->matchCaseToggle()->isChecked());
    EXPECT_FALSE(find->replaceAllButton()->isEnabled());

    QTest::keyClicks(find->findField(), u"a"_s);
    QTest::keyClicks(find->replacementField(), u"aa"_s);
    // The text is a capital "A"; it counts because case is ignored at the start.
    EXPECT_TRUE(countShows(find, u"1"_s));
    QTest::mouseClick(find->replaceAllButton(), Qt::LeftButton);

    EXPECT_EQ(window->document()->project().pages.first().elements[0].text, u"aa"_s);
    EXPECT_TRUE(countShows(find, u"2"_s));
    EXPECT_TRUE(find->replaceAllButton()->isEnabled());
    EXPECT_TRUE(find->isVisible());
    QUndoStack& stack = *window->undoStack();
    // A Replace All is one undo step.
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.undoText(), u"Replace Text"_s);

    // The locked element counts and is replaced too.
    QTest::keyClick(find->findField(), Qt::Key_Backspace);
    // One Backspace was enough to empty the field, as it held a single letter. The texts are now
    // "aa", "B", "C" and "D", so "c" matches once.
    QTest::keyClicks(find->findField(), u"c"_s);
    find->replacementField()->clear();
    QTest::keyClicks(find->replacementField(), u"k"_s);
    EXPECT_TRUE(countShows(find, u"1"_s));
    QTest::mouseClick(find->replaceAllButton(), Qt::LeftButton);
    EXPECT_EQ(window->document()->project().pages.first().elements[2].text, u"k"_s);
    EXPECT_TRUE(countShows(find, u"0"_s));
    EXPECT_FALSE(find->replaceAllButton()->isEnabled());

    stack.undo();
    EXPECT_EQ(window->document()->project().pages.first().elements[2].text, u"C"_s);
    // The undo happens outside the sheet, and the open sheet must still pick up the changed
    // document and count "C" again.
    EXPECT_TRUE(countShows(find, u"1"_s));

    // Done, then Edit › Redo and Undo from the keyboard.
    QTest::mouseClick(find->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->workspaceController()->state().isPresented(WorkspaceSheet::findReplace); }));
    // Keyboard shortcuts need the active window, and the sheet had the focus until now.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->document()->project().pages.first().elements[2].text, u"k"_s);
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->document()->project().pages.first().elements[2].text, u"C"_s);
    // Only the second replacement is undone. The first is still applied and is next in line, so
    // the undo text is unchanged.
    EXPECT_EQ(stack.undoText(), u"Replace Text"_s);

    const ComicProject edited = window->document()->project();
    const QString savedPath = folder.filePath(u"Saved.ovlin"_s);
    ComicPackageDisk::write(ComicProjectPackage::encode(edited), savedPath);
    OvlinMainWindow* reopened = openDocument(savedPath);
    ASSERT_NE(reopened, nullptr);
    // The saved file therefore keeps "aa" from the first replacement.
    EXPECT_EQ(reopened->document()->project().pages.first().elements[0].text, u"aa"_s);
}
