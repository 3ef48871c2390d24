/*
 * Follows an element from the shelf or a library sheet into the open document, in a complete
 * application window. The fixture opens a saved project and keeps its window and workspace view;
 * tests click or drag in the shelf and sheets, then read the page, the selection, the undo stack
 * and the open sheet. Sheets open and close through the event loop, so those changes are waited
 * for, while the page is checked right after the click or drop. One test also writes the project
 * to disk and opens it again.
 */
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <memory>

#include "Document/OvlinDocument.h"
#include "Canvas/PageCanvasView.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Support/OvlinAppFixture.h"
#include "Panels/AssetLibraryView.h"
#include "Panels/ElementShelfView.h"
#include "Panels/FontLibraryView.h"
#include "Panels/LibraryDrag.h"
#include "Workspace/CanvasWorkspaceView.h"
#include "Workspace/RulerPageCanvasView.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceView.h"

namespace {

// A saved copy of the launch's sample project, opened in its own window (a document with a file
// is offered no first-run sheets).
class ElementShelfWindowTest : public OvlinAppTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the project copied below is taken from its main
        // window. A fatal failure in here keeps the test body from running.
        OvlinAppTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("Shelf.ovlin"));
        window = openSavedProject(mainWindow()->document()->project(), path);
        ASSERT_NE(window, nullptr);
        view = qobject_cast<WorkspaceView*>(window->content());
    }

    WorkspaceController& workspace() { return *window->workspaceController(); }

    // Opens the asset library from the shelf's button, on the sidebar row `category`, with the
    // card of `assetID` scrolled into view.
    void openLibraryAt(ElementShelfView& shelf, int category, const QString& assetID, AssetLibraryView*& library,
                       QModelIndex& card)
    {
        QTest::mouseClick(shelf.assetsButton(), Qt::LeftButton);
        // The sheet does not open within the click, so events are processed until the view reports
        // it.
        ASSERT_TRUE(QTest::qWaitFor([this] { return view->openSheet() == WorkspaceSheet::assetLibrary; }));
        // The results leave through reference parameters because the ASSERT macros need a function
        // returning void. They return from this helper alone, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        library = qobject_cast<AssetLibraryView*>(view->openSheetDialog());
        ASSERT_NE(library, nullptr);
        // The grid must be laid out on screen before card positions mean anything.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(library));
        // Choose the category before reading the assets: it changes the list, and the card's row
        // is its position in the list shown now.
        library->sidebar()->setCurrentRow(category);
        const QList<ComicAsset>& shown = library->model()->assets();
        const auto found = std::find_if(shown.cbegin(), shown.cend(), [&](const ComicAsset& a) { return a.id == assetID; });
        ASSERT_NE(found, shown.cend());
        card = library->model()->index(int(found - shown.cbegin()));
        library->grid()->scrollTo(card);
    }
    // Looks the page up in the document anew at each call. Tests copy the elements they need
    // later, because a further edit can change the list under a reference.
    const ComicPage& firstPage() const { return window->document()->project().pages.first(); }

    QTemporaryDir folder;
    OvlinMainWindow* window = nullptr;
    WorkspaceView* view = nullptr;
};

}

