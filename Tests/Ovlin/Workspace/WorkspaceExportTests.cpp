/*
 * Covers the way from a project to a file or a printer. The first tests fix or show preflight
 * issues. The next ones follow an export: prepareExport starts a run in the background, its end
 * leaves the bytes and a flag that the save dialog is due, and finishFileExport takes the chosen
 * path and clears both. Replaced engines and a print service that writes a PDF stand in for the
 * outside parts, and the tests spin the event loop with qWaitFor until a flag changes. The last
 * test checks the arithmetic of a printout by itself.
 */
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QPdfDocument>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "Document/DataExportDocument.h"
#include "Document/PrintService.h"
#include "Workspace/WorkspacePrintDialog.h"
#include "Ovlin/Support/DocumentFakes.h"
#include "Ovlin/Support/StoppableWork.h"
#include "Export/ComicExportService.h"
#include "Ovlin/Workspace/WorkspaceTestSupport.h"
#include "Workspace/ProjectPrintout.h"

namespace {

using namespace Qt::StringLiterals;
using WorkspaceExportTest = WorkspaceTest;

// The element is made around the frame's centre, then id and frame are set outright so that the
// frame is exactly the one asked for. The reference points into the project's own list, so a lock
// set through it is part of what open receives.
ComicElement& addElement(ComicProject& project, int pageIndex, CanvasRect frame,
                         ComicElementKind kind = ComicElementKind::panel)
{
    ComicElement element = ComicElement::make(kind, frame.center());
    element.id = QUuid::createUuid();
    element.frame = frame;
    project.pages[pageIndex].elements.append(element);
    return project.pages[pageIndex].elements.writable(project.pages[pageIndex].elements.size() - 1);
}

// The sentence names page 1 whatever the index is. The tests depend on the index, counted from 0,
// the element id and the suggested fix.
ComicPreflightIssue overflowIssue(std::optional<qint64> pageIndex, std::optional<QUuid> elementID)
{
    return ComicPreflightIssue(QStringLiteral("overflow"), ComicPreflightSeverity::warning,
                               QStringLiteral("An element on page 1 extends beyond the bleed area."), pageIndex,
                               elementID, ComicPreflightFix::moveInsidePage);
}

// Starts from the toolbar's print options and changes three fields. Without a page list the whole
// project is taken; otherwise the indices count from 0. The bleed is in points and is added on
// each side of the page.
ComicExportOptions optionsFor(ComicExportFormat format, std::optional<QList<qint64>> pages = std::nullopt,
                              double bleed = 0)
{
    ComicExportOptions options = WorkspaceExportSession::toolbarPrintOptions();
    options.format = format;
    options.pageIndices = std::move(pages);
    options.bleed = bleed;
    return options;
}

}

// --- Fixing and showing issues ---

