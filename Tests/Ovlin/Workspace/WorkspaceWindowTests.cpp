/*
 * Follows one centre guide from the window's workspace controller into the document, out and in
 * again through the undo and redo keys, and through a file into a second window. Project snapshots
 * taken before and after the edit are what the later steps are compared with. The window must be
 * active before keys are sent, since shortcuts depend on it.
 */
#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>

#include "Document/OvlinDocument.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Support/OvlinAppFixture.h"
#include "Workspace/WorkspaceController.h"

namespace {

// A missing guide list is returned as an empty one, so callers can count and compare without
// handling the optional.
QList<ComicGuide> guidesOfFirstPage(const OvlinMainWindow* window)
{
    return window->document()->project().pages.first().guides.value_or(QList<ComicGuide>());
}

}

using WorkspaceWindowTest = OvlinAppTest;

// A centre guide added through the window's workspace, taken back and brought again from the
// Edit menu's keys, is saved and opens again.
TEST_F(WorkspaceWindowTest, ACentreGuideUndoesRedoesSavesAndReopens)
{
    OvlinMainWindow* window = mainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    WorkspaceController* workspace = window->workspaceController();
    ASSERT_NE(workspace, nullptr);
    // The controller must share the window's document and undo bridge, or its edits would bypass
    // the window's undo actions.
    EXPECT_EQ(workspace->document(), window->document());
    EXPECT_EQ(workspace->undoBridge(), window->undoBridge());

    const ComicProject original = window->document()->project();
    const QList<ComicGuide> guidesBefore = guidesOfFirstPage(window);
    // addCenterGuide is given only an axis, so the page is chosen beforehand through the
    // selection.
    workspace->state().setSelectedPage(original.pages.first().id);
    workspace->addCenterGuide(ComicGuideAxis::vertical);

    const QList<ComicGuide> guidesAfter = guidesOfFirstPage(window);
    ASSERT_EQ(guidesAfter.size(), guidesBefore.size() + 1);
    EXPECT_EQ(guidesAfter.last().axis, ComicGuideAxis::vertical);
    // For a page 612 wide the guide would stand at 306.
    EXPECT_EQ(guidesAfter.last().position, original.pages.first().width / 2);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(window->undoAction()->text(), QStringLiteral("Undo Add Vertical Guide"));
    const ComicProject withGuide = window->document()->project();

    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->document()->project(), original);
    // Undoing the only edit also clears the modified mark, rather than counting as one more
    // change.
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(window->redoAction()->text(), QStringLiteral("Redo Add Vertical Guide"));

    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->document()->project(), withGuide);
    EXPECT_TRUE(window->isWindowModified());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Guide.ovlin"));
    // Written straight to disk, without the window's own save command.
    ComicPackageDisk::write(ComicProjectPackage::encode(window->document()->project()), path);
    OvlinMainWindow* reopened = openDocument(path);
    ASSERT_NE(reopened, nullptr);
    // The list dates from before the undo, so this covers the redo and the stored file together.
    EXPECT_EQ(guidesOfFirstPage(reopened), guidesAfter);
    // Opening a file must not count as an edit.
    EXPECT_FALSE(reopened->isWindowModified());
    EXPECT_EQ(reopened->workspaceController()->document(), reopened->document());
}