TEST_F(ElementShelfWindowTest, ThePanelTileAndALibraryBalloonLandOnThePageAndReopen)
{
    auto* shelf = qobject_cast<ElementShelfView*>(view->shelf());
    ASSERT_NE(shelf, nullptr);
    ASSERT_TRUE(view->isShelfShown());
    // Counts are taken relative to this, so the test does not depend on what the sample page
    // holds.
    const qsizetype before = firstPage().elements.size();

    QTest::mouseClick(shelf->kindTiles().first(), Qt::LeftButton);
    ASSERT_EQ(firstPage().elements.size(), before + 1);
    const ComicElement panel = firstPage().elements.last();
    EXPECT_EQ(panel.kind, ComicElementKind::panel);
    // A click gives no position, so the panel goes to the middle of the page.
    EXPECT_EQ(panel.frame.center(), CanvasPoint(firstPage().width / 2, firstPage().height / 2));
    // The new panel must be the whole selection, replacing whatever was selected before.
    EXPECT_EQ(workspace().state().selectedElementIDs(), QSet<QUuid>{panel.id});
    EXPECT_EQ(window->undoStack()->count(), 1);
    EXPECT_EQ(window->undoStack()->undoText(), QStringLiteral("Edit Page"));

    // The assets button opens the library; a balloon card inserts and the sheet stays.
    const QString balloonID = QStringLiteral("speech/modern/speech_2.svg");
    AssetLibraryView* library = nullptr;
    QModelIndex card;
    ASSERT_NO_FATAL_FAILURE(openLibraryAt(*shelf, 3 /* Speech Balloons */, balloonID, library, card));
    QTest::mouseClick(library->grid()->viewport(), Qt::LeftButton, {}, library->grid()->visualRect(card).center());

    ASSERT_EQ(firstPage().elements.size(), before + 2);
    // New elements are appended, so the last one is the balloon. The copy is compared again after
    // the project has been reopened.
    const ComicElement balloon = firstPage().elements.last();
    EXPECT_EQ(balloon.kind, ComicElementKind::balloon);
    EXPECT_EQ(balloon.assetIdentifier, balloonID);
    // The element carries the picture itself as well as the asset's id.
    EXPECT_TRUE(balloon.imageData);
    EXPECT_EQ(workspace().state().selectedElementID(), balloon.id);
    EXPECT_EQ(window->undoStack()->count(), 2);
    // Both the view's own record and the dialog on screen must say that the sheet is still open.
    EXPECT_EQ(view->openSheet(), WorkspaceSheet::assetLibrary);
    EXPECT_TRUE(library->isVisible());

    QTest::mouseClick(library->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->openSheet(); }));
    // The shared state has to agree that the sheet is closed, not just the view.
    EXPECT_FALSE(workspace().state().isPresented(WorkspaceSheet::assetLibrary));

    // Undo takes the balloon away, redo brings it back.
    const ComicProject withBoth = window->document()->project();
    window->undoAction()->trigger();
    EXPECT_EQ(firstPage().elements.size(), before + 1);
    window->redoAction()->trigger();
    EXPECT_EQ(window->document()->project(), withBoth);

    const QString path = folder.filePath(QStringLiteral("Inserted.ovlin"));
    // Encodes and writes the project directly to a second file, which leaves the window's own file
    // out of it.
    ComicPackageDisk::write(ComicProjectPackage::encode(window->document()->project()), path);
    OvlinMainWindow* reopened = openDocument(path);
    ASSERT_NE(reopened, nullptr);
    const ComicPage& page = reopened->document()->project().pages.first();
    ASSERT_EQ(page.elements.size(), before + 2);
    // The order must survive the file too. With 4 elements before, the panel is at index 4 and the
    // balloon at 5.
    EXPECT_EQ(page.elements[before].id, panel.id);
    EXPECT_EQ(page.elements[before + 1].assetIdentifier, balloonID);
    EXPECT_EQ(page.elements[before + 1].imageData, balloon.imageData);
}

TEST_F(ElementShelfWindowTest, TheArtFontsButtonOpensTheFontLibraryForANewLettering)
{
    auto* shelf = qobject_cast<ElementShelfView*>(view->shelf());
    ASSERT_NE(shelf, nullptr);
    const qsizetype before = firstPage().elements.size();
    // One click does two things: it adds and selects a lettering at once, then opens the fonts for
    // it. The page can be checked immediately, but the sheet has to be waited for.
    QTest::mouseClick(shelf->fontsButton(), Qt::LeftButton);
    ASSERT_EQ(firstPage().elements.size(), before + 1);
    EXPECT_EQ(firstPage().elements.last().kind, ComicElementKind::lettering);
    EXPECT_EQ(workspace().state().selectedElementID(), firstPage().elements.last().id);
    ASSERT_TRUE(QTest::qWaitFor([this] { return view->openSheet() == WorkspaceSheet::fontLibrary; }));
    auto* fonts = qobject_cast<FontLibraryView*>(view->openSheetDialog());
    ASSERT_NE(fonts, nullptr);
    QTest::mouseClick(fonts->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->openSheet(); }));
    EXPECT_FALSE(workspace().state().isPresented(WorkspaceSheet::fontLibrary));
    // Adding the lettering is the single undo step; closing the library without a choice adds
    // none.
    EXPECT_EQ(window->undoStack()->count(), 1);
}