TEST_F(WorkspaceExportTest, FixMovesTheElementInsideItsPageAsOneUndoStep)
{
    struct Case {
        const char* name;
        CanvasRect frame;
        bool locked;
        CanvasPoint expected;
    };
    // On a page of 612 by 792 the largest y for a height of 120 is 792 - 120 = 672, and the
    // largest x for a width of 100 is 612 - 100 = 512. A frame 700 wide cannot fit, so its left
    // edge goes to 0 and the right one still overhangs. A lock does not stop the fix.
    const Case cases[] = {
        {"past the left and bottom edges", {{-30, 700}, {100, 120}}, false, {0, 672}},
        {"locked, past the right edge", {{560, 10}, {100, 50}}, true, {512, 10}},
        {"wider than the page", {{-40, 20}, {700, 50}}, false, {0, 20}},
        {"already inside", {{10, 20}, {100, 100}}, false, {10, 20}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ComicProject project = makeProject(1);
        ComicElement& element = addElement(project, 0, test.frame);
        element.isLocked = test.locked;
        const QUuid id = element.id;
        WorkspaceController& workspace = open(project);
        workspace.state().setPresented(WorkspaceSheet::exportCenter, true);

        workspace.fixPreflightIssue(overflowIssue(0, id));

        const ComicElement& fixed = page(0).elements.first();
        EXPECT_EQ(fixed.frame.origin, test.expected);
        EXPECT_EQ(fixed.frame.size, test.frame.size);
        // A frame already inside must count as no edit, with no step and the old date. The other
        // cases leave one step and a new date.
        const bool moved = !(test.expected == test.frame.origin);
        EXPECT_EQ(stack->count(), moved ? 1 : 0);
        EXPECT_EQ(document->project().modifiedAt == project.modifiedAt, !moved);
        // Fixing leaves the export sheet open, while showing an issue closes it.
        EXPECT_TRUE(workspace.state().isPresented(WorkspaceSheet::exportCenter));
        if (moved) {
            EXPECT_EQ(stack->undoText(), QStringLiteral("Fix Export Overflow"));
            stack->undo();
            EXPECT_EQ(page(0).elements.first().frame, test.frame);
            stack->redo();
            EXPECT_EQ(page(0).elements.first().frame.origin, test.expected);
        }
    }
}

TEST_F(WorkspaceExportTest, IssuesWithoutWhatTheyNeedChangeNothing)
{
    ComicProject project = makeProject(2);
    const QUuid id = addElement(project, 0, {{-30, 700}, {100, 120}}).id;
    WorkspaceController& workspace = open(project);
    workspace.state().setPresented(WorkspaceSheet::exportCenter, true);
    ComicPreflightIssue withoutFix = overflowIssue(0, id);
    withoutFix.suggestedFix.reset();
    // Each issue lacks one thing a fix needs: the suggested fix, the page, the element, a page
    // index of 0 or more, an index below the page count of 2, and an element that is on the page.
    const ComicPreflightIssue issues[] = {
        withoutFix, overflowIssue(std::nullopt, id), overflowIssue(0, std::nullopt), overflowIssue(-1, id),
        overflowIssue(2, id), overflowIssue(0, QUuid::createUuid()),
    };
    const QUuid selectedPage = *workspace.state().selectedPageID();
    for (const ComicPreflightIssue& issue : issues) {
        workspace.fixPreflightIssue(issue);
        // Issues on page 0 name a page that can be shown, so they are left out here. The rest have
        // no valid page to go to and must change neither the selection nor the mode.
        if (!issue.pageIndex || *issue.pageIndex != 0)
            workspace.locatePreflightIssue(issue);
    }
    EXPECT_EQ(document->project(), project);
    EXPECT_EQ(stack->count(), 0);
    EXPECT_EQ(workspace.state().selectedPageID(), selectedPage);
    EXPECT_EQ(workspace.state().workspaceMode(), WorkspaceMode::compose);
    EXPECT_TRUE(workspace.state().isPresented(WorkspaceSheet::exportCenter));
}

TEST_F(WorkspaceExportTest, ShowSelectsThePageAndElementAloneAndClosesTheCenter)
{
    ComicProject project = makeProject(3);
    const QUuid other = addElement(project, 2, {{10, 10}, {50, 50}}).id;
    const QUuid named = addElement(project, 2, {{700, 10}, {50, 50}}).id;
    WorkspaceController& workspace = open(project);
    workspace.state().setSelectedElementIDs({QUuid::createUuid()});
    workspace.state().setPresented(WorkspaceSheet::exportCenter, true);

    workspace.locatePreflightIssue(overflowIssue(2, named));

    EXPECT_EQ(workspace.state().selectedPageID(), page(2).id);
    EXPECT_EQ(workspace.state().selectedElementID(), named);
    EXPECT_EQ(workspace.state().selectedElementIDs(), QSet<QUuid>{named});
    EXPECT_FALSE(workspace.state().selectedElementIDs().contains(other));
    EXPECT_EQ(workspace.state().workspaceMode(), WorkspaceMode::edit);
    EXPECT_FALSE(workspace.state().isPresented(WorkspaceSheet::exportCenter));
    EXPECT_EQ(workspace.selectedPageIndex(), 2);
    EXPECT_EQ(stack->count(), 0);
}

// --- Names and types of the exported file ---

TEST_F(WorkspaceExportTest, TheSaveDialogGetsANameFromTheTitleAndATypeFromTheExtension)
{
    WorkspaceController& workspace = open(makeProject(1));
    // Slashes and colons become hyphens and white space at the ends is cut: A/B: C gives A-B- C. A
    // blank title falls back to Ovlin, but /// does not, as its three hyphens are still a name.
    const std::pair<const char*, const char*> names[] = {
        {"A/B: C", "A-B- C.pdf"}, {"   ", "Ovlin.pdf"}, {"///", "---.pdf"}, {" \n Night \t", "Night.pdf"},
    };
    for (const auto& [title, expected] : names) {
        workspace.editPath().setProjectTitle(QString::fromUtf8(title));
        EXPECT_EQ(workspace.exportSession().exportFilename(), QString::fromUtf8(expected)) << title;
    }
    workspace.exportSession().setExportFileExtension(QStringLiteral("cbz"));
    EXPECT_EQ(workspace.exportSession().exportFilename(), QStringLiteral("Night.cbz"));

    // Case does not matter, and an extension without a known type, or none at all, gives the
    // general binary type.
    const std::pair<const char*, const char*> types[] = {
        {"pdf", "application/pdf"}, {"ZIP", "application/zip"}, {"epub", "application/epub+zip"},
        {"png", "image/png"},       {"jpg", "image/jpeg"},      {"JPEG", "image/jpeg"},
        {"tif", "image/tiff"},      {"xyz", "application/octet-stream"}, {"", "application/octet-stream"},
    };
    for (const auto& [extension, type] : types)
        EXPECT_EQ(WorkspaceExportSession::exportContentType(QString::fromUtf8(extension)), QString::fromUtf8(type))
            << extension;
    // A comic archive is the desktop's own ZIP-based type when it has one, else ZIP.
    const QMimeType cbz = QMimeDatabase().mimeTypeForName(WorkspaceExportSession::exportContentType(QStringLiteral("cbz")));
    EXPECT_TRUE(cbz.name() == QStringLiteral("application/zip") || cbz.inherits(QStringLiteral("application/zip")));

    workspace.exportSession().setExportFileExtension(QStringLiteral("jpg"));
    EXPECT_TRUE(workspace.exportSession().exportFileFilter().contains(QStringLiteral("*.jpg"))) << workspace.exportSession().exportFileFilter().toStdString();
    workspace.exportSession().setExportFileExtension(QStringLiteral("xyz"));
    EXPECT_TRUE(workspace.exportSession().exportFileFilter().contains(QStringLiteral("(*)")));
}

// --- Background export ---

TEST_F(WorkspaceExportTest, AFinishedExportWaitsForTheSaveDialogThenIsWritten)
{
    WorkspaceController& workspace = open(makeProject(2));
    ComicExportOptions asked = optionsFor(ComicExportFormat::png);
    workspace.exportSession().setExportEngine([&asked](const ComicProject& project, const ComicExportOptions& options,
                                       QIODevice& output, std::stop_token) {
        // Two pages although a third is added below: the run works on the project as it was when
        // prepareExport was called.
        EXPECT_EQ(project.pages.size(), 2);
        EXPECT_EQ(options, asked);
        output.write("bytes");
        // The extension comes from the engine's result, not from the format asked for: PNG was
        // asked for, but the file is a ZIP.
        return ComicExportedFile{options.format, QStringLiteral("zip")};
    });
    workspace.exportSession().prepareExport(asked);
    EXPECT_TRUE(workspace.exportSession().isPreparingExport());
    // Edits made while the export runs do not reach it.
    workspace.editPath().updateProject(QStringLiteral("Add Page"), [](ComicProject& project) {
        project.pages.append(ComicPage::blank(3));
    });
    // This flag means that the bytes are ready and a save dialog may ask for a path. The preparing
    // flag is down by then.
    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace.exportSession().isExportingFile(); }));
    EXPECT_FALSE(workspace.exportSession().isPreparingExport());
    EXPECT_EQ(workspace.exportSession().exportFileExtension(), QStringLiteral("zip"));
    ASSERT_TRUE(workspace.exportSession().exportDocument().has_value());
    EXPECT_EQ(workspace.exportSession().exportDocument()->data(), QByteArrayLiteral("bytes"));
    EXPECT_FALSE(workspace.state().errorMessage().has_value());

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("out.zip"));
    workspace.exportSession().finishFileExport(path);
    EXPECT_EQ(DataExportDocument::read(path).data(), QByteArrayLiteral("bytes"));
    EXPECT_FALSE(workspace.exportSession().exportDocument().has_value());
    EXPECT_FALSE(workspace.exportSession().isExportingFile());
}

