/*
 * Drives the ways content gets onto a page: new elements, library assets, art fonts, picture files
 * and picked photos. Each test opens a one-page project, optionally sets the selection, calls the
 * insertion controller and then checks the page's elements, the selection, the undo stack and the
 * error message. Assets and pictures are generated into two temporary folders owned by the
 * fixture, and the asset loader is pointed at one of them for the length of a test. File and photo
 * imports finish asynchronously, so the event loop has to be run before their results are read.
 */
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "Document/CompanyComicAssetLoader.h"
#include "Ovlin/Support/DocumentFakes.h"
#include "Ovlin/Support/ImportPictures.h"
#include "Ovlin/Workspace/WorkspaceTestSupport.h"
#include "Workspace/WorkspacePictureImport.h"

using namespace ImportPictures;
#include "OvlinKit/TestSupport.h"

namespace {

const QString editPage = QStringLiteral("Edit Page");
// The centre of a new 612 x 792 page.
const CanvasPoint pageCentre{306, 396};

// The element is made with its kind's defaults and then given the exact frame, since make() takes
// only a centre point and the tests depend on exact geometry.
ComicElement placedElement(ComicElementKind kind, CanvasRect frame)
{
    ComicElement made = ComicElement::make(kind, frame.center());
    made.frame = frame;
    return made;
}

// Fit mode and an exposure of 0.5 differ from what a newly placed picture is expected to have
// (fill and 0.0 in the scene test), so a replacement that left old picture settings behind would
// be noticed.
ComicElement filledPanel(CanvasRect frame)
{
    ComicElement panel = placedElement(ComicElementKind::panel, frame);
    panel.replaceImageData(encoded(marked(40, 30), "jpeg"), ComicImageContentMode::fit);
    panel.imageExposure = 0.5;
    return panel;
}

using OvlinTest::findElement;

// Missing data gives an invalid QSize, so comparing it with a real size fails the expectation
// instead of dereferencing an empty optional.
QSize pictureSize(const std::optional<QByteArray>& bytes)
{
    return bytes ? decoded(*bytes).image.size() : QSize();
}

// Library assets read from a resources folder of the test's own, and pictures written as files.
class WorkspaceInsertionTest : public WorkspaceTest {
protected:
    void SetUp() override
    {
        WorkspaceTest::SetUp();
        ASSERT_TRUE(resources.isValid());
        ASSERT_TRUE(files.isValid());
        // The directory is set on the loader and not on an object of the fixture, so it would
        // outlast the test; TearDown resets it before the temporary folder is removed with the
        // fixture.
        CompanyComicAssetLoader::setResourcesDirectory(resources.path());
    }
    void TearDown() override
    {
        CompanyComicAssetLoader::setResourcesDirectory({});
        WorkspaceTest::TearDown();
    }

    // One blank page holding `elements`, current, nothing selected.
    WorkspaceController& openPage(const ComicElementList& elements)
    {
        ComicProject project = makeProject(1);
        project.pages[0].elements = elements;
        return open(project);
    }

    // Writes a picture of the given size at the path where the loader looks for the category's
    // first asset, and returns that asset. A test that wants the asset to be missing simply
    // doesn't call this. The image is ARGB32 stored as PNG, which keeps an alpha channel.
    ComicAsset writeAsset(ComicAssetCategory category, QSize size)
    {
        const ComicAsset asset = ComicAssetCatalog::assets(category).first();
        const QString path = resources.filePath(QStringLiteral("CompanyComicAssets/") + asset.relativeResourcePath);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(encoded(marked(size.width(), size.height(), QImage::Format_ARGB32), "png"));
        // A picture loaded earlier for the same asset could otherwise be served from the cache in
        // place of the file just written.
        CompanyComicAssetLoader::imageCache().clear();
        return asset;
    }

    // The file is closed when the function returns, so the path is ready to be read by the caller.
    // An existing file of the same name is overwritten.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Opaque JPEG files of the given shapes, named 0.jpg, 1.jpg, ...
    QStringList photoFiles(const QList<QSize>& sizes)
    {
        // The name comes from the number of paths gathered so far, which restarts at 0 on each
        // call. A second call within one test would overwrite the files of the first.
        QStringList paths;
        for (const QSize& size : sizes)
            paths.append(writeFile(QString::number(paths.size()) + ".jpg",
                                   encoded(marked(size.width(), size.height()), "jpeg")));
        return paths;
    }

