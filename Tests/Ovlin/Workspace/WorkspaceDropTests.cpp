/*
 * Checks where dropped text, library assets and image files land on a comic page, what is selected
 * afterwards and how many undo steps result. The tests go through dropText or dropFiles to the
 * controller's insertion(), then read the page, the selection and the undo stack. Image import
 * finishes asynchronously, so dropFiles runs the event loop until it is done. A library asset can
 * be dropped only after its file has been written to the temporary resource folder. A test that
 * needs another starting page calls openPage again before it drops.
 */
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

#include "Document/CompanyComicAssetLoader.h"
#include "Catalogs/ComicAssetCatalog.h"
#include "Catalogs/ComicScriptDragPayload.h"
#include "Ovlin/Support/ImportPictures.h"
#include "Ovlin/Workspace/WorkspaceTestSupport.h"

using namespace Qt::StringLiterals;

namespace {

// The sample page (three panels, a caption, a balloon and lettering) in a workspace without a
// window, taking what the page canvas hands on from a drop: every page write goes through the
// window's edit path. Library assets are read from a folder of the test's own.
class WorkspaceDropTest : public WorkspaceTest {
protected:
    // These are indexes into the page's elements and rely on the sample page listing its three
    // panels first.
    static constexpr int firstPanel = 0;
    static constexpr int secondPanel = 1;
    static constexpr int thirdPanel = 2;

    void SetUp() override
    {
        // The order matters: the base fixture comes first, the folders are checked before the
        // loader is pointed at one, and the page is opened last. A failed ASSERT here keeps the
        // test body from running.
        WorkspaceTest::SetUp();
        ASSERT_TRUE(resources.isValid());
        ASSERT_TRUE(files.isValid());
        CompanyComicAssetLoader::setResourcesDirectory(resources.path());
        openPage([](ComicPage&) {});
    }

    void TearDown() override
    {
        // The loader's folder is set through a static call and so outlives the fixture. It is set
        // again here because the temporary folder is deleted along with the fixture.
        CompanyComicAssetLoader::setResourcesDirectory({});
        WorkspaceTest::TearDown();
    }

    // The changes made by prepare go into the project before it is opened, so they are part of the
    // starting page and not undo steps. Every call gives the page and its elements new ids, so ids
    // remembered from an earlier call match nothing on the new page.
    void openPage(const std::function<void(ComicPage&)>& prepare)
    {
        ComicProject project = makeProject(1);
        ComicPage page = ComicPage::sample();
        page.id = QUuid::createUuid();
        for (ComicElement& element : page.elements.forWriting())
            element.id = QUuid::createUuid();
        prepare(page);
        project.pages = {page};
        open(project);
    }

    bool dropText(const QStringList& strings, CanvasPoint point) { return controller->insertion().dropText(strings, point); }