TEST_F(WorkspaceExportTest, FailuresReachTheAlertAndTheBytesAreDroppedEitherWay)
{
    WorkspaceController& workspace = open(makeProject(1));
    // An exception from the engine must be caught in the background run and turned into the error
    // message, with no bytes left to save.
    workspace.exportSession().setExportEngine(
        [](const ComicProject&, const ComicExportOptions&, QIODevice&, std::stop_token) -> ComicExportedFile {
            throw ComicExportService::ExportError::cannotRenderPage(12);
        });
    workspace.exportSession().prepareExport(optionsFor(ComicExportFormat::pdf));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !workspace.exportSession().isPreparingExport(); }));
    EXPECT_EQ(workspace.state().errorMessage(), QStringLiteral("Ovlin could not render page 12."));
    EXPECT_FALSE(workspace.exportSession().isExportingFile());

    // A save that fails is reported; a cancelled save dialog writes nothing and says nothing.
    workspace.state().setErrorMessage(std::nullopt);
    workspace.exportSession().setExportDocument(QByteArrayLiteral("bytes"));
    workspace.exportSession().setExportingFile(true);
    workspace.exportSession().finishFileExport(QStringLiteral("/nonexistent-folder/out.pdf"));
    ASSERT_TRUE(workspace.state().errorMessage().has_value());
    EXPECT_TRUE(workspace.state().errorMessage()->contains(QStringLiteral("out.pdf")));
    EXPECT_FALSE(workspace.exportSession().exportDocument().has_value());
    workspace.state().setErrorMessage(std::nullopt);
    workspace.exportSession().setExportDocument(QByteArrayLiteral("bytes"));
    workspace.exportSession().setExportingFile(true);
    // An empty path is how a cancelled save dialog is passed on. The bytes are dropped here too,
    // so saving later takes a new export.
    workspace.exportSession().finishFileExport(QString());
    EXPECT_FALSE(workspace.state().errorMessage().has_value());
    EXPECT_FALSE(workspace.exportSession().exportDocument().has_value());
    EXPECT_FALSE(workspace.exportSession().isExportingFile());
}

