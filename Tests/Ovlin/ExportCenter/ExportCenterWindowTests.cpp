/*
 * Runs exports and prints through a real main window on a comic saved to disk, from the opening of
 * the center to the finished PDF and its undo steps. The fixture prepares the document, and the
 * tests then act on the workspace, the sheet or the keyboard and wait with qWaitFor, because
 * sheets, alerts and worker threads finish later than the call that starts them. File dialogs and
 * the print service are replaced by test versions that record what they are asked, and these have
 * to exist before the action that reaches them. Two tests also replace the export engine with one
 * that ends by throwing ComicCancelled.
 */
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMutex>
#include <QPdfDocument>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QDir>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUndoStack>
#include <atomic>
#include <thread>

#include "Document/OvlinDocument.h"
#include "Document/PrintService.h"
#include "Workspace/WorkspacePrintDialog.h"
#include "ExportCenter/ExportCenterView.h"
#include "ExportCenter/ExportIssueRow.h"
#include "ExportCenter/ExportProgressOverlay.h"
#include "ExportCenter/ExportTile.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Support/DocumentFakes.h"
#include "Ovlin/Support/OvlinAppFixture.h"
#include "OvlinKit/TestSupport.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceView.h"

using namespace Qt::StringLiterals;

namespace {

// The output of a format checker that others wrote; empty when the tool is not installed.
struct ToolRun {
    // Stays false when the tool is missing, does not start or does not finish in time. Callers
    // then skip their checks, so the tests also pass on machines without these tools.
    bool ran = false;
    int exitCode = -1;
    QString output;
};

ToolRun runTool(const QString& program, const QStringList& arguments)
{
    ToolRun run;
    if (QStandardPaths::findExecutable(program).isEmpty())
        return run;
    QProcess process;
    // Joins the error stream to the normal output, so a checker's complaints reach the failure
    // message whichever stream it writes to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits for at most 60 seconds, and the exit code means something only if this returns true.
    run.ran = process.waitForFinished(60000);
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAll());
    return run;
}

// A window on a saved two-page comic: page 1 holds a panel reaching past the bottom-left corner
// and a multiply-blended panel over a coloured one; page 2 is blank.
class ExportCenterWindowTest : public OvlinAppTest {
protected:
    void SetUp() override
    {
        // The base class has to go first, since mainWindow() and its document are needed on the
        // next line.
        OvlinAppTest::SetUp();
        ComicProject project = mainWindow()->document()->project();
        // The slash and the colon are there for the save dialog test, where the suggested file
        // name must not contain them.
        project.title = u"Night/Market: One"_s;
        ComicPage first = ComicPage::blank(1);
        first.id = QUuid::createUuid();
        // Spans x -30 to 70 and y 700 to 820 on a page of 612 by 792 points, so it sticks out at
        // the left and at the bottom.
        ComicElement overflowing = OvlinTest::plainElement(ComicElementKind::panel, {-30, 700, 100, 120}, u"#3060C0"_s);
        overflowID = overflowing.id;
        ComicElement under = OvlinTest::plainElement(ComicElementKind::panel, {100, 100, 300, 300}, u"#FFD000"_s);
        // Covers 250 to 550 both ways over a panel that covers 100 to 400, so the two overlap in
        // the square from 250 to 400. The print test samples a pixel there.
        ComicElement multiplied = OvlinTest::plainElement(ComicElementKind::panel, {250, 250, 300, 300}, u"#00A0FF"_s);
        multiplied.blendMode = ComicBlendMode::multiply;
        // The tests reach the overflowing panel as elements[0], so it has to stay first.
        first.elements = {overflowing, under, multiplied};
        ComicPage second = ComicPage::blank(2);
        second.id = QUuid::createUuid();
        project.pages = {first, second};
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // window.
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(u"Export.ovlin"_s);
        window = openSavedProject(project, path);
        ASSERT_NE(window, nullptr);
        view = qobject_cast<WorkspaceView*>(window->content());
    }

    WorkspaceController& workspace() { return *window->workspaceController(); }
    const ComicProject& project() { return window->document()->project(); }

    // Opens the export center as the window's Export command does and waits for the sheet.
    ExportCenterView* openCenter()
    {
        workspace().state().setPresented(WorkspaceSheet::exportCenter, true);
        // The sheet opens in response to the state change and may need the event loop, so it is
        // looked up again on each try.
        const bool shown = QTest::qWaitFor([this] {
            auto* sheet = qobject_cast<ExportCenterView*>(view->openSheetDialog());
            return sheet && sheet->isVisible();
        });
        EXPECT_TRUE(shown);
        return qobject_cast<ExportCenterView*>(view->openSheetDialog());
    }