    // Drops files and waits until they have been placed.
    void dropFiles(const QList<QUrl>& urls, CanvasPoint point)
    {
        QStringList paths;
        for (const QUrl& url : urls)
            paths.append(url.toLocalFile());
        // The future may depend on work done in this thread's event loop, so events are processed
        // in slices of up to 10 ms instead of blocking on it. The limit of 20 seconds turns an
        // import that hangs into a failure.
        const QFuture<void> placed = controller->insertion().importImages(paths, point);
        const QDeadlineTimer deadline(20000);
        while (!placed.isFinished() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // A fatal assertion leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(placed.isFinished());
    }

    const ComicPage& current() const { return page(0); }
    const ComicElement& element(int index) const { return current().elements[index]; }
    // Inserted elements are appended, so right after a drop that adds one, this is the new
    // element.
    const ComicElement& last() const { return current().elements.last(); }

    // Both views of the selection are checked: the single primary id and the whole set, which must
    // hold nothing else.
    void expectSelectedAlone(const QUuid& id) const
    {
        EXPECT_EQ(controller->state().selectedElementID(), std::optional<QUuid>(id));
        EXPECT_EQ(controller->state().selectedElementIDs(), QSet<QUuid>{id});
    }

    // Nothing changed: the page, the selection and the undo history are as they were.
    void expectNothingChanged(const ComicPage& before) const
    {
        // Counting from zero makes this usable only before the first accepted change in a test,
        // and only while nothing has been selected.
        EXPECT_EQ(current(), before);
        EXPECT_EQ(stack->count(), 0);
        EXPECT_FALSE(controller->state().selectedElementID().has_value());
    }

    // An asset of the category whose file (a picture of `width` x `height`) is in the folder.
    ComicAsset installedAsset(ComicAssetCategory category, int width, int height)
    {
        for (const ComicAsset& asset : ComicAssetCatalog::assets(category)) {
            // Vector assets are passed over because the file written below is a PNG.
            if (asset.isVector())
                continue;
            // The loader looks below "CompanyComicAssets" in its folder, so the asset's relative
            // path has to be rebuilt there, subfolders included.
            const QString path = resources.filePath(u"CompanyComicAssets/"_s + asset.relativeResourcePath);
            EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(ImportPictures::encoded(ImportPictures::marked(width, height), "png"));
            return asset;
        }
        // The function returns a value, so the ASSERT macros can't be used in it; the failure is
        // recorded and an empty asset returned.
        ADD_FAILURE() << "no raster asset in the category";
        return {};
    }

    // The file is closed when the local QFile goes out of scope, so its bytes are on disk before a
    // caller uses the URL. Reusing a name overwrites the earlier file.
    QUrl fileWith(const QString& name, const QByteArray& bytes)
    {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(file.fileName());
    }

    QUrl photo(const QString& name, int width = 600, int height = 400)
    {
        return fileWith(name, ImportPictures::encoded(ImportPictures::marked(width, height), "jpg"));
    }

    // The two folders are kept apart: one holds the library the loader reads, the other the files
    // to drop. Both are deleted when the fixture is destroyed, after TearDown.
    QTemporaryDir resources;
    QTemporaryDir files;
};

// Expected frames are worked out from these two points, so moving either one changes the numbers
// in the tests. The second point lies on no panel.
const CanvasPoint insideFirstPanel{150, 300};
const CanvasPoint emptySpace{300, 730};

}

// ---- Text ----

TEST_F(WorkspaceDropTest, ABalloonKindIsCentredOnThePointAndAttachedToThePanelUnderIt)
{
    const qsizetype count = current().elements.size();
    ASSERT_TRUE(dropText({u"balloon"_s}, insideFirstPanel));
    ASSERT_EQ(current().elements.size(), count + 1);
    EXPECT_EQ(last().kind, ComicElementKind::balloon);
    // A balloon of 180 x 100 centred on (150, 300) starts at 150 - 90 = 60 and 300 - 50 = 250.
    EXPECT_EQ(last().frame, CanvasRect(60, 250, 180, 100));
    EXPECT_EQ(last().attachedPanelID, std::optional<QUuid>(element(firstPanel).id));
    expectSelectedAlone(last().id);
    EXPECT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->undoText(), u"Edit Page"_s);

    ASSERT_TRUE(dropText({u"balloon"_s}, emptySpace));
    EXPECT_FALSE(last().attachedPanelID.has_value());
    expectSelectedAlone(last().id);

    // Only the first string counts.
    ASSERT_TRUE(dropText({u"caption"_s, u"image"_s}, emptySpace));
    // Three accepted drops have added one element each; the "image" string in the last one added
    // none.
    EXPECT_EQ(current().elements.size(), count + 3);
    EXPECT_EQ(last().kind, ComicElementKind::caption);
}

TEST_F(WorkspaceDropTest, TextOfNoKnownFormIsRefused)
{
    const ComicPage before = current();
    // The first rows are an empty list, a kind in the wrong case or with a leading space, an
    // unknown word and a null string. The asset rows carry no id, an unknown one and one shaped
    // like a path out of the folder. The script rows carry nothing, text that is not base64, and
    // valid JSON whose kind is a number.
    const QStringList refused[] = {
        {},
        {u"Panel"_s},
        {u" balloon"_s},
        {u"junk"_s},
        {QString()},
        {u"ovlin-asset:"_s},
        {u"ovlin-asset:scenes/nowhere.png"_s},
        {u"ovlin-asset:../../etc/passwd"_s},
        {u"ovlin-script:"_s},
        {u"ovlin-script:not base64!"_s},
        {u"ovlin-script:"_s + QString::fromLatin1(QByteArray("{\"kind\":1}").toBase64())},
    };
    for (const QStringList& strings : refused) {
        // value(0) gives an empty string for the empty list, where indexing would be out of range.
        EXPECT_FALSE(dropText(strings, insideFirstPanel)) << strings.value(0).toStdString();
        // Checking in every round shows which input changed something, and the one copy of the
        // page serves them all because none may alter it.
        expectNothingChanged(before);
    }
}

