/*
 * Checks how a document is saved to, opened from and previewed in its package folder, and how
 * plain export bytes are written and read. A save starts on the GUI thread and is written by a
 * worker, so the tests start it, process events until it is over, and then look at the disk and at
 * the document's modified state. Hooks on the write steps, together with semaphores, hold or break
 * a save at a known point. The clock and the preview drawer are shared by the process, so the
 * fixture puts them back after each test.
 */
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>
#include <gtest/gtest.h>

#include "Document/DataExportDocument.h"
#include "Document/OvlinDocument.h"
#include "Model/ComicEnvironment.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicError.h"
#include "Model/ComicProjectPackage.h"
#include "OvlinKit/TestSupport.h"

namespace {

// A whole second in UTC, so a stored date cannot differ from the original through lost fractions
// or the local time zone.
QDateTime fixedNow()
{
    return QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53), Qt::UTC);
}

// One flat colour, so that any point of the picture can be compared after it has been scaled into
// a panel.
QByteArray pngBytes(const QColor& color)
{
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A project whose first panel holds an image, saved at the fixed time so that it reads back equal.
ComicProject projectWithImage()
{
    ComicProject project = OvlinDocument::newDocumentProject();
    project.modifiedAt = fixedNow();
    // Only the first panel gets a picture, which is why the package is later expected to hold a
    // single asset file.
    for (ComicElement& element : project.pages[0].elements.forWriting()) {
        if (element.kind == ComicElementKind::panel) {
            element.imageData = pngBytes(Qt::darkCyan);
            break;
        }
    }
    return project;
}

// The project as a package gives it back: the images then carry their storage paths.
ComicProject asReopened(const ComicProject& project)
{
    // Encodes and decodes in memory without touching the disk, so the expected value does not
    // depend on the write being tested.
    return ComicProjectPackage::decode(ComicProjectPackage::encode(project));
}

// Waits by processing events, so that the end of the save can be delivered to this thread. Gives
// false when the save still runs after 20 seconds, and true at once when none is running.
bool waitForSave(OvlinDocument& document)
{
    return QTest::qWaitFor([&] { return !document.isSaving(); }, 20000);
}

}

class OvlinDocumentPackageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Time read through ComicClock now stands still, so dates taken at different moments of a
        // test compare equal.
        ComicClock::setSource([] { return fixedNow(); });
        ASSERT_TRUE(folder.isValid());
        // Only a name at this point: nothing exists there until a test saves or writes a package.
        path = folder.filePath(QStringLiteral("Comic.ovlin"));
    }

    // The drawer set by drawPageBackgrounds captures the fixture, so it must be removed before the
    // fixture is destroyed.
    void TearDown() override
    {
        OvlinDocument::setPreviewPageDrawer({});
        ComicClock::setSource({});
    }

    // A stand-in for the page renderer: the page's background colour over the whole page, and
    // the id of the page it was handed.
    void drawPageBackgrounds()
    {
        OvlinDocument::setPreviewPageDrawer(
            [this](const ComicPage& page, const ComicElementList&, QPainter& painter) {
                drawnPageID = page.id;
                painter.fillRect(QRectF(0, 0, page.width, page.height), Qt::red);
                // True reports the page as drawn; false would mean a save without a preview.
                return true;
            });
    }

    QTemporaryDir folder;
    QString path;
    QUuid drawnPageID;
};

