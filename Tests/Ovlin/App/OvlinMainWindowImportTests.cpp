/*
 * Brings pictures into the page of a live main window and checks what the document stores. One
 * test normalises a photo on another thread, places it with a balloon through the current-page
 * binding, then reopens the saved package and undoes the edit. The other pastes a large PNG from
 * the clipboard and waits for the result through the event loop. Both select the page first,
 * because the edits go to the selected page, and both find the stored elements by their ids.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <future>
#include <gtest/gtest.h>

#include "Document/CompanyComicAssetLoader.h"
#include "Document/ImageImportService.h"
#include "Document/OvlinDocument.h"
#include "Document/ProjectUndoBridge.h"
#include "Workspace/WorkspaceController.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Support/ImportPictures.h"
#include "Ovlin/Support/OvlinAppFixture.h"

using namespace ImportPictures;

namespace {

// Returns a pointer into the page's own list, so it holds only while that page lives and its
// elements are not changed. An unknown id gives null, which callers assert against before reading.
const ComicElement* elementWithID(const ComicPage& page, const QUuid& id)
{
    for (const ComicElement& element : page.elements) {
        if (element.id == id)
            return &element;
    }
    return nullptr;
}

}

// A sideways photo goes into the first empty panel and a library balloon onto the page of the
// real main window, as one "Edit Page" step; the saved package reopens with both.
TEST_F(OvlinAppTest, AnImportedPhotoAndABalloonAssetSaveAndReopen)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString photoPath = folder.filePath(QStringLiteral("sideways.jpg"));
    {
        // The inner block closes the file, so the whole photo is on disk before the import reads
        // it.
        QFile photo(photoPath);
        ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
        // Orientation 6 means the stored pixels need a quarter turn to stand upright. A 600 by 400
        // picture therefore has to come out as 400 by 600, as checked after reopening.
        photo.write(withOrientation(encoded(marked(600, 400), "jpeg", 95), 6));
    }
    OvlinMainWindow* window = mainWindow();
    const ComicProject before = window->document()->project();
    window->workspaceController()->state().setSelectedPage(before.pages.first().id);
    const Binding<ComicPage> currentPage = window->workspaceController()->editPath().currentPage();
    ASSERT_TRUE(currentPage);
    const ComicPage page = currentPage.get();
    // Looks for the first panel without a picture on its own, so the panel that
    // placeImageInPanel() picks can be compared with it.
    const auto emptyPanel = std::find_if(page.elements.begin(), page.elements.end(), [](const ComicElement& element) {
        return element.kind == ComicElementKind::panel && !element.imageData;
    });
    ASSERT_NE(emptyPanel, page.elements.end());

    // The photo is read and normalised off the GUI thread; the page is edited on it.
    const QByteArray photo = std::async(std::launch::async, [&photoPath] {
                                 return ImageImportService::normalizedImageData(
                                     photoPath, ImageImportService::defaultMaximumPixelSize);
                             }).get();
    const std::optional<ComicAsset> balloonAsset = ComicAssetCatalog::asset(ComicAssetCatalog::commonBalloonIDs().first());
    ASSERT_TRUE(balloonAsset);
    const ComicElement balloon = CompanyComicAssetLoader::makeElement(*balloonAsset, {306, 600});

    // Drops write the page through the window's current-page binding, its "Edit Page" edit.
    ComicPage edited = page;
    // No panel is named, so the page chooses one and returns its id. Only the copy is changed,
    // which keeps the emptyPanel iterator into the original page valid.
    const std::optional<QUuid> panelID = edited.placeImageInPanel(
        photo, std::nullopt, ImageImportService::suggestedContentMode(photo, emptyPanel->frame.size));
    ASSERT_EQ(panelID, emptyPanel->id);
    edited.elements.append(balloon);
    // Photo and balloon are both in the copy before this single set(), which is why one undo
    // removes them together.
    currentPage.set(edited);
    EXPECT_EQ(window->undoStack()->undoText(), QStringLiteral("Edit Page"));
    EXPECT_TRUE(window->document()->isModified());

    const QString path = folder.filePath(QStringLiteral("Imported.ovlin"));
    // The package is written directly instead of through the Save action, so the first window
    // keeps its undo step for the end of the test.
    ComicPackageDisk::write(ComicProjectPackage::encode(window->document()->project()), path);
    OvlinMainWindow* reopened = openDocument(path);
    ASSERT_NE(reopened, nullptr);
    const ComicPage& reopenedPage = reopened->document()->project().pages.first();

    const ComicElement* panel = elementWithID(reopenedPage, *panelID);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->imageData, photo);
    const Decoded stored = decoded(*panel->imageData);
    EXPECT_EQ(stored.format, "jpeg");
    EXPECT_EQ(stored.image.size(), QSize(400, 600)); // upright
    EXPECT_EQ(stored.transformation, QImageIOHandler::TransformationNone);

    const ComicElement* reopenedBalloon = elementWithID(reopenedPage, balloon.id);
    ASSERT_NE(reopenedBalloon, nullptr);
    EXPECT_EQ(reopenedBalloon->kind, ComicElementKind::balloon);
    EXPECT_EQ(reopenedBalloon->assetIdentifier, balloonAsset->id);
    EXPECT_EQ(reopenedBalloon->imageData, CompanyComicAssetLoader::data(*balloonAsset));
    EXPECT_EQ(reopenedBalloon->frame, balloon.frame);

    // Undo takes both back in one step.
    window->undoStack()->undo();
    EXPECT_EQ(window->document()->project(), before);
}

// A 30 MB picture pasted from another application is decoded and prepared off the GUI thread:
// the paste returns with the page as it was, and the picture arrives through the event loop.
TEST_F(OvlinAppTest, AThirtyMegabytePastedPictureLandsWhileTheWindowAnswers)
{
    // A photograph's worth of pixels: smooth shading with grain, stored uncompressed.
    QImage photo(3600, 2800, QImage::Format_RGB888);
    // A fixed seed gives the same grain, and so the same picture, in each run.
    QRandomGenerator grain(77);
    for (int y = 0; y < photo.height(); ++y) {
        uchar* line = photo.scanLine(y);
        for (int x = 0; x < photo.width(); ++x) {
            // The shade runs from 0 to 199: the last pixel gives (3599 + 2799) * 200 / 6400 = 199.
            // With grain of up to 15 the channels stay between 0 and 235, so the casts to uchar do
            // not wrap.
            const int shade = (x + y) * 200 / (photo.width() + photo.height());
            line[3 * x] = uchar(shade + grain.bounded(16));
            line[3 * x + 1] = uchar(120 + grain.bounded(16));
            line[3 * x + 2] = uchar(220 - shade + grain.bounded(16));
        }
    }
    const QByteArray png = encoded(photo, "png", 100);
    // The raw pixels take 3600 * 2800 * 3 = 30,240,000 bytes, just over this limit. Compressed
    // output would fall below it and the test would no longer cover a picture of this size.
    ASSERT_GE(png.size(), 30'000'000);
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);

    OvlinMainWindow* window = mainWindow();
    WorkspaceController& workspace = *window->workspaceController();
    workspace.state().setSelectedPage(window->document()->project().pages.first().id);
    const ComicProject before = window->document()->project();

    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QFuture<void> pasted = workspace.clipboard().pasteFromClipboard(false);
    // No events are handled between the paste and these two checks, so they see the state at the
    // moment the call returned.
    EXPECT_FALSE(pasted.isFinished());
    EXPECT_EQ(window->document()->project(), before);
    // Waiting has to run the event loop, since the picture is delivered through it; blocking on
    // the future here would keep it from arriving.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pasted.isFinished(); }, 60000));

    ASSERT_NE(window->document()->project(), before);
    // The paste leaves its new element selected, and that selection is how the test finds it. The
    // pasted PNG is stored as JPEG with its pixel size unchanged.
    ASSERT_TRUE(workspace.state().selectedElementID());
    const ComicElement* shown = elementWithID(window->document()->project().pages.first(), *workspace.state().selectedElementID());
    ASSERT_NE(shown, nullptr);
    const Decoded stored = decoded(*shown->imageData);
    EXPECT_EQ(stored.format, "jpeg");
    EXPECT_EQ(stored.image.size(), QSize(3600, 2800));
    EXPECT_EQ(window->undoStack()->undoText(), QStringLiteral("Edit Page"));
}