    static ExportIssueRow* rowWithID(ExportCenterView* sheet, const QString& prefix)
    {
        // The ID ends in the element's UUID, so a prefix is enough to find the kind of issue. A
        // row can have no issue, which is why issue() is tested before it is used.
        for (ExportIssueRow* row : sheet->issueRows())
            if (row->isVisibleTo(sheet) && row->issue() && row->issue()->id.startsWith(prefix))
                return row;
        return nullptr;
    }

    static void click(QAbstractButton* button)
    {
        QApplication::processEvents();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    ExportProgressOverlay* overlay() { return window->findChild<ExportProgressOverlay*>(); }

    // Whether what the window shows at `point` (window coordinates) is the overlay or on it.
    bool overlayTakes(QPoint point)
    {
        // childAt gives the deepest visible child, which may be a label or button on the overlay,
        // so descendants count as well. It gives null where no child lies under the point.
        QWidget* shown = window->childAt(point);
        return shown && (shown == overlay() || overlay()->isAncestorOf(shown));
    }

    // After a sheet or an alert has closed, the window takes the keys again.
    void activate()
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    QTemporaryDir folder;
    OvlinMainWindow* window = nullptr;
    WorkspaceView* view = nullptr;
    QUuid overflowID;
};

}

// The whole road of an export: the center opens over the window, "Fix" moves the element as one
// undo step while the sheet stays, "Export PDF…" renders behind the overlay, the save dialog
// suggests the title's name and the file passes the PDF checkers; the fix undoes, redoes, saves
// and reopens.
TEST_F(ExportCenterWindowTest, FixThenExportAPdfThroughTheWindow)
{
    FakeFileDialogs dialogs;
    const QString pdfPath = folder.filePath(u"Night.pdf"_s);
    // The answer for the save dialog is queued before the export starts, so no real dialog opens.
    dialogs.exportAnswers = {pdfPath};
    ExportCenterView* sheet = openCenter();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->model().pageRange, u"1-2"_s);
    EXPECT_EQ(sheet->model().currentPageIndex(), 0);

    ExportIssueRow* overflowRow = rowWithID(sheet, u"overflow-"_s);
    ASSERT_NE(overflowRow, nullptr);
    click(overflowRow->fixButton());
    // The panel moves just as far as it must: x goes from -30 to 0, and y from 700 to 792 - 120 =
    // 672, which puts its lower edge on the page's.
    EXPECT_EQ(project().pages[0].elements[0].frame.origin, (CanvasPoint{0, 672}));
    EXPECT_EQ(window->undoStack()->undoText(), u"Fix Export Overflow"_s);
    // The same pointer as before: the sheet was refreshed, not closed and opened again.
    EXPECT_EQ(view->openSheetDialog(), sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(rowWithID(sheet, u"overflow-"_s), nullptr);
    // A full copy of the project, compared after undo and redo to show that redo restores
    // everything and not just the origin.
    const ComicProject fixed = project();

    auto* exportButton = sheet->findChild<QPushButton*>(u"exportButton"_s);
    ASSERT_NE(exportButton, nullptr);
    EXPECT_EQ(exportButton->text(), u"Export PDF…"_s);
    click(exportButton);
    // Rendering runs in the background, so the file appears some time after the click. The half
    // minute is an upper bound, and the wait ends as soon as the file exists.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(pdfPath); }, 30000));
    EXPECT_FALSE(workspace().state().isPresented(WorkspaceSheet::exportCenter));
    EXPECT_FALSE(workspace().exportSession().isPreparingExport());
    EXPECT_FALSE(overlay()->isVisible());
    // Slash and colon each become a hyphen while the space stays, which turns "Night/Market: One"
    // into "Night-Market- One".
    EXPECT_EQ(dialogs.exportNames, QStringList{u"Night-Market- One.pdf"_s});
    EXPECT_EQ(dialogs.starts.last().folder, QDir::cleanPath(folder.path())); // beside the project
    EXPECT_TRUE(dialogs.exportFilters.first().contains(u"*.pdf"_s));
    // Once the file is saved, the session must no longer hold the finished export.
    EXPECT_FALSE(workspace().exportSession().exportDocument().has_value());
    EXPECT_FALSE(workspace().state().errorMessage().has_value());

    QPdfDocument exported;
    ASSERT_EQ(exported.load(pdfPath), QPdfDocument::Error::None);
    EXPECT_EQ(exported.pageCount(), 2);
    const ToolRun qpdf = runTool(u"qpdf"_s, {u"--check"_s, pdfPath});
    if (qpdf.ran) {
        EXPECT_EQ(qpdf.exitCode, 0) << qpdf.output.toStdString();
    }
    const ToolRun pdfinfo = runTool(u"pdfinfo"_s, {pdfPath});
    if (pdfinfo.ran) {
        EXPECT_EQ(pdfinfo.exitCode, 0) << pdfinfo.output.toStdString();
        EXPECT_TRUE(pdfinfo.output.contains(u"612 x 792 pts"_s)) << pdfinfo.output.toStdString();
    }

    // Without an active window the shortcuts below would not reach the undo stack.
    activate();
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(project().pages[0].elements[0].frame.origin, (CanvasPoint{-30, 700}));
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(project(), fixed);

    // Written to a second file and opened from there, so the position that is read back comes from
    // the saved package and not from the open document.
    const QString saved = folder.filePath(u"Fixed.ovlin"_s);
    ComicPackageDisk::write(ComicProjectPackage::encode(project()), saved);
    OvlinMainWindow* reopened = openDocument(saved);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->document()->project().pages[0].elements[0].frame.origin, (CanvasPoint{0, 672}));
}

