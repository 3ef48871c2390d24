/*
 * Drives the application's main window through one whole editing session: a toolbar menu adds a
 * balloon, a stubbed file dialog supplies two generated photos, and the result is undone, redone,
 * saved and opened again. Each stage rests on the one before, since the copies of the project
 * taken along the way are what undo, redo and the reopened file are compared with. The fixture
 * clears the stored workspace mode around the test, so a mode left in the settings doesn't shape
 * the window.
 */
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTimer>
#include <QToolButton>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>

#include "Document/OvlinDocument.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Support/DocumentFakes.h"
#include "Ovlin/Support/ImportPictures.h"
#include "Ovlin/Support/OvlinAppFixture.h"
#include "Ovlin/Support/ToolbarMenus.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceDefaults.h"
#include "Workspace/WorkspaceToolbar.h"
#include "Workspace/WorkspaceView.h"

using namespace ImportPictures;
#include "OvlinKit/TestSupport.h"

namespace {

// Image dialogs that answer with the files the test names.
class InsertionImageDialogs : public FakeFileDialogs {
public:
    // Returns the list as it stands, whatever the arguments, so a test has to fill it before it
    // triggers the import.
    QStringList imagesToAnswer(QWidget*, const QString&, int) override { return answer; }
    QStringList answer;
};

using OvlinTest::findElement;

class WorkspaceInsertionWindowTest : public OvlinAppTest {
protected:
    void SetUp() override
    {
        // Removed before the base SetUp, so that whatever it creates finds no stored mode.
        // TearDown keeps the reverse order and removes the key last, so a mode stored during the
        // test or its shutdown goes too.
        QSettings().remove(WorkspaceDefaults::workspaceModeKey); // the compose mode
        OvlinAppTest::SetUp();
    }
    void TearDown() override
    {
        OvlinAppTest::TearDown();
        QSettings().remove(WorkspaceDefaults::workspaceModeKey);
    }
};

}

// Create › Speech Balloon and Import (whose file dialog is stubbed) from the real main window's
// toolbar, taken back and brought again, then saved and opened again with the photos' bytes
// intact.
TEST_F(WorkspaceInsertionWindowTest, ABalloonAndTwoImportedPhotosUndoRedoSaveAndReopen)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Open a saved copy, which is offered no first-run sheets.
    const QString start = folder.filePath(QStringLiteral("Start.ovlin"));
    OvlinMainWindow* window = openSavedProject(mainWindow()->document()->project(), start);
    ASSERT_NE(window, nullptr);
    WorkspaceController& workspace = *window->workspaceController();
    // A copy of its own, so the edits below leave it alone and the pages can be compared with it
    // after both undo steps.
    const ComicProject original = window->document()->project();
    const qsizetype before = original.pages.first().elements.size();

    auto* toolbar = window->findChild<WorkspaceToolbar*>();
    ASSERT_NE(toolbar, nullptr);
    chooseFromToolbarMenu(*toolbar, WorkspaceToolbar::Item::create, QStringLiteral("Speech Balloon"));
    const ComicPage& page = window->document()->project().pages.first();
    ASSERT_EQ(page.elements.size(), before + 1);
    const ComicElement balloon = page.elements.last();
    EXPECT_EQ(balloon.kind, ComicElementKind::balloon);
    EXPECT_EQ(balloon.text, QStringLiteral("Your words here!"));
    EXPECT_EQ(window->undoStack()->undoText(), QStringLiteral("Edit Page"));

    InsertionImageDialogs dialogs;
    for (const QString& name : {QStringLiteral("first.jpg"), QStringLiteral("second.png")}) {
        const QString path = folder.filePath(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Orientation 6 is the Exif value for a picture stored on its side, so the 300 by 200
        // pixels of the JPEG must come out as 200 by 300.
        file.write(name.endsWith("png") ? encoded(marked(300, 200, QImage::Format_ARGB32), "png")
                                        : withOrientation(encoded(marked(300, 200), "jpeg", 95), 6));
        dialogs.answer.append(path);
    }
    QTest::mouseClick(toolbar->button(WorkspaceToolbar::Item::importImages), Qt::LeftButton);
    // The import goes on after the click has returned, so the test runs the event loop for up to
    // 20 seconds. The count of 2 is the balloon's step plus a single step for both photos.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->undoStack()->count() == 2; }, 20000));
    EXPECT_FALSE(workspace.state().isImportingImages());
    ASSERT_EQ(workspace.state().selectedElementIDs().size(), 1);
    const ComicProject imported = window->document()->project();
    const ComicPage& withPhotos = imported.pages.first();
    QList<const ComicElement*> photos;
    for (const ComicElement& element : withPhotos.elements) {
        // Imported photos carry their own bytes and no asset identifier, which sets them apart
        // from the page's other elements. The pointers lead into the local copy of the project,
        // which stays unchanged to the end of the test.
        if (element.imageData && !element.assetIdentifier)
            photos.append(&element);
    }
    ASSERT_EQ(photos.size(), 2);
    EXPECT_EQ(decoded(*photos[0]->imageData).image.size(), QSize(200, 300)); // turned upright
    EXPECT_EQ(decoded(*photos[1]->imageData).format, QByteArray("png"));

    // One undo takes away both photos and leaves the balloon; the second takes the balloon.
    window->undoAction()->trigger();
    EXPECT_EQ(window->document()->project().pages.first().elements.size(), before + 1);
    window->undoAction()->trigger();
    EXPECT_EQ(window->document()->project().pages, original.pages);
    window->redoAction()->trigger();
    window->redoAction()->trigger();
    EXPECT_EQ(window->document()->project().pages, imported.pages);

    const QString path = folder.filePath(QStringLiteral("Imported.ovlin"));
    ComicPackageDisk::write(ComicProjectPackage::encode(window->document()->project()), path);
    OvlinMainWindow* reopened = openDocument(path);
    ASSERT_NE(reopened, nullptr);
    const ComicPage& reopenedPage = reopened->document()->project().pages.first();
    EXPECT_TRUE(findElement(reopenedPage, balloon.id));
    // Elements keep their ids through saving, so each photo is found by id and its stored bytes
    // are compared, not just its decoded look.
    for (const ComicElement* photo : photos) {
        const ComicElement* again = findElement(reopenedPage, photo->id);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->imageData, photo->imageData);
    }
}