TEST_F(OvlinDocumentPackageTest, ASaveWritesTheDocumentTwiceTheAssetsAndAPreviewOfPageOne)
{
    drawPageBackgrounds();
    ComicProject project = projectWithImage();
    // With a second page, the recorded page id can tell whether the preview was really taken from
    // the first.
    project.appendPage();
    OvlinDocument document(project);
    // True means only that the save has started. Whether it succeeded is known once the wait below
    // is over.
    ASSERT_TRUE(document.save(path));
    ASSERT_TRUE(waitForSave(document));

    const QDir package(path);
    const QByteArray json = OvlinTest::readFile(package.filePath("document.json"));
    EXPECT_FALSE(json.isEmpty());
    EXPECT_EQ(OvlinTest::readFile(package.filePath("Recovery/document.json")), json);
    const QStringList assets = QDir(package.filePath("Assets")).entryList(QDir::Files);
    ASSERT_EQ(assets.size(), 1);
    EXPECT_TRUE(assets.first().endsWith(".image"));

    const QImage preview(package.filePath("preview.png"), "PNG");
    EXPECT_EQ(preview.size(), QSize(360, 466));
    EXPECT_EQ(drawnPageID, project.pages[0].id);
    EXPECT_EQ(preview.pixelColor(180, 233), QColor(Qt::red));

    // Compared with the reopened form, because the images read back carry storage paths that the
    // project in memory does not have yet.
    EXPECT_EQ(OvlinDocument::readProject(path), asReopened(project));
    EXPECT_EQ(document.filePath(), QFileInfo(path).absoluteFilePath());
    EXPECT_FALSE(document.isModified());
}

TEST_F(OvlinDocumentPackageTest, ThePreviewFitsThePageInItsAspect)
{
    // The page is scaled to fit a box of 360 x 480. At 612 x 792 the width is the limit, and 792 x
    // 360 / 612 = 465.9 gives 466; at 100 x 4800 the height is, and the scale of 0.1 gives 10 x
    // 480.
    EXPECT_EQ(OvlinDocument::previewPixelSize(612, 792), QSize(360, 466));
    EXPECT_EQ(OvlinDocument::previewPixelSize(1000, 500), QSize(360, 180));
    EXPECT_EQ(OvlinDocument::previewPixelSize(100, 4800), QSize(10, 480));
    EXPECT_TRUE(OvlinDocument::previewPixelSize(0, 792).isEmpty());
    // Every ordered comparison with NaN is false, so a check such as width <= 0 would not be
    // enough to catch it.
    EXPECT_TRUE(OvlinDocument::previewPixelSize(std::nan(""), 792).isEmpty());
}

TEST_F(OvlinDocumentPackageTest, AFailingPreviewStepOrNoPageSavesWithoutAPreview)
{
    // The drawing step failing or throwing.
    const QList<OvlinDocument::PreviewPageDrawer> drawers = {
        [](const ComicPage&, const ComicElementList&, QPainter&) { return false; },
        [](const ComicPage&, const ComicElementList&, QPainter&) -> bool {
            throw ComicError(QStringLiteral("Ovlin could not draw this page."));
        },
    };
    // Both rounds save to the same path, so the second one replaces the package of the first.
    for (const OvlinDocument::PreviewPageDrawer& drawer : drawers) {
        OvlinDocument::setPreviewPageDrawer(drawer);
        const ComicProject project = projectWithImage();
        OvlinDocument document(project);
        ASSERT_TRUE(document.save(path));
        ASSERT_TRUE(waitForSave(document));
        // The missing preview must not count as a failed save: the document and its recovery copy
        // are written, and the document ends unmodified.
        EXPECT_FALSE(QFileInfo::exists(QDir(path).filePath("preview.png")));
        EXPECT_TRUE(QFileInfo::exists(QDir(path).filePath("Recovery/document.json")));
        EXPECT_EQ(OvlinDocument::readProject(path), asReopened(project));
        EXPECT_FALSE(document.isModified());
    }

    // A working drawer is set first, so the empty result can come only from the missing page. The
    // check on a project with pages confirms that the drawer does work.
    drawPageBackgrounds();
    ComicProject noPages = projectWithImage();
    noPages.pages.clear();
    EXPECT_EQ(OvlinDocument::previewData(noPages), std::nullopt);
    EXPECT_NE(OvlinDocument::previewData(projectWithImage()), std::nullopt);
}