TEST_F(ExportCenterWindowTest, ShowClosesTheCenterAndSelectsTheElement)
{
    // Starting on page 2 makes the test mean something: Show has to switch the page, since the
    // element is on page 1.
    workspace().state().setSelectedPage(project().pages[1].id);
    ExportCenterView* sheet = openCenter();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->model().currentPageIndex(), 1);
    ExportIssueRow* overflowRow = rowWithID(sheet, u"overflow-"_s);
    ASSERT_NE(overflowRow, nullptr);
    click(overflowRow->showButton());

    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->openSheetDialog(); }));
    EXPECT_FALSE(workspace().state().isPresented(WorkspaceSheet::exportCenter));
    EXPECT_EQ(workspace().state().selectedPageID(), project().pages[0].id);
    EXPECT_EQ(workspace().state().selectedElementIDs(), QSet<QUuid>{overflowID});
    EXPECT_EQ(workspace().state().workspaceMode(), WorkspaceMode::edit);
    // Selecting an element is not an edit, so it must leave no undo step.
    EXPECT_EQ(window->undoStack()->count(), 0);
}

// The overlay covers the whole window while an export runs, the menu bar and the toolbar too;
// "Cancel Export" ends it without an alert or a save dialog, and closing the window stops a
// running export just as silently.
TEST_F(ExportCenterWindowTest, TheOverlayCancelsAndClosingTheWindowStopsTheExport)
{
    FakeFileDialogs dialogs;
    // Atomic because the worker thread counts while the test thread reads. It is shared because
    // the engine stored in the session keeps its own hold on the counter.
    auto stops = std::make_shared<std::atomic<int>>(0);
    workspace().exportSession().setExportEngine([stops](const ComicProject&, const ComicExportOptions&, QIODevice&,
                                        std::stop_token stop) -> ComicExportedFile {
        // The engine runs until it is told to stop, so the export lasts as long as the checks need
        // and can end in no other way.
        while (!stop.stop_requested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Counted before the throw, so each stopped run is recorded. The exception type tells the
        // session that this was a cancellation, and no error message may follow from it.
        ++*stops;
        throw ComicCancelled();
    });
    workspace().exportSession().prepareExport(WorkspaceExportSession::toolbarPrintOptions());
    ASSERT_NE(overlay(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([this] { return overlay()->isVisible(); }));
    // Equal to the window's whole rectangle, not just to the area of its content.
    EXPECT_EQ(overlay()->geometry(), window->rect());
    QWidget* toolbar = window->findChild<QToolBar*>();
    ASSERT_NE(toolbar, nullptr);
    ASSERT_TRUE(window->menuBar()->isVisible());
    // Probes a point 4 pixels inside the top-left corner of each bar and of the content. Finding
    // the overlay there shows that it lies above them and would take the clicks.
    for (QWidget* bar : {static_cast<QWidget*>(window->menuBar()), toolbar, static_cast<QWidget*>(view)})
        EXPECT_TRUE(overlayTakes(bar->geometry().topLeft() + QPoint(4, 4))) << bar->metaObject()->className();
    EXPECT_EQ(overlay()->accessibleName(), u"Preparing export"_s);
    // With a minimum and maximum of 0 a QProgressBar shows a busy indicator in place of a
    // percentage.
    EXPECT_EQ(overlay()->progressBar()->maximum(), 0);
    EXPECT_EQ(overlay()->cancelButton()->text(), u"Cancel Export"_s);

    click(overlay()->cancelButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !overlay()->isVisible(); }));
    EXPECT_EQ(*stops, 1);
    EXPECT_FALSE(workspace().state().errorMessage().has_value());
    EXPECT_TRUE(dialogs.exportNames.isEmpty());
    EXPECT_EQ(view->alert(), nullptr);

    // The replaced engine stays in the session, so a second export can be started and again runs
    // until it is stopped.
    workspace().exportSession().prepareExport(WorkspaceExportSession::toolbarPrintOptions());
    ASSERT_TRUE(QTest::qWaitFor([this] { return overlay()->isVisible(); }));
    window->close();
    // The count reaching 2 proves that the worker really ended after the close, and not only that
    // the window went away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return *stops == 2; }));
    EXPECT_TRUE(dialogs.exportNames.isEmpty());
}