TEST_F(WorkspaceExportTest, CancellingEndsSilentlyOnceTheEngineNotices)
{
    WorkspaceController& workspace = open(makeProject(1));
    BlockingEngine blocking;
    workspace.exportSession().setExportEngine(blocking.engine());
    workspace.exportSession().prepareExport(optionsFor(ComicExportFormat::pdf));
    // Waits until the engine has really begun, so that the cancel meets a running export and not
    // one still waiting to start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return blocking.state->started == 1; }));
    QTest::qWait(20);
    EXPECT_TRUE(workspace.exportSession().isPreparingExport());

    workspace.exportSession().cancelExport();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !workspace.exportSession().isPreparingExport(); }));
    EXPECT_EQ(blocking.state->ended, 1);
    // The part written so far went with the run.
    ASSERT_FALSE(blocking.state->workFile.isEmpty());
    EXPECT_FALSE(QFile::exists(blocking.state->workFile));
    EXPECT_FALSE(workspace.state().errorMessage().has_value());
    EXPECT_FALSE(workspace.exportSession().isExportingFile());
    EXPECT_FALSE(workspace.exportSession().exportDocument().has_value());
}

TEST_F(WorkspaceExportTest, ASecondExportCancelsTheFirstWhoseLateEndTouchesNothing)
{
    WorkspaceController& workspace = open(makeProject(1));
    BlockingEngine first;
    workspace.exportSession().setExportEngine(first.engine());
    workspace.exportSession().prepareExport(optionsFor(ComicExportFormat::pdf));
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.state->started == 1; }));

    BlockingEngine second;
    workspace.exportSession().setExportEngine(second.engine());
    workspace.exportSession().prepareExport(optionsFor(ComicExportFormat::png));
    // Both conditions matter: the first engine has noticed its stop and the second is at work, so
    // the late end of the first arrives while the second is running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.state->ended == 1 && second.state->started == 1; }));
    QTest::qWait(50); // the first run's end is delivered meanwhile
    // Had the end of the first run been taken for that of the second, the flag would be down by
    // now.
    EXPECT_TRUE(workspace.exportSession().isPreparingExport());
    EXPECT_EQ(second.state->ended, 0);

    workspace.exportSession().cancelExport();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !workspace.exportSession().isPreparingExport(); }));
    EXPECT_FALSE(workspace.state().errorMessage().has_value());
}