TEST_F(OvlinDocumentPackageTest, ASaveHeldOnTheWorkerLeavesEditsMadeMeanwhileModified)
{
    // The worker signals through the first semaphore that it has arrived, then blocks on the
    // second until the test lets it go. Both are declared before the document and so outlive it.
    QSemaphore reached;
    QSemaphore release;
    OvlinDocument document(projectWithImage());
    document.setWriteOptions({[&](ComicPackageDisk::WriteStep step) {
        if (step == ComicPackageDisk::WriteStep::temporaryWritten) {
            reached.release();
            release.acquire();
        }
    }});
    const ComicProject snapshot = document.project();
    ComicProject edited = snapshot;
    edited.title = QStringLiteral("Edited while saving");
    document.setProject(edited);
    ASSERT_TRUE(document.save(path));
    // Polls instead of acquiring the semaphore, which would block the GUI thread and stop its
    // events.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reached.available() > 0; }, 20000));

    // The GUI thread goes on while the worker waits: a second save is refused, an edit lands.
    EXPECT_TRUE(document.isSaving());
    EXPECT_FALSE(document.save(path));
    ComicProject later = edited;
    later.title = QStringLiteral("Edited after the snapshot");
    document.setProject(later);
    release.release();
    ASSERT_TRUE(waitForSave(document));

    // The save wrote the project as it was when save() was called, so the later title is still
    // unsaved.
    EXPECT_TRUE(document.isModified());
    EXPECT_EQ(OvlinDocument::readProject(path).title, QStringLiteral("Edited while saving"));
    // Going back to the saved content clears the modified state: it follows from comparing the
    // content with what was saved, not from whether an edit took place.
    document.setProject(edited);
    EXPECT_FALSE(document.isModified());
}

// Two documents on one package, as two windows would hold it. The first save is held in the
// middle of its write while the second saves: the second waits its turn, finds the package
// changed, and writes nothing.
TEST_F(OvlinDocumentPackageTest, ASaveWhileAnotherSaveOfThePackageIsWritingIsCalledOff)
{
    ComicPackageDisk::write(ComicProjectPackage::encode(projectWithImage()), path);
    const std::unique_ptr<OvlinDocument> first(OvlinDocument::open(path, path));
    const std::unique_ptr<OvlinDocument> second(OvlinDocument::open(path, path));
    // open() returns before the package has been read, so the edits have to wait until both
    // documents are loaded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !first->isLoading() && !second->isLoading(); }, 20000));
    // The documents add different numbers of pages, so the package on disk shows which of them
    // wrote it.
    const auto addPages = [](OvlinDocument& document, int count) {
        ComicProject project = document.project();
        for (int i = 0; i < count; ++i)
            project.appendPage();
        document.setProject(project);
        return project;
    };
    const ComicProject firstProject = addPages(*first, 1);
    addPages(*second, 2);

    QSemaphore firstHeld, releaseFirst, secondWaits;
    first->setWriteOptions({[&](ComicPackageDisk::WriteStep step) {
        if (step == ComicPackageDisk::WriteStep::temporaryWritten) {
            firstHeld.release();
            releaseFirst.acquire();
        }
    }});
    // This step is reported when the second save finds the package taken by the first, so the
    // semaphore proves that it is really waiting.
    second->setWriteOptions({[&](ComicPackageDisk::WriteStep step) {
        if (step == ComicPackageDisk::WriteStep::waitsForAnotherSave)
            secondWaits.release();
    }});
    // Stays empty until the signal arrives, so a signal that never comes is told apart from a
    // failed save.
    std::optional<bool> firstSaved;
    QObject::connect(first.get(), &OvlinDocument::saveFinished, [&](bool saved, const QString&) { firstSaved = saved; });
    std::optional<OvlinDocument::SaveObstacle> secondCalledOff;
    bool secondFinished = false;
    QObject::connect(second.get(), &OvlinDocument::saveCalledOff,
                     [&](OvlinDocument::SaveObstacle obstacle, const QString&) { secondCalledOff = obstacle; });
    QObject::connect(second.get(), &OvlinDocument::saveFinished, [&] { secondFinished = true; });

    // The order matters: the first save must be holding the package before the second starts, and
    // is released only once the second waits. Released earlier, it could finish before the two
    // ever met.
    ASSERT_TRUE(first->save(path));
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstHeld.available() > 0; }, 20000));
    ASSERT_TRUE(second->save(path));
    ASSERT_TRUE(QTest::qWaitFor([&] { return secondWaits.available() > 0; }, 20000));
    releaseFirst.release();
    ASSERT_TRUE(waitForSave(*first));
    ASSERT_TRUE(waitForSave(*second));

    EXPECT_EQ(firstSaved, true);
    EXPECT_EQ(secondCalledOff, OvlinDocument::SaveObstacle::changedElsewhere);
    // A save that is called off reports through saveCalledOff alone; saveFinished must not follow
    // it.
    EXPECT_FALSE(secondFinished);
    EXPECT_EQ(OvlinDocument::readProject(path).pages, asReopened(firstProject).pages);
    EXPECT_FALSE(first->isModified());
    // The second document keeps its edits as unsaved, so calling off the save loses nothing.
    EXPECT_TRUE(second->isModified());
}