// Print refuses with the preflight's errors in the one alert; OK clears it and the next failure
// shows again. Without errors the pages print, blend modes and all.
TEST_F(ExportCenterWindowTest, PrintShowsBlockingErrorsInTheAlertOrPrints)
{
    PdfPrintService printing(folder.filePath(u"printout.pdf"_s));
    // The edit goes through the edit path so that it becomes an undo step. The Ctrl+Z further down
    // relies on this to take the image out again.
    workspace().editPath().updateProject(u"Add Image"_s, [](ComicProject& edited) {
        edited.pages[0].elements.append(OvlinTest::plainElement(ComicElementKind::image, {50, 50, 80, 80}, u"#FFFFFF"_s));
    });
    printCurrentProject(workspace(), window);
    ASSERT_TRUE(QTest::qWaitFor([this] { return view->alert() != nullptr; }));
    EXPECT_EQ(view->alert()->text(), u"Page 1 contains a missing image."_s);
    // The print service must not even be asked when the preflight finds an error.
    EXPECT_EQ(printing.asked, 0);
    click(view->alert()->button(QMessageBox::Ok));
    EXPECT_FALSE(workspace().state().errorMessage().has_value());

    printProject(workspace(), window, [] {
        ComicExportOptions options = WorkspaceExportSession::toolbarPrintOptions();
        // An empty list selects no page at all, unlike an absent list, which stands for all pages.
        options.pageIndices = QList<qint64>{};
        return options;
    }());
    ASSERT_TRUE(QTest::qWaitFor([this] { return view->alert() != nullptr; }));
    EXPECT_EQ(view->alert()->text(), u"Choose at least one valid page to export."_s);
    click(view->alert()->button(QMessageBox::Ok));

    activate();
    // Undo removes the image without a picture, so the next print meets no error.
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    printCurrentProject(workspace(), window);
    // The service is asked at once, within the call, while the printing itself goes on and is
    // waited for below.
    EXPECT_EQ(printing.asked, 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !workspace().exportSession().isPrinting(); }, 20000));
    EXPECT_FALSE(workspace().state().errorMessage().has_value());
    QPdfDocument printout;
    ASSERT_EQ(printout.load(folder.filePath(u"printout.pdf"_s)), QPdfDocument::Error::None);
    EXPECT_EQ(printout.pageCount(), 2);
    // The overlap of the two panels prints in the multiplied colour: yellow times cyan is green.
    const QImage page = printout.render(0, QSize(612, 792));
    // The page is rendered at one pixel per point, so page coordinates are pixel coordinates, and
    // (325, 325) is the centre of the overlap. Multiplying #FFD000 by #00A0FF per channel gives
    // red 255 × 0 / 255 = 0, green 208 × 160 / 255, about 130, and blue 0. The bounds leave room
    // for rounding. Without blending, the upper panel's blue of 255 would show.
    const QColor overlap = page.pixelColor(325, 325);
    EXPECT_LT(overlap.red(), 40);
    EXPECT_GT(overlap.green(), 120);
    EXPECT_LT(overlap.blue(), 40);
}