// A full disk: a small file system mounted for the test, filled to the last byte. Skips where the
// test may not mount one.
class FullDisk {
public:
    FullDisk()
    {
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=64k"), QStringLiteral("tmpfs"), m_folder.path()});
        // A mount command that cannot be started or takes longer than 10 seconds fails the first
        // condition. The exit code has a meaning only after a normal exit, so that is checked
        // before it.
        m_mounted = mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
        if (!m_mounted)
            return;
        QFile filler(path(QStringLiteral("filler")));
        // Unbuffered, so that a write meets the full disk itself instead of succeeding in the
        // file's buffer. The loop below ends at the first write that comes back short or failed.
        filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        const QByteArray block(512, 'x');
        while (filler.write(block) == block.size()) { }
    }
    // The body runs before the members are destroyed, so the file system is unmounted by the time
    // QTemporaryDir removes its folder.
    ~FullDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder.path()});
    }
    bool mounted() const { return m_mounted; }
    QString path(const QString& name = QString()) const { return name.isEmpty() ? m_folder.path() : m_folder.filePath(name); }
    // Hidden files are listed too, as a temporary file left behind may have a hidden name.
    QStringList files() const { return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden); }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
};

TEST_F(WorkspaceExportTest, AFullDiskGivesTheFailureSentenceAndLeavesNoFile)
{
    FullDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "no permission to mount a small file system";
    WorkspaceController& workspace = open(makeProject(1));
    workspace.editPath().updateProject(QStringLiteral("Rename"), [](ComicProject& project) { project.title = u"Tides"_s; });
    const QString failure = u"Ovlin could not write \u201C%1\u201D: No space left on device."_s;

    // The export's own work file: a small file lands in the file's buffer, and only the flush
    // after the export meets the full disk.
    const QByteArray oldTemp = qgetenv("TMPDIR");
    // Qt takes its temporary folder from TMPDIR, so the export's work file is created on the full
    // disk. The old value goes back once the run has ended.
    qputenv("TMPDIR", disk.path().toLocal8Bit());
    workspace.exportSession().setExportEngine([](const ComicProject&, const ComicExportOptions& options, QIODevice& output,
                                 std::stop_token) {
        // The engine ignores the result of the write and returns normally. The failure therefore
        // has to be noticed by the session when it flushes.
        output.write(QByteArray(4000, 'p'));
        return ComicExportedFile{options.format, u"pdf"_s};
    });
    workspace.exportSession().prepareExport(optionsFor(ComicExportFormat::pdf));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !workspace.exportSession().isPreparingExport(); }));
    qputenv("TMPDIR", oldTemp);
    // The sentence names the file the user would get, built from the title, and not the work file.
    EXPECT_EQ(workspace.state().errorMessage(), failure.arg(u"Tides.pdf"_s));
    EXPECT_FALSE(workspace.exportSession().isExportingFile());
    EXPECT_FALSE(workspace.exportSession().exportDocument().has_value());
    EXPECT_EQ(disk.files(), QStringList{u"filler"_s});

    // Saving a finished export onto the full disk: nothing under the chosen name, no leftovers.
    workspace.state().setErrorMessage(std::nullopt);
    workspace.exportSession().setExportDocument(DataExportDocument(QByteArray(4000, 'p')));
    workspace.exportSession().setExportingFile(true);
    workspace.exportSession().finishFileExport(disk.path(u"Tides.pdf"_s));
    EXPECT_EQ(workspace.state().errorMessage(), failure.arg(u"Tides.pdf"_s));
    EXPECT_FALSE(workspace.exportSession().exportDocument().has_value());
    EXPECT_EQ(disk.files(), QStringList{u"filler"_s});
}

// --- Printing ---