TEST_F(WorkspaceDropTest, ADialogueLineBecomesAnAttachedBalloonKeepingItsLine)
{
    const QUuid line = QUuid::createUuid();
    // The speaker travels in the payload but does not become part of the balloon's text, which is
    // the spoken line alone. The id links the balloon back to its line in the script.
    const ComicScriptDragPayload payload(ComicScriptElementKind::dialogue, u"MAYA"_s, u"Look out!"_s, line);
    ASSERT_TRUE(dropText({*payload.encodedString()}, insideFirstPanel));
    EXPECT_EQ(last().kind, ComicElementKind::balloon);
    EXPECT_EQ(last().text, u"Look out!"_s);
    EXPECT_EQ(last().scriptElementID, std::optional<QUuid>(line));
    EXPECT_EQ(last().attachedPanelID, std::optional<QUuid>(element(firstPanel).id));
    expectSelectedAlone(last().id);
}

// ---- Library assets ----

TEST_F(WorkspaceDropTest, ASceneReplacesThePictureOfThePanelUnderThePoint)
{
    openPage([](ComicPage& page) {
        // Each value set here differs from the one expected after the drop: fit becomes fill,
        // scale 2 becomes 1 and noir becomes none. A replacement that kept the old picture's
        // settings would therefore be noticed.
        ComicElement& panel = page.elements.writable(firstPanel);
        panel.replaceImageData(ImportPictures::encoded(ImportPictures::marked(40, 40), "png"), ComicImageContentMode::fit);
        panel.imageScale = 2;
        panel.imageFilter = ComicImageFilter::noir;
    });
    const ComicAsset scene = installedAsset(ComicAssetCategory::originalScene, 64, 48);
    const qsizetype count = current().elements.size();
    ASSERT_TRUE(dropText({u"ovlin-asset:"_s + scene.id}, insideFirstPanel));
    // The scene goes into the panel, so no element may be added.
    EXPECT_EQ(current().elements.size(), count);
    const ComicElement& panel = element(firstPanel);
    EXPECT_EQ(panel.imageData, std::optional<QByteArray>(CompanyComicAssetLoader::data(scene)));
    EXPECT_EQ(panel.imageContentMode, std::optional<ComicImageContentMode>(ComicImageContentMode::fill));
    EXPECT_EQ(panel.imageScale, std::optional<double>(1));
    EXPECT_EQ(panel.imageFilter, std::optional<ComicImageFilter>(ComicImageFilter::none));
    expectSelectedAlone(panel.id);
    EXPECT_EQ(stack->count(), 1);
}

TEST_F(WorkspaceDropTest, ASceneOverEmptySpaceFillsTheFirstEmptyPanel)
{
    // With the first panel filled, the first empty one is the second, which tells "first empty"
    // apart from simply "first".
    openPage([](ComicPage& page) {
        page.elements.writable(firstPanel).replaceImageData(ImportPictures::encoded(ImportPictures::marked(40, 40), "png"),
                                                   ComicImageContentMode::fill);
    });
    const ComicAsset scene = installedAsset(ComicAssetCategory::originalScene, 64, 48);
    ASSERT_TRUE(dropText({u"ovlin-asset:"_s + scene.id}, emptySpace));
    EXPECT_EQ(element(secondPanel).imageData, std::optional<QByteArray>(CompanyComicAssetLoader::data(scene)));
    EXPECT_FALSE(element(thirdPanel).imageData.has_value());
    expectSelectedAlone(element(secondPanel).id);
}