// A card dragged out of the asset library carries the asset's payload; dropped on the page canvas
// (entered first, as a real drag is) the balloon lands centred on the drop point, attached to the
// panel under it, as one "Edit Page" step.
TEST_F(ElementShelfWindowTest, ALibraryCardDraggedOntoTheCanvasLandsWhereItIsDropped)
{
    auto* shelf = qobject_cast<ElementShelfView*>(view->shelf());
    ASSERT_NE(shelf, nullptr);
    const qsizetype before = firstPage().elements.size();
    const QString balloonID = QStringLiteral("speech/modern/speech_2.svg");
    AssetLibraryView* library = nullptr;
    QModelIndex card;
    ASSERT_NO_FATAL_FAILURE(openLibraryAt(*shelf, 3 /* Speech Balloons */, balloonID, library, card));
    QWidget* grid = library->grid()->viewport();
    const QPoint start = library->grid()->visualRect(card).center();
    const QPoint away = start + QPoint(QApplication::startDragDistance() + 4, 0);

    // Takes over the payload from the starter and must live until the drop has been handled, since
    // the drag events hold a bare pointer to it.
    std::unique_ptr<QMimeData> dragged;
    LibraryDrag::setStarter([&dragged](QWidget*, QMimeData* data) { dragged.reset(data); });
    QTest::mousePress(grid, Qt::LeftButton, {}, start);
    QTest::mouseMove(grid, away);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, away);
    // Removes the lambda that refers to the local `dragged` before anything else can start a drag.
    LibraryDrag::setStarter({});
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(dragged->text(), QStringLiteral("ovlin-asset:") + balloonID);
    // Dragging alone must not insert; the page changes with the drop.
    EXPECT_EQ(firstPage().elements.size(), before);
    QTest::mouseClick(library->doneButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->openSheet(); }));

    PageCanvasView* canvas = view->canvasArea()->currentPageView()->scaledCanvas();
    ASSERT_NE(canvas, nullptr);
    // From page units to canvas pixels, rounded because the drag enter event takes whole pixels.
    const QPoint point = (QPointF(firstPage().width / 2, firstPage().height / 3) * canvas->zoom()).toPoint();
    // Goes back from the rounded pixel, so that the expected point is the one the canvas receives.
    // At a zoom of 0.5, for example, x = 301 becomes pixel 151 and then 302; comparing with 301
    // would fail the tight tolerance below.
    const CanvasPoint dropped{point.x() / canvas->zoom(), point.y() / canvas->zoom()};
    QDragEnterEvent enter(point, Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
    // sendEvent() returns after the canvas has handled the event, so its acceptance can be read
    // straight away.
    QCoreApplication::sendEvent(canvas, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(point), Qt::CopyAction, dragged.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(canvas, &drop);
    EXPECT_TRUE(drop.isAccepted());

    ASSERT_EQ(firstPage().elements.size(), before + 1);
    const ComicElement balloon = firstPage().elements.last();
    EXPECT_EQ(balloon.kind, ComicElementKind::balloon);
    EXPECT_EQ(balloon.assetIdentifier, balloonID);
    EXPECT_TRUE(balloon.imageData);
    EXPECT_NEAR(balloon.frame.center().x, dropped.x, 1e-9);
    EXPECT_NEAR(balloon.frame.center().y, dropped.y, 1e-9);
    // Asks the page itself which panel lies under the point, so the test needs no knowledge of the
    // sample's layout.
    EXPECT_EQ(balloon.attachedPanelID, firstPage().panelID(dropped));
    EXPECT_EQ(workspace().state().selectedElementIDs(), QSet<QUuid>{balloon.id});
    EXPECT_EQ(window->undoStack()->count(), 1);
    EXPECT_EQ(window->undoStack()->undoText(), QStringLiteral("Edit Page"));
}