TEST_F(OvlinDocumentPackageTest, ASaveStoppedOnTheWayLeavesTheOldPackage)
{
    const ComicProject old = projectWithImage();
    ComicPackageDisk::write(ComicProjectPackage::encode(old), path);
    OvlinDocument document(old, path);
    ComicProject edited = old;
    edited.appendPage();
    document.setProject(edited);
    // The exception is thrown when the new content has been written to its temporary place but has
    // not yet replaced the package.
    document.setWriteOptions({[](ComicPackageDisk::WriteStep step) {
        if (step == ComicPackageDisk::WriteStep::temporaryWritten)
            throw std::runtime_error("stopped");
    }});
    QString failure;
    QObject::connect(&document, &OvlinDocument::saveFinished,
                     [&](bool, const QString& message) { failure = message; });
    ASSERT_TRUE(document.save(path));
    ASSERT_TRUE(waitForSave(document));

    EXPECT_FALSE(failure.isEmpty());
    EXPECT_TRUE(document.isModified());
    // The package still reads as the old project, without the page that was added.
    EXPECT_EQ(OvlinDocument::readProject(path), asReopened(old));
}

TEST_F(OvlinDocumentPackageTest, ASaveThatCannotWriteSaysWhyAndKeepsTheDocumentModified)
{
    // Under a plain file no folder can be made, whoever runs the test.
    QFile blocker(folder.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    OvlinDocument document(projectWithImage());
    ComicProject edited = document.project();
    edited.title = QStringLiteral("Edited");
    document.setProject(edited);
    QString failure;
    QObject::connect(&document, &OvlinDocument::saveFinished,
                     [&](bool, const QString& message) { failure = message; });
    // The save still starts, since the path turns out to be unusable only during the write. The
    // failure arrives with the signal.
    ASSERT_TRUE(document.save(folder.filePath("file/Comic.ovlin")));
    ASSERT_TRUE(waitForSave(document));
    EXPECT_TRUE(failure.startsWith("The project could not be saved")) << failure.toStdString();
    EXPECT_TRUE(document.isModified());
    // A document that had no file does not take on the path of a save that failed.
    EXPECT_FALSE(document.hasFile());
}

TEST_F(OvlinDocumentPackageTest, ExportBytesAreWrittenUnchangedAndReadOnlyFromFiles)
{
    const QString empty = folder.filePath("empty.pdf");
    // A document without bytes still creates its file, with a size of 0.
    DataExportDocument{}.write(empty);
    EXPECT_TRUE(QFileInfo(empty).isFile());
    EXPECT_EQ(QFileInfo(empty).size(), 0);

    // The length is given because the bytes contain a zero, at which a plain C string would end: 9
    // bytes up to the line break, the zero, and 6 for the last word.
    const QByteArray bytes("%PDF-1.7\n\0binary", 16);
    const QString odd = folder.filePath("any name.without-its-type");
    DataExportDocument{bytes}.write(odd);
    EXPECT_EQ(DataExportDocument::read(odd).data(), bytes);

    // Reading a folder or a missing file gives empty data and no error, whereas writing into a
    // missing folder throws, since the folder is not created.
    EXPECT_TRUE(DataExportDocument::read(folder.path()).data().isEmpty());
    EXPECT_TRUE(DataExportDocument::read(folder.filePath("missing")).data().isEmpty());
    EXPECT_THROW(DataExportDocument{bytes}.write(folder.filePath("missing/out.pdf")), ComicError);
}

// Without a replaced drawing step the preview is page one as the export's renderer draws it:
// the page's background and the photo in its panel.
// After the first page is shown the rest is read once a window has painted it, or after the
// document's patience when none does: either way the whole project comes.
TEST_F(OvlinDocumentPackageTest, AnOpenWaitsForTheFirstPaintOnlyAsLongAsItsPatience)
{
    // A second page makes the first stage of opening, with one page, differ from the finished
    // project.
    ComicProject project = projectWithImage();
    project.appendPage();
    ComicPackageDisk::write(ComicProjectPackage::encode(project), path);
    const ComicProject whole = OvlinDocument::readProject(path);

    for (const bool painted : {false, true}) {
        SCOPED_TRACE(painted ? "painted" : "never painted");
        // Started before open(), so the measured time cannot come out shorter than the wait it
        // includes.
        QElapsedTimer sinceOpen;
        sinceOpen.start();
        const std::unique_ptr<OvlinDocument> document(OvlinDocument::open(path, path));
        bool shown = false;
        // The handlers are connected after open() has returned, so the test relies on both signals
        // being sent later, while events are processed.
        QObject::connect(document.get(), &OvlinDocument::firstPageShown, [&] {
            shown = true;
            EXPECT_EQ(document->project().pages.size(), 1);
            if (painted)
                document->firstPagePainted();
        });
        // Stays at -1 when the signal never comes, which fails the comparison with the patience
        // below.
        qint64 openedAfter = -1;
        QObject::connect(document.get(), &OvlinDocument::opened, [&] { openedAfter = sinceOpen.elapsed(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !document->isLoading(); }, 20000));
        ASSERT_TRUE(shown);
        EXPECT_EQ(document->project(), whole);
        // Only the unpainted round has a time to check: the rest may not be read before the
        // patience has run out. No upper limit is tested, as it would depend on the machine's
        // load.
        if (!painted)
            EXPECT_GE(openedAfter, OvlinDocument::firstPaintPatience.count());
    }
}

// Needs neither the temporary folder nor the fixed clock, so it does without the fixture. It
// clears the drawer itself to get the real renderer.
TEST(OvlinDocumentPreviewTest, ThePageRendererDrawsPageOne)
{
    OvlinDocument::setPreviewPageDrawer(nullptr);
    ComicProject project = projectWithImage();
    project.pages[0].backgroundHex = QStringLiteral("#3366CC");
    // Points into the project's own elements, so the project must stay unchanged until the frame
    // has been read below.
    const ComicElement* photoPanel = nullptr;
    for (const ComicElement& element : project.pages[0].elements) {
        if (element.imageData)
            photoPanel = &element;
    }
    ASSERT_NE(photoPanel, nullptr);

    const std::optional<QByteArray> png = OvlinDocument::previewData(project);
    ASSERT_TRUE(png);
    const QImage preview = QImage::fromData(*png, "PNG");
    ASSERT_EQ(preview.size(), QSize(360, 466));
    EXPECT_EQ(preview.pixelColor(1, 1), QColor(0x33, 0x66, 0xCC));
    // Converts page units to preview pixels; on a page 612 wide this is about 0.588.
    const double scale = 360.0 / project.pages[0].width;
    const CanvasPoint middle = photoPanel->frame.center();
    const QPointF centre(middle.x * scale, middle.y * scale);
    const QColor photo = preview.pixelColor(centre.toPoint());
    const QColor cyan(Qt::darkCyan);
    // The tolerance allows for small colour shifts when the picture is scaled into the panel and
    // the page into the preview.
    EXPECT_NEAR(photo.red(), cyan.red(), 8);
    EXPECT_NEAR(photo.green(), cyan.green(), 8);
    EXPECT_NEAR(photo.blue(), cyan.blue(), 8);
}