TEST_F(WorkspaceDropTest, ASceneOnAPageWithoutPanelsAndABalloonAssetBecomeElements)
{
    // Removes indexes 0 to 2, the three panels, so no panel is left to take the scene.
    openPage([](ComicPage& page) { page.elements.remove(0, 3); });
    const ComicAsset scene = installedAsset(ComicAssetCategory::originalScene, 200, 100);
    ASSERT_TRUE(dropText({u"ovlin-asset:"_s + scene.id}, emptySpace));
    EXPECT_EQ(last().kind, ComicElementKind::image);
    EXPECT_EQ(last().assetIdentifier, std::optional<QString>(scene.id));
    // The 200 x 100 picture keeps its 2:1 shape at 360 x 180. Centred on (300, 730) it starts at
    // 300 - 180 = 120 and 730 - 90 = 640.
    EXPECT_EQ(last().frame, CanvasRect(120, 640, 360, 180));
    expectSelectedAlone(last().id);

    // The panels are needed again here: a balloon asset dropped on one becomes an element attached
    // to it and leaves the panel's own picture empty.
    openPage([](ComicPage&) {});
    const ComicAsset balloon = installedAsset(ComicAssetCategory::speechBalloon, 100, 100);
    const qsizetype count = current().elements.size();
    ASSERT_TRUE(dropText({u"ovlin-asset:"_s + balloon.id}, insideFirstPanel));
    ASSERT_EQ(current().elements.size(), count + 1);
    EXPECT_EQ(last().kind, ComicElementKind::balloon);
    EXPECT_EQ(last().attachedPanelID, std::optional<QUuid>(element(firstPanel).id));
    EXPECT_FALSE(element(firstPanel).imageData.has_value());
    expectSelectedAlone(last().id);
}

TEST_F(WorkspaceDropTest, AnAssetWhoseFileIsMissingIsRefused)
{
    const ComicPage before = current();
    // The asset is in the catalogue, but installedAsset was not called, so the folder has no file
    // for it.
    const ComicAsset scene = ComicAssetCatalog::assets(ComicAssetCategory::originalScene).first();
    EXPECT_FALSE(dropText({u"ovlin-asset:"_s + scene.id}, insideFirstPanel));
    expectNothingChanged(before);
}

// ---- Files ----

// The first file aims at the panel under the point, which is not there: it takes the one empty
// panel; the others become image elements on the point, each its own step, the last selected.
TEST_F(WorkspaceDropTest, ThreeFilesFillTheEmptyPanelThenStackOnThePoint)
{
    openPage([](ComicPage& page) {
        // Leaves the second panel as the only empty one.
        for (const int filled : {firstPanel, thirdPanel})
            page.elements.writable(filled).replaceImageData(ImportPictures::encoded(ImportPictures::marked(40, 40), "png"),
                                                   ComicImageContentMode::fill);
    });
    const qsizetype count = current().elements.size();
    const QList<QUrl> urls{photo(u"a.jpg"_s), photo(u"b.jpg"_s, 900, 300), photo(u"c.jpg"_s)};
    dropFiles(urls, emptySpace);
    EXPECT_TRUE(element(secondPanel).imageData.has_value());
    // One of the three files went into the panel, so two new elements remain.
    ASSERT_EQ(current().elements.size(), count + 2);
    for (const ComicElement& image : current().elements.mid(count)) {
        EXPECT_EQ(image.kind, ComicElementKind::image);
        // The frame is 220 x 160 whatever the picture's shape. Centred on (300, 730) it starts at
        // 300 - 110 = 190 and 730 - 80 = 650, so the two images lie exactly on top of each other.
        EXPECT_EQ(image.frame, CanvasRect(190, 650, 220, 160));
    }
    // Without a panel to aim at, only a very wide or tall picture fits.
    EXPECT_EQ(current().elements[count].imageContentMode, std::optional<ComicImageContentMode>(ComicImageContentMode::fit));
    // c.jpg is 600 x 400, a ratio of 1.5, and fills its frame, while b.jpg at 900 x 300, a ratio
    // of 3, is wide enough to be fitted.
    EXPECT_EQ(last().imageContentMode, std::optional<ComicImageContentMode>(ComicImageContentMode::fill));
    expectSelectedAlone(last().id);
    EXPECT_EQ(stack->count(), 3);
}