TEST_F(WorkspaceExportTest, ToolbarPrintRefusesOnErrorsAndPrintsWithWarnings)
{
    QTemporaryDir folder;
    // No call hands this service over; creating it is enough for the print functions to use it. It
    // prints to the given path, and asked counts how often the dialog was requested.
    PdfPrintService printing(folder.filePath(QStringLiteral("print.pdf")));

    ComicProject missing = makeProject(2);
    addElement(missing, 0, {{10, 10}, {100, 100}}, ComicElementKind::image);
    addElement(missing, 1, {{10, 10}, {100, 100}}, ComicElementKind::sticker);
    WorkspaceController& workspace = open(missing);
    printCurrentProject(workspace, nullptr);
    EXPECT_EQ(workspace.state().errorMessage(),
              QStringLiteral("Page 1 contains a missing image.\nPage 2 contains a missing image."));
    EXPECT_EQ(printing.asked, 0);

    ComicProject warnings = makeProject(1);
    // Reaching past the page edge is a warning, so printing goes on, unlike the image and the
    // sticker without image data above.
    addElement(warnings, 0, {{-30, 700}, {100, 120}});
    WorkspaceController& warned = open(warnings);
    printCurrentProject(warned, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !warned.exportSession().isPrinting(); }, 20000));
    EXPECT_FALSE(warned.state().errorMessage().has_value());
    EXPECT_EQ(printing.asked, 1);
    QPdfDocument printout;
    ASSERT_EQ(printout.load(folder.filePath(QStringLiteral("print.pdf"))), QPdfDocument::Error::None);
    EXPECT_EQ(printout.pageCount(), 1);
}

TEST_F(WorkspaceExportTest, PrintingTakesThePdfPagesWhateverTheFormat)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("print.pdf"));
    PdfPrintService printing(path);
    WorkspaceController& workspace = open(makeProject(3));

    // PNG chosen in the center: the selected pages, bleed included, as a PDF export lays them out.
    printProject(workspace, nullptr, optionsFor(ComicExportFormat::png, QList<qint64>{2, 0, 2, 9}, 9));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !workspace.exportSession().isPrinting(); }, 20000));
    EXPECT_FALSE(workspace.state().errorMessage().has_value());
    QPdfDocument printout;
    ASSERT_EQ(printout.load(path), QPdfDocument::Error::None);
    // From the list 2, 0, 2, 9 the repeat of 2 is dropped, and so is 9, which lies past the last
    // index of 2. That leaves two pages.
    ASSERT_EQ(printout.pageCount(), 2);
    for (int index = 0; index < 2; ++index) {
        // The bleed is added on both sides: 612 + 2 * 9 = 630 and 792 + 2 * 9 = 810. The tolerance
        // allows for rounding in the PDF.
        EXPECT_NEAR(printout.pagePointSize(index).width(), 630, 0.5);
        EXPECT_NEAR(printout.pagePointSize(index).height(), 810, 0.5);
    }
    printout.close();

    // A selection the PDF export refuses is refused before the dialog.
    printProject(workspace, nullptr, optionsFor(ComicExportFormat::pdf, QList<qint64>{7}));
    EXPECT_EQ(workspace.state().errorMessage(), QStringLiteral("Choose at least one valid page to export."));
    // Still 1 from the first print: the refused selection never reached the dialog.
    EXPECT_EQ(printing.asked, 1);

    // A cancelled dialog prints nothing; a printer that will not start is reported.
    workspace.state().setErrorMessage(std::nullopt);
    printing.accept = false;
    printProject(workspace, nullptr, optionsFor(ComicExportFormat::pdf));
    EXPECT_FALSE(workspace.exportSession().isPrinting());
    EXPECT_FALSE(workspace.state().errorMessage().has_value());
    // Takes over from the first service while that one still exists. Its folder does not exist, so
    // the printer cannot start.
    PdfPrintService broken(QStringLiteral("/nonexistent-folder/print.pdf"));
    printProject(workspace, nullptr, optionsFor(ComicExportFormat::pdf));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !workspace.exportSession().isPrinting(); }, 20000));
    EXPECT_EQ(workspace.state().errorMessage(), QStringLiteral("Ovlin could not print the comic."));
}