    // Runs the event loop in slices of up to 10 ms until the future finishes, because blocking on
    // it would keep events posted to this thread from being handled. After 20 seconds it gives up.
    // The ASSERT leaves only this function, so the calling test still goes on to its own checks.
    static void waitFor(const QFuture<void>& future)
    {
        const QDeadlineTimer deadline(20000);
        while (!future.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(future.isFinished());
    }

    // Both folders and their contents are deleted with the fixture, that is, after each test.
    QTemporaryDir resources;
    QTemporaryDir files;
};

}

// --- Elements and assets ---

TEST_F(WorkspaceInsertionTest, OnlyABalloonIsAttachedToTheFrontmostPanelUnderTheCentre)
{
    // The page centre (306, 396) lies inside both `back` (x 200 to 400, y 300 to 500) and `front`
    // (x 250 to 450, y 350 to 550), but outside `aside`. Later elements in the list are in front,
    // which makes `front` the expected panel.
    const ComicElement back = placedElement(ComicElementKind::panel, {200, 300, 200, 200});
    const ComicElement front = placedElement(ComicElementKind::panel, {250, 350, 200, 200});
    const ComicElement aside = placedElement(ComicElementKind::panel, {20, 20, 100, 100});
    const struct {
        ComicElementKind kind;
        ComicElementList panels;
        std::optional<QUuid> attachedTo;
    } rows[] = {
        {ComicElementKind::balloon, {back, front}, front.id},
        {ComicElementKind::balloon, {aside}, std::nullopt},
        {ComicElementKind::panel, {back, front}, std::nullopt},
        {ComicElementKind::caption, {back, front}, std::nullopt},
        {ComicElementKind::lettering, {back, front}, std::nullopt},
        {ComicElementKind::image, {back, front}, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(rawValue(row.kind).toStdString());
        WorkspaceController& workspace = openPage(row.panels);
        workspace.insertion().insertElement(row.kind);
        ASSERT_EQ(page(0).elements.size(), row.panels.size() + 1);
        // New elements go to the end of the list, in front of everything else on the page.
        const ComicElement& inserted = page(0).elements.last();
        EXPECT_EQ(inserted.kind, row.kind);
        EXPECT_EQ(inserted.frame.center(), pageCentre);
        EXPECT_EQ(inserted.attachedPanelID, row.attachedTo);
        EXPECT_EQ(workspace.state().selectedElementID(), inserted.id);
        EXPECT_EQ(workspace.state().selectedElementIDs(), QSet<QUuid>{inserted.id});
        EXPECT_EQ(stack->count(), 1);
        EXPECT_EQ(stack->undoText(), editPage);
    }
}

TEST_F(WorkspaceInsertionTest, TwoInsertionsStackOnTheCentreAndTheSecondIsSelected)
{
    WorkspaceController& workspace = openPage({});
    workspace.insertion().insertElement(ComicElementKind::caption);
    workspace.insertion().insertElement(ComicElementKind::caption);
    ASSERT_EQ(page(0).elements.size(), 2);
    // Equal frames show that a repeated insertion isn't shifted aside: the second caption covers
    // the first exactly, and the selection is what tells them apart.
    EXPECT_EQ(page(0).elements[0].frame, page(0).elements[1].frame);
    EXPECT_EQ(workspace.state().selectedElementIDs(), QSet<QUuid>{page(0).elements[1].id});
    EXPECT_EQ(stack->count(), 2);
}

// The three blocks follow the order in which a target is chosen: the selected panel, even if it
// already shows a picture, then the first empty panel, then a new image element on the page.
TEST_F(WorkspaceInsertionTest, ASceneFillsAPanelBeforeItBecomesAnElement)
{
    const ComicAsset scene = writeAsset(ComicAssetCategory::originalScene, {400, 300});
    const ComicElement filledA = filledPanel({40, 40, 200, 200});
    const ComicElement filledB = filledPanel({300, 40, 200, 200});
    const ComicElement emptyA = placedElement(ComicElementKind::panel, {40, 300, 200, 200});
    const ComicElement emptyB = placedElement(ComicElementKind::panel, {300, 300, 200, 200});
    const ComicElement balloon = placedElement(ComicElementKind::balloon, {300, 600, 100, 60});

    {
        SCOPED_TRACE("a selected panel that shows a picture");
        WorkspaceController& workspace = openPage({emptyA, filledA});
        // An empty panel comes earlier in the list, so the selection has to win over the search
        // for a free panel.
        workspace.state().selectAlone(filledA.id);
        workspace.insertion().insertAsset(scene);
        ASSERT_EQ(page(0).elements.size(), 2);
        const ComicElement& panel = page(0).elements[1];
        EXPECT_EQ(pictureSize(panel.imageData), QSize(400, 300));
        // The panel started with fit and exposure 0.5. The new picture resets both, while the
        // frame stays as it was.
        EXPECT_EQ(panel.imageContentMode, ComicImageContentMode::fill);
        EXPECT_EQ(panel.imageExposure, 0.0);
        EXPECT_EQ(panel.frame, filledA.frame);
        EXPECT_FALSE(panel.assetIdentifier);
        EXPECT_FALSE(page(0).elements[0].imageData);
        EXPECT_EQ(workspace.state().selectedElementIDs(), QSet<QUuid>{filledA.id});
    }
    {
        SCOPED_TRACE("nothing selected, two empty panels");
        // `emptyB` is listed before `emptyA`, so the first empty panel in element order gets the
        // scene, and it becomes the selection.
        WorkspaceController& workspace = openPage({filledA, emptyB, emptyA});
        workspace.insertion().insertAsset(scene);
        EXPECT_TRUE(page(0).elements[1].imageData);
        EXPECT_FALSE(page(0).elements[2].imageData);
        EXPECT_EQ(workspace.state().selectedElementID(), emptyB.id);
    }
    {
        SCOPED_TRACE("a balloon selected, every panel full");
        WorkspaceController& workspace = openPage({filledA, filledB, balloon});
        workspace.state().selectAlone(balloon.id);
        workspace.insertion().insertAsset(scene);
        ASSERT_EQ(page(0).elements.size(), 4);
        const ComicElement& image = page(0).elements.last();
        EXPECT_EQ(image.kind, ComicElementKind::image);
        // The 400 x 300 scene keeps its 4:3 shape at 360 x 270 and is centred on the page: 126 +
        // 180 = 306 and 261 + 135 = 396.
        EXPECT_EQ(image.frame, CanvasRect(126, 261, 360, 270));
        EXPECT_EQ(image.assetIdentifier, scene.id);
        EXPECT_EQ(workspace.state().selectedElementIDs(), QSet<QUuid>{image.id});
        EXPECT_EQ(stack->count(), 1);
    }
}

TEST_F(WorkspaceInsertionTest, ALibraryBalloonIsSizedFromItsPictureAndNeverAttached)
{
    const ComicAsset wide = writeAsset(ComicAssetCategory::speechBalloon, {400, 100});
    // This panel is empty and lies under the page centre, so a plain balloon would be attached to
    // it and a scene would fill it. The library balloon must do neither.
    const ComicElement panel = placedElement(ComicElementKind::panel, {100, 100, 400, 600});
    WorkspaceController& workspace = openPage({panel});
    workspace.insertion().insertAsset(wide);
    ASSERT_EQ(page(0).elements.size(), 2);
    const ComicElement& balloon = page(0).elements.last();
    EXPECT_EQ(balloon.kind, ComicElementKind::balloon);
    // At a width of 260 a 4:1 picture would be only 65 high, yet the expected height is 120, so a
    // very wide picture does not pass its full ratio on to the frame. The centre is still the
    // page's: 176 + 130 = 306 and 336 + 60 = 396.
    EXPECT_EQ(balloon.frame, CanvasRect(176, 336, 260, 120));
    EXPECT_EQ(balloon.text, QStringLiteral("Your words here!"));
    EXPECT_EQ(balloon.strokeWidth, 0);
    EXPECT_FALSE(balloon.attachedPanelID);
    EXPECT_FALSE(page(0).elements[0].imageData);
    EXPECT_EQ(workspace.state().selectedElementIDs(), QSet<QUuid>{balloon.id});
}

TEST_F(WorkspaceInsertionTest, AMissingAssetSaysSoAndChangesNothing)
{
    for (const ComicAssetCategory category : {ComicAssetCategory::originalScene, ComicAssetCategory::comicFun}) {
        const ComicAsset asset = ComicAssetCatalog::assets(category).first();
        const ComicElement panel = placedElement(ComicElementKind::panel, {100, 100, 400, 600});
        WorkspaceController& workspace = openPage({panel});
        // With a panel selected, a scene would normally go straight into it, so the unchanged
        // project shows that the load fails before the target is touched.
        workspace.state().selectAlone(panel.id);
        const ComicProject before = project();
        workspace.insertion().insertAsset(asset);
        EXPECT_EQ(workspace.state().errorMessage(),
                  QStringLiteral("The bundled comic asset is missing: ") + asset.relativeResourcePath);
        EXPECT_EQ(project(), before);
        EXPECT_EQ(stack->count(), 0);
        EXPECT_EQ(workspace.state().selectedElementIDs(), QSet<QUuid>{panel.id});
    }
}

TEST_F(WorkspaceInsertionTest, ArtFontsKeepATextElementAndGiveAnythingElseALettering)
{
    const ComicElement caption = placedElement(ComicElementKind::caption, {50, 50, 200, 80});
    const ComicElement image = placedElement(ComicElementKind::image, {50, 300, 200, 80});
    {
        WorkspaceController& workspace = openPage({caption, image});
        workspace.state().selectAlone(caption.id);
        workspace.insertion().openArtFonts();
        // The caption can take a font itself, so opening the library adds nothing and records no
        // undo step.
        EXPECT_EQ(page(0).elements.size(), 2);
        EXPECT_EQ(workspace.state().selectedElementID(), caption.id);
        EXPECT_TRUE(workspace.state().isPresented(WorkspaceSheet::fontLibrary));
        EXPECT_EQ(stack->count(), 0);
    }
    {
        WorkspaceController& workspace = openPage({caption, image});
        workspace.state().selectAlone(image.id);
        workspace.insertion().openArtFonts();
        ASSERT_EQ(page(0).elements.size(), 3);
        // An image has no text to style, so a lettering is added and selected, giving the font
        // library something to act on.
        EXPECT_EQ(page(0).elements.last().kind, ComicElementKind::lettering);
        EXPECT_EQ(workspace.state().selectedElementIDs(), QSet<QUuid>{page(0).elements.last().id});
        EXPECT_TRUE(workspace.state().isPresented(WorkspaceSheet::fontLibrary));
    }
}

TEST_F(WorkspaceInsertionTest, AChosenFontIsStoredAndStampedWithoutAnUndoStep)
{
    const ComicElement caption = placedElement(ComicElementKind::caption, {50, 50, 200, 80});
    const ComicElement other = placedElement(ComicElementKind::caption, {50, 300, 200, 80});
    WorkspaceController& workspace = openPage({caption, other});
    // Without a selection there is no binding at all. This differs from the selected caption
    // below, whose binding exists but reads as no font.
    EXPECT_FALSE(workspace.editPath().selectedFont());
    workspace.state().selectAlone(caption.id);
    const Binding<std::optional<QString>> font = workspace.editPath().selectedFont();
    ASSERT_TRUE(font);
    EXPECT_EQ(font.get(), std::nullopt);

    const QDateTime before = project().modifiedAt;
    font.set(QStringLiteral("Bangers-Regular"));
    EXPECT_EQ(page(0).elements[0].fontName, QStringLiteral("Bangers-Regular"));
    EXPECT_EQ(font.get(), QStringLiteral("Bangers-Regular"));
    EXPECT_GT(project().modifiedAt, before);
    // The change bypasses the undo stack, so the document has to be marked as modified by some
    // other way than a new undo step.
    EXPECT_TRUE(document->isModified());
    EXPECT_EQ(stack->count(), 0);

    // The binding follows its element by id, and writes nothing once the element is gone.
    workspace.state().selectAlone(other.id);
    // Moving the other caption changes the element order, so a binding that remembered an index
    // could now write to the wrong element. The result is looked up by id for the same reason.
    workspace.moveSelected(-1);
    font.set(std::nullopt);
    EXPECT_EQ(findElement(page(0), caption.id)->fontName, std::nullopt);
    workspace.state().selectAlone(caption.id);
    workspace.deleteSelectedElement();
    const ComicProject afterDelete = project();
    // The binding still exists after its element is deleted, and using it has to leave the project
    // as the deletion left it.
    font.set(QStringLiteral("Oi-Regular"));
    EXPECT_EQ(project(), afterDelete);
}

// --- Pictures ---

TEST_F(WorkspaceInsertionTest, FilesFillEmptyPanelsInOrderThenTakeTheGrid)
{
    // The first panel in the list is the right-hand one, so the two sizes below show that panels
    // are filled in element order and not from left to right.
    const ComicElement first = placedElement(ComicElementKind::panel, {300, 40, 200, 200});
    const ComicElement second = placedElement(ComicElementKind::panel, {40, 40, 200, 200});
    WorkspaceController& workspace = openPage({first, second});
    waitFor(workspace.insertion().importImages(photoFiles({{40, 30}, {30, 40}, {50, 50}})));

    ASSERT_EQ(page(0).elements.size(), 3);
    EXPECT_EQ(pictureSize(page(0).elements[0].imageData), QSize(40, 30));
    EXPECT_EQ(pictureSize(page(0).elements[1].imageData), QSize(30, 40));
    const ComicElement& third = page(0).elements[2];
    EXPECT_EQ(third.kind, ComicElementKind::image);
    // The third file takes the third grid position although it is the first to need one: the
    // position follows the file's index in the import, not the number of images placed on the
    // page.
    EXPECT_EQ(third.frame.center(), CanvasPoint(160, 340));
    EXPECT_EQ(third.frame.size, CanvasSize(220, 160));
    // Only the last file's target ends up selected, although three files were placed in one undo
    // step.
    EXPECT_EQ(workspace.state().selectedElementIDs(), QSet<QUuid>{third.id});
    EXPECT_EQ(workspace.state().selectedElementID(), third.id);
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->undoText(), editPage);
}

TEST_F(WorkspaceInsertionTest, TheFirstFileReplacesThePictureOfTheSelectedPanel)
{
    const ComicElement empty = placedElement(ComicElementKind::panel, {40, 40, 200, 200});
    const ComicElement filled = filledPanel({300, 40, 200, 200});
    WorkspaceController& workspace = openPage({empty, filled});
    workspace.state().selectAlone(filled.id);
    // The selected panel takes the first file despite already having a picture, and the second
    // file goes on to the empty panel, which then becomes the selection.
    waitFor(workspace.insertion().importImages(photoFiles({{60, 60}, {70, 70}})));
    EXPECT_EQ(pictureSize(page(0).elements[1].imageData), QSize(60, 60));
    EXPECT_EQ(page(0).elements[1].imageExposure, 0.0);
    EXPECT_EQ(pictureSize(page(0).elements[0].imageData), QSize(70, 70));
    EXPECT_EQ(workspace.state().selectedElementIDs(), QSet<QUuid>{empty.id});
}

TEST_F(WorkspaceInsertionTest, SevenFilesWithoutPanelsGoRoundTheGrid)
{
    WorkspaceController& workspace = openPage({});
    waitFor(workspace.insertion().importImages(photoFiles(QList<QSize>(7, QSize(40, 30)))));
    QList<CanvasPoint> centres;
    for (const ComicElement& image : page(0).elements)
        centres.append(image.frame.center());
    // The grid has two columns 250 apart and three rows 190 apart, read row by row. That makes six
    // positions, so the seventh file returns to the first one and covers the first picture.
    const QList<CanvasPoint> expected = {{160, 150}, {410, 150}, {160, 340}, {410, 340},
                                         {160, 530}, {410, 530}, {160, 150}};
    EXPECT_EQ(centres, expected);
    EXPECT_EQ(workspace.state().selectedElementID(), page(0).elements.last().id);
}

TEST_F(WorkspaceInsertionTest, TheContentModeFollowsThePictureAndItsTarget)
{
    const QImage withAlpha = marked(40, 30, QImage::Format_ARGB32);
    const struct {
        const char* name;
        QByteArray picture;
        std::optional<CanvasRect> panel;
        ComicImageContentMode expected;
    } rows[] = {
        {"alpha into a 4:3 panel", encoded(withAlpha, "png"), CanvasRect(40, 40, 400, 300), ComicImageContentMode::fit},
        {"4:3 into 3:4", encoded(marked(400, 300), "jpeg"), CanvasRect(40, 40, 300, 400), ComicImageContentMode::fit},
        {"4:3 into a square", encoded(marked(400, 300), "jpeg"), CanvasRect(40, 40, 300, 300), ComicImageContentMode::fill},
        {"3:1 without a panel", encoded(marked(300, 100), "jpeg"), std::nullopt, ComicImageContentMode::fit},
        {"3:2 without a panel", encoded(marked(300, 200), "jpeg"), std::nullopt, ComicImageContentMode::fill},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ComicElementList panels;
        if (row.panel)
            panels.append(placedElement(ComicElementKind::panel, *row.panel));
        WorkspaceController& workspace = openPage(panels);
        // The name has no extension, so the format has to be recognised from the bytes, which are
        // PNG in one row and JPEG in the others.
        waitFor(workspace.insertion().importImages({writeFile(QStringLiteral("picture"), row.picture)}));
        // One element is right in both situations: the panel that took the picture, or the image
        // added to an empty page.
        ASSERT_EQ(page(0).elements.size(), 1);
        EXPECT_EQ(page(0).elements[0].imageContentMode, row.expected);
    }
}

TEST_F(WorkspaceInsertionTest, AnUnreadableFileDropsTheWholeImport)
{
    const ComicElement panel = placedElement(ComicElementKind::panel, {40, 40, 200, 200});
    WorkspaceController& workspace = openPage({panel});
    workspace.state().selectAlone(panel.id);
    const ComicProject before = project();
    QStringList paths = photoFiles({{40, 30}, {40, 30}, {40, 30}});
    // The broken file, a JPEG cut to 20 bytes, stands between two good ones. Neither the file
    // before it nor the one after it may be placed, and the selection stays on the panel.
    paths[1] = writeFile(QStringLiteral("broken.jpg"), encoded(marked(40, 30), "jpeg").left(20));
    waitFor(workspace.insertion().importImages(paths));
    EXPECT_EQ(workspace.state().errorMessage(), QStringLiteral("The selected file is not a supported image."));
    EXPECT_EQ(project(), before);
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(workspace.state().selectedElementIDs(), QSet<QUuid>{panel.id});
}

TEST_F(WorkspaceInsertionTest, PhotosArriveUprightAndNoLargerThanTheBound)
{
    WorkspaceController& workspace = openPage({});
    const QString sideways = writeFile(QStringLiteral("sideways.jpg"),
                                       withOrientation(encoded(marked(300, 200), "jpeg", 95), 6));
    QByteArray large;
    {
        const QImage full = marked(9000, 6000);
        large = encoded(full, "jpeg", 50);
    }
    waitFor(workspace.insertion().importImages({sideways, writeFile(QStringLiteral("large.jpg"), large)}));
    ASSERT_EQ(page(0).elements.size(), 2);
    const QImage upright = decoded(*page(0).elements[0].imageData).image;
    EXPECT_EQ(upright.size(), QSize(200, 300));
    EXPECT_GT(upright.pixelColor(180, 20).blue(), 150); // the marked corner turned to the top right
    // The longer side is brought down to 4096 and the other follows: 6000 x 4096 / 9000 is about
    // 2730.7, rounded to 2731.
    EXPECT_EQ(pictureSize(page(0).elements[1].imageData), QSize(4096, 2731));
}

TEST_F(WorkspaceInsertionTest, PickedPhotosFillAPanelThenStackOnTheCentreAllSelected)
{
    const ComicElement panel = placedElement(ComicElementKind::panel, {40, 40, 200, 200});
    WorkspaceController& workspace = openPage({panel});
    QStringList photos = photoFiles({{40, 30}, {40, 30}, {40, 30}, {40, 30}});
    // Unlike the file import, the photo picker skips an item it can't read and keeps the rest, so
    // five paths give four pictures and no error message.
    photos.insert(2, writeFile(QStringLiteral("notes.txt"), "not a picture"));
    const QFuture<void> import = workspace.insertion().importPhotoPickerItems(photos);
    waitFor(import);

    ASSERT_EQ(page(0).elements.size(), 4);
    EXPECT_TRUE(page(0).elements[0].imageData);
    QSet<QUuid> all{panel.id};
    for (qsizetype i = 1; i < 4; ++i) {
        // Pictures without a panel all go to the page centre here, not round the grid that
        // imported files use.
        EXPECT_EQ(page(0).elements[i].frame.center(), pageCentre);
        all.insert(page(0).elements[i].id);
    }
    EXPECT_EQ(workspace.state().selectedElementIDs(), all);
    // Any of the four may be the primary selection; the test only requires that there is one and
    // that it belongs to the selected set.
    EXPECT_TRUE(workspace.state().selectedElementID() && all.contains(*workspace.state().selectedElementID()));
    EXPECT_EQ(stack->count(), 1);
    EXPECT_FALSE(workspace.state().errorMessage());
}

TEST_F(WorkspaceInsertionTest, PhotosNoneCouldReadPlaceNothingAndClearThePicker)
{
    const ComicElement panel = placedElement(ComicElementKind::panel, {40, 40, 200, 200});
    WorkspaceController& workspace = openPage({panel});
    workspace.state().selectAlone(panel.id);
    const ComicProject before = project();
    // One file exists but is no picture, and the other was never written, so both ways of failing
    // to read are covered.
    const QStringList unreadable = {writeFile(QStringLiteral("a.txt"), "text"), files.filePath(QStringLiteral("gone.jpg"))};
    workspace.state().setPhotoPickerItems(unreadable); // the picker's choice starts the import
    const QDeadlineTimer deadline(20000);
    // Setting the picker items hands back no future, so the emptied list serves as the sign that
    // the import has ended.
    while (!workspace.state().photoPickerItems().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(workspace.state().photoPickerItems().isEmpty());
    EXPECT_EQ(project(), before);
    // The panel was selected before, and the selection is now cleared although nothing was placed.
    // A failed file import, by contrast, keeps it.
    EXPECT_TRUE(workspace.state().selectedElementIDs().isEmpty());
    EXPECT_FALSE(workspace.state().selectedElementID());
    EXPECT_FALSE(workspace.state().errorMessage());
}

TEST_F(WorkspaceInsertionTest, AnImportPastTheImageLimitIsRefusedWithItsSentence)
{
    WorkspaceController& workspace = openPage({});
    // The caption provides a selection and one undo step, so the checks at the end can tell that
    // the refused import altered neither.
    workspace.insertion().insertElement(ComicElementKind::caption);
    const QSet<QUuid> selected = workspace.state().selectedElementIDs();
    const ComicProject before = project();
    // The data is one byte over the limit and is handed over directly, without files or waiting,
    // so the refusal can be checked as soon as the call returns.
    workspace.insertion().importImageData({QByteArray(ComicProject::maximumEmbeddedImageBytes + 1, 'x')});
    EXPECT_EQ(project(), before);
    ASSERT_TRUE(workspace.state().errorMessage());
    EXPECT_FALSE(workspace.state().errorMessage()->isEmpty());
    EXPECT_EQ(workspace.state().selectedElementIDs(), selected);
    EXPECT_EQ(stack->count(), 1);
}

TEST_F(WorkspaceInsertionTest, TheImporterOpensWhereTheLastImportCameFrom)
{
    // Notes the folder and the maximum count of each request and hands out the prepared answers in
    // turn. Once they run out it returns an empty list, which stands for a cancelled dialog.
    class RecordingDialogs : public FakeFileDialogs {
    public:
        QStringList imagesToAnswer(QWidget*, const QString& folder, int maxCount) override
        {
            asked.append({folder, maxCount});
            return answers.isEmpty() ? QStringList() : answers.takeFirst();
        }
        QList<std::pair<QString, int>> asked;
        QList<QStringList> answers;
    } dialogs;

    WorkspaceController& workspace = openPage({});
    dialogs.answers = {photoFiles({{40, 30}, {30, 40}})};
    workspace.state().setImportingImages(true);
    chooseImagesToImport(workspace, nullptr);
    // Choosing files clears the request flag, so the same request doesn't open the dialog again.
    EXPECT_FALSE(workspace.state().isImportingImages());
    chooseImagesToImport(workspace, nullptr); // cancelled
    ASSERT_EQ(dialogs.asked.size(), 2);
    // The largest int as maximum means that the number of files to choose is effectively
    // unlimited.
    EXPECT_EQ(dialogs.asked[0].second, std::numeric_limits<int>::max());
    EXPECT_EQ(dialogs.asked[1].first, files.path());

    // The chooser returns no future to this test, so it waits until both pictures of the first
    // choice are on the page. The cancelled second choice must not add to them.
    const QDeadlineTimer deadline(20000);
    while (page(0).elements.size() < 2 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(page(0).elements.size(), 2);
}
