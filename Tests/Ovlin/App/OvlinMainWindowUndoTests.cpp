/*
 * Checks that the window's undo and redo actions follow the undo stack, by text, enabled state and
 * keys, and that a pointer press holds them back. The fixture saves a two-page project, closes the
 * launch window and opens the package in its place. Tests add pages through the undo bridge and
 * read the effect from the document, where the page count tells which step it stands on.
 */
#include <QAction>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>

#include "Document/OvlinDocument.h"
#include "Document/ProjectUndoBridge.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Support/OvlinAppFixture.h"

namespace {

// A saved two-page project, opened in the launch's window place.
ComicProject fixtureProject()
{
    ComicProject project = OvlinDocument::newDocumentProject();
    project.title = QStringLiteral("Fixture");
    project.appendPage();
    return project;
}

}

class OvlinMainWindowUndoTest : public OvlinAppTest {
protected:
    void SetUp() override
    {
        OvlinAppTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath(QStringLiteral("Fixture.ovlin"));
        ComicPackageDisk::write(ComicProjectPackage::encode(fixtureProject()), path);
        mainWindow()->close();
        window = openDocument(path);
        ASSERT_NE(window, nullptr);
        // Shortcuts reach a window's actions only while that window is active, so the key clicks
        // in the tests depend on this wait.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // Taken from the opened document, so an undo is compared with what was loaded and not with
        // the project that was built for the file.
        saved = window->document()->project();
    }

    void addPageThroughTheBinding()
    {
        const Binding<ComicProject> binding = window->undoBridge()->projectBinding();
        // The copy from before the edit is what undo returns to, so it is taken ahead of set() and
        // handed to record() afterwards.
        const ComicProject before = binding.get();
        ComicProject edited = before;
        edited.appendPage();
        binding.set(edited);
        window->undoBridge()->record(before, QStringLiteral("Add Page"));
    }

    QTemporaryDir folder;
    QString path;
    OvlinMainWindow* window = nullptr;
    ComicProject saved;
};

TEST_F(OvlinMainWindowUndoTest, UndoAndRedoFollowTheStackAndTheKeys)
{
    EXPECT_EQ(window->undoAction()->text(), QStringLiteral("Undo"));
    EXPECT_FALSE(window->undoAction()->isEnabled());

    addPageThroughTheBinding();
    EXPECT_EQ(window->document()->project().pages.size(), 3);
    EXPECT_EQ(window->undoAction()->text(), QStringLiteral("Undo Add Page"));
    EXPECT_TRUE(window->undoAction()->isEnabled());
    EXPECT_TRUE(window->isWindowModified());

    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->document()->project(), saved);
    // Undoing the single edit brings the document back to its loaded state, so the modified mark
    // goes too; the redo below sets it again.
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(window->redoAction()->text(), QStringLiteral("Redo Add Page"));
    EXPECT_TRUE(window->redoAction()->isEnabled());

    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->document()->project().pages.size(), 3);
    EXPECT_TRUE(window->isWindowModified());
    EXPECT_EQ(window->undoAction()->text(), QStringLiteral("Undo Add Page"));

    // What is saved reads back as the document holds it.
    const ComicProject edited = window->document()->project();
    ComicPackageDisk::write(ComicProjectPackage::encode(edited), path);
    EXPECT_EQ(ComicProjectPackage::decode(ComicPackageDisk::read(path)), edited);
}

TEST_F(OvlinMainWindowUndoTest, APointerPressDisablesUndoAndRedoUntilRelease)
{
    addPageThroughTheBinding();
    addPageThroughTheBinding();
    // Two added pages make four, and one undo leaves three. The stack then has a step on either
    // side, so both actions are enabled and the press can be seen to disable each.
    window->undoAction()->trigger();
    ASSERT_TRUE(window->undoAction()->isEnabled());
    ASSERT_TRUE(window->redoAction()->isEnabled());

    const QPoint middle = window->content()->rect().center();
    QTest::mousePress(window->content(), Qt::LeftButton, {}, middle);
    EXPECT_FALSE(window->undoAction()->isEnabled());
    EXPECT_FALSE(window->redoAction()->isEnabled());
    // The shortcut is tried while the button is still down. Had it worked, the count would be two
    // instead of three.
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->document()->project().pages.size(), 3);

    // The release alone must enable both actions again, as nothing on the stack has changed since
    // the press.
    QTest::mouseRelease(window->content(), Qt::LeftButton, {}, middle);
    EXPECT_TRUE(window->undoAction()->isEnabled());
    EXPECT_TRUE(window->redoAction()->isEnabled());
}