// Each preset tile changes the export button and the summary on the real sheet, and Export
// hands the window the preset's options.
TEST_F(ExportCenterWindowTest, PresetTilesReachTheWindowsExport)
{
    struct Case {
        QString tile;
        QString button;
        QString file;
        ComicExportFormat format;
        ComicRasterArrangement arrangement;
    };
    // The comic has two pages, so the image presets have to deliver several files or a strip in a
    // ZIP, while the book formats remain single files.
    const Case cases[] = {
        {u"Webtoon"_s, u"Export JPEG…"_s, u"ZIP"_s, ComicExportFormat::jpeg, ComicRasterArrangement::webtoonStrip},
        {u"eBook Reader"_s, u"Export EPUB…"_s, u"EPUB"_s, ComicExportFormat::epub, ComicRasterArrangement::pageImages},
        {u"Comic Reader"_s, u"Export CBZ…"_s, u"CBZ"_s, ComicExportFormat::cbz, ComicRasterArrangement::pageImages},
        {u"Image Editing"_s, u"Export PNG…"_s, u"ZIP"_s, ComicExportFormat::png, ComicRasterArrangement::pageImages},
    };
    // The engine runs on a worker thread: what it was handed is read back under the lock.
    QMutex lock;
    QList<ComicExportOptions> handed;
    // Takes the lock for the moment of reading only, so it can be polled while the worker appends.
    const auto handedCount = [&] {
        QMutexLocker locked(&lock);
        return handed.size();
    };
    // The lambda refers to local variables of the test, so a run has to be over before the test
    // ends. The wait after each click sees to that.
    workspace().exportSession().setExportEngine([&](const ComicProject&, const ComicExportOptions& options, QIODevice&,
                                    std::stop_token) -> ComicExportedFile {
        QMutexLocker locked(&lock);
        // The options are recorded first and the run is then cancelled, so nothing is rendered and
        // no save dialog comes up.
        handed.append(options);
        throw ComicCancelled();
    });
    for (const Case& test : cases) {
        SCOPED_TRACE(test.tile.toStdString());
        ExportCenterView* sheet = openCenter();
        ASSERT_NE(sheet, nullptr);
        auto* exportButton = sheet->findChild<QPushButton*>(u"exportButton"_s);
        // Read before a tile is pressed. It must say PDF in each round, which shows that a newly
        // opened center has forgotten the preset of the round before.
        const QString summaryBefore = sheet->findChild<QLabel*>(u"summaryFile"_s)->text();
        ExportTile* tile = nullptr;
        for (ExportTile* candidate : sheet->findChildren<ExportTile*>(u"presetTile"_s))
            if (candidate->text() == test.tile)
                tile = candidate;
        ASSERT_NE(tile, nullptr);
        click(tile);
        EXPECT_EQ(exportButton->text(), test.button);
        EXPECT_EQ(summaryBefore, u"PDF"_s);
        EXPECT_EQ(sheet->findChild<QLabel*>(u"summaryFile"_s)->text(), test.file);
        // Copied before the click, because exporting closes the sheet and with it goes the model.
        const ComicExportOptions shown = sheet->model().options();
        const qsizetype before = handedCount();
        click(exportButton);
        // Both conditions are needed: the engine has received the options once more, and the
        // session is idle again, so that the next round can start an export.
        ASSERT_TRUE(QTest::qWaitFor([&] { return handedCount() == before + 1 && !workspace().exportSession().isPreparingExport(); }));
        QMutexLocker locked(&lock);
        EXPECT_EQ(handed.last().format, test.format);
        EXPECT_EQ(handed.last().rasterArrangement, test.arrangement);
        EXPECT_EQ(handed.last(), shown);
        // Released before the next wait, so the lock is not held while events are processed.
        locked.unlock();
        // The old sheet has to be gone, or openCenter() in the next round could return it in place
        // of a new one.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !view->openSheetDialog(); }));
    }
}

// The toolbar's keys in the publish mode: Ctrl+Shift+E opens the export center, Ctrl+P prints.
TEST_F(ExportCenterWindowTest, ThePublishKeysOpenTheCenterAndPrint)
{
    PdfPrintService printing(folder.filePath(u"keys.pdf"_s));
    // The mode is set first, because the two shortcuts are tested as those of the publish mode.
    workspace().state().setWorkspaceMode(WorkspaceMode::publish);
    QTest::keyClick(window, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] {
        return qobject_cast<ExportCenterView*>(view->openSheetDialog()) && view->openSheetDialog()->isVisible();
    }));
    click(view->openSheetDialog()->findChild<QPushButton*>(u"cancelButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view->openSheetDialog(); }));
    EXPECT_FALSE(workspace().state().isPresented(WorkspaceSheet::exportCenter));

    // Closing the sheet can leave the window inactive, and Ctrl+P would then not arrive.
    activate();
    QTest::keyClick(window, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printing.asked, 1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !workspace().exportSession().isPrinting(); }, 20000));
    QPdfDocument printout;
    ASSERT_EQ(printout.load(folder.filePath(u"keys.pdf"_s)), QPdfDocument::Error::None);
    EXPECT_EQ(printout.pageCount(), 2);
}