// The print dialog returns at once; the pages render in the background and reach the printer
// one by one, counted in the overlay's progress. Cancel stops within a page: nothing after it
// reaches the printer, not even the page that was rendering, and a file target stays untouched.
TEST_F(WorkspaceExportTest, PrintingReportsItsPagesAndCancelStopsWithinAPage)
{
    using PageProgress = WorkspaceExportSession::PageProgress;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("print.pdf"));
    PdfPrintService printing(path);
    // A file already at the target, to show that a cancelled print does not overwrite or empty it.
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly) && earlier.write("an earlier printout") > 0);
    earlier.close();
    WorkspaceController& workspace = open(makeProject(5));
    QList<PageProgress> reported;
    QObject::connect(&workspace.exportSession(), &WorkspaceExportSession::exportProgressChanged, &workspace, [&] {
        // The progress is empty when no run is on, so the value is checked before it is read.
        if (const std::optional<PageProgress>& progress = workspace.exportSession().exportProgress()) {
            reported.append(*progress);
            // Cancels from inside the signal, at a known point of the run: after the second of
            // five pages.
            if (progress->done == 2)
                workspace.exportSession().cancelExport();
        }
    });

    printProject(workspace, nullptr, optionsFor(ComicExportFormat::pdf));
    EXPECT_TRUE(workspace.exportSession().isPrinting());
    EXPECT_TRUE(workspace.exportSession().isPreparingExport());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !workspace.exportSession().isPrinting(); }, 20000));
    EXPECT_FALSE(workspace.exportSession().isPreparingExport());
    EXPECT_FALSE(workspace.exportSession().exportProgress().has_value());
    EXPECT_FALSE(workspace.state().errorMessage().has_value());
    // The first report comes before any page is done. After the cancel at 2 there is no {3, 5},
    // even for a page then being rendered.
    EXPECT_EQ(reported, (QList<PageProgress>{{0, 5}, {1, 5}, {2, 5}}));

    QTest::qWait(200);
    EXPECT_EQ(reported.size(), 3);
    // The file printed to is as it was: the pages already printed went with the run.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"print.pdf"_s});
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "an earlier printout");
}

TEST(ProjectPrintout, PagesFitTheirPaperAndTurnWhenTheOrientationDiffers)
{
    struct Case {
        const char* name;
        QSizeF mediaBox;
        QRectF paper;
        bool rotated;
        QRectF target;
    };
    // The page, turned if needed, is scaled by the smaller of the two ratios and centred. In the
    // first case these are 1224 / 612 = 2 and 1800 / 792 = 2.27, so the target is 1224 by 1584
    // with (1800 - 1584) / 2 = 108 above it. In the third, 600 by 800 is turned to 800 by 600 and
    // keeps its size, as the height allows no more. Its x is 10 + (1600 - 800) / 2 = 410, which
    // includes the paper's own offset of 10.
    const Case cases[] = {
        {"portrait on portrait", {612, 792}, {0, 0, 1224, 1800}, false, {0, 108, 1224, 1584}},
        {"landscape on portrait", {792, 612}, {0, 0, 1224, 1800}, true, {0, 108, 1224, 1584}},
        {"portrait on landscape", {600, 800}, {10, 10, 1600, 600}, true, {410, 10, 800, 600}},
        {"square never turns", {500, 500}, {0, 0, 1000, 2000}, false, {0, 500, 1000, 1000}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const ProjectPrintout::Placement placement = ProjectPrintout::placement(test.mediaBox, test.paper);
        EXPECT_EQ(placement.rotated, test.rotated);
        EXPECT_EQ(placement.target, test.target);
    }
    // The bitmap follows the printer up to 600 dpi and stays under the renderer's pixel limit.
    EXPECT_EQ(ProjectPrintout::rasterResolution({612, 792}, 1200), 600);
    // A coarse printer is raised to 72 dpi, one pixel per point.
    EXPECT_EQ(ProjectPrintout::rasterResolution({612, 792}, 30), 72);
    // At 600 dpi a height of 2000 points would take 2000 / 72 * 600, about 16667 pixels. At 432
    // dpi it takes 12000, so a long page lowers the resolution below what the printer offers.
    EXPECT_EQ(ProjectPrintout::rasterResolution({612, 2000}, 600), 432);
}