TEST_F(WorkspaceDropTest, OnlyReadableImagesAreImported)
{
    const ComicPage before = current();
    QDir().mkpath(files.filePath(u"folder"_s));
    // Three ways to fail: a file that holds no image, a path that does not exist, and a folder.
    const QList<QUrl> unreadable{
        fileWith(u"notes.txt"_s, "not a picture"),
        QUrl::fromLocalFile(files.filePath(u"missing.png"_s)),
        QUrl::fromLocalFile(files.filePath(u"folder"_s)),
    };
    dropFiles(unreadable, insideFirstPanel);
    // An empty list must still give a future that finishes, or the wait in dropFiles would fail.
    dropFiles({}, insideFirstPanel);
    expectNothingChanged(before);
    // Unreadable files are skipped without a message to the user.
    EXPECT_FALSE(controller->state().errorMessage().has_value());

    dropFiles({unreadable.first(), photo(u"a.jpg"_s)}, {484, 128});
    // The photo was the second URL: it took the first empty panel, not the second one under the point.
    EXPECT_TRUE(element(firstPanel).imageData.has_value());
    expectSelectedAlone(element(firstPanel).id);
    // The skipped text file leaves no undo step of its own.
    EXPECT_EQ(stack->count(), 1);
}

// A picture that passes the import but not the limit on one image would make a project that
// does not open again: the page write is refused and nothing changes.
TEST_F(WorkspaceDropTest, AnImageOverTheLimitForOneImageIsRefused)
{
    // Random pixels hardly compress, so the PNG stays near the raw size: 4096 x 4096 pixels of 4
    // bytes are 64 MiB. The alpha byte is random too, which keeps all four bytes incompressible.
    QImage noise(4096, 4096, QImage::Format_ARGB32);
    // The fixed seed gives the same picture, and so the same file size, on every run.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        // ARGB32 stores one 32-bit value per pixel, so writing width() values fills exactly one
        // row.
        auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = random.generate();
    }
    const QUrl url = fileWith(u"noise.png"_s, ImportPictures::encoded(noise, "png", 100));
    const ComicPage before = current();
    // The import only reports that it has finished, so the refusal shows in the unchanged page and
    // not in a result.
    dropFiles({url}, emptySpace);
    expectNothingChanged(before);
}

// ---- One rule with Import ----

// What lands where, by element index: dropping on a panel puts a photo or a scene where Import or
// the library puts it with that panel selected (the same picture, fitted the same way), and
// selects the same element.
TEST_F(WorkspaceDropTest, APhotoOrASceneDroppedOnAPanelLandsAsImportWithThePanelSelected)
{
    // The picture and the scene are made once, before the loop, so both routes read the same bytes
    // and their results can be compared directly.
    const QUrl file = photo(u"wide.jpg"_s, 900, 300);
    const ComicAsset scene = installedAsset(ComicAssetCategory::originalScene, 64, 48);
    const struct {
        const char* name;
        std::function<void()> byCommand;
        std::function<void()> byDrop;
    } cases[] = {
        {"photo file",
         [&] {
             // No point is passed, so the selected panel decides where the picture goes.
             QFuture<void> placed = controller->insertion().importImages({file.toLocalFile()});
             while (!placed.isFinished())
                 QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
         },
         [&] { dropFiles({file}, insideFirstPanel); }},
        {"library scene", [&] { controller->insertion().insertAsset(scene); },
         [&] { ASSERT_TRUE(dropText({u"ovlin-asset:"_s + scene.id}, insideFirstPanel)); }},
    };
    for (const auto& c : cases) {
        openPage([](ComicPage&) {});
        // Only the command route gets a selection. The drop below starts on a newly opened page
        // and finds its panel from the point.
        controller->state().selectAlone(element(firstPanel).id);
        c.byCommand();
        // A copy, because the next openPage replaces the page it came from. That page also has new
        // ids, so the picture and its fitting are compared rather than whole elements.
        const ComicElement imported = element(firstPanel);
        const qsizetype count = current().elements.size();

        openPage([](ComicPage&) {});
        c.byDrop();
        ASSERT_EQ(current().elements.size(), count) << c.name;
        // Without this check, two empty panels would compare as equal and the case would pass with
        // nothing placed.
        EXPECT_TRUE(imported.imageData.has_value()) << c.name;
        EXPECT_EQ(element(firstPanel).imageData, imported.imageData) << c.name;
        EXPECT_EQ(element(firstPanel).imageContentMode, imported.imageContentMode) << c.name;
        expectSelectedAlone(element(firstPanel).id);
        EXPECT_EQ(stack->undoText(), u"Edit Page"_s) << c.name;
    }
}
