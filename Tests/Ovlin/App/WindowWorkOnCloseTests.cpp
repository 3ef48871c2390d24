#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Ovlin/Support/DocumentFakes.h"
#include "Ovlin/Support/OvlinAppFixture.h"
#include "Ovlin/Support/StoppableWork.h"
#include "Workspace/WorkspacePrintDialog.h"

namespace {

enum class WindowWork { exportToFile, printToFile };
enum class WindowEnding { closeLastWindow, quit };

struct WorkAndEnding {
    WindowWork work;
    WindowEnding ending;
    const char* name;
};

void PrintTo(const WorkAndEnding& param, std::ostream* out)
{
    *out << param.name;
}

QStringList entriesOf(const QTemporaryDir& folder)
{
    return QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

}

// The last window closes, or Ovlin quits, while the window exports or prints into `targets`.
class WindowWorkOnCloseTest : public OvlinAppTest, public ::testing::WithParamInterface<WorkAndEnding> {
protected:
    QTemporaryDir projects;
    QTemporaryDir targets;
};

// The work stands still at a known point (an export between pages; a printout with page 1 at
// the printer and page 2 drawing) when the window goes. It is stopped as Cancel stops it, has
// ended before the window's workspace is gone, and leaves nothing where it was going: neither
// the target nor a work file.
TEST_P(WindowWorkOnCloseTest, TheWorkEndsBeforeTheWindowGoesAndLeavesNoFile)
{
    const WorkAndEnding param = GetParam();
    const QString target = targets.filePath(QStringLiteral("Two Pages.pdf"));
    FakeFileDialogs dialogs; // a finished export would be saved at the target
    dialogs.exportAnswers = {target};
    PdfPrintService printing(target);

    ComicProject project = OvlinDocument::newDocumentProject();
    project.appendPage();
    mainWindow()->close();
    QPointer<OvlinMainWindow> window =
        openSavedProject(project, projects.filePath(QStringLiteral("Two Pages.ovlin")));
    ASSERT_TRUE(window);
    ASSERT_EQ(ovlin().windows().size(), 1);
    WorkspaceController* workspace = window->workspaceController();

    BlockingEngine engine;
    BlockingPageRenderer renderer;
    workspace->exportSession().setExportEngine(engine.engine());
    workspace->exportSession().setPrintPageRenderer(renderer.renderer());
    StoppableWorkState& work = param.work == WindowWork::exportToFile ? *engine.state : *renderer.state;
    if (param.work == WindowWork::exportToFile)
        workspace->exportSession().prepareExport(WorkspaceExportSession::toolbarPrintOptions());
    else
        printProject(*workspace, window, WorkspaceExportSession::toolbarPrintOptions());
    ASSERT_TRUE(QTest::qWaitFor([&] { return work.started == 1; }));
    if (param.work == WindowWork::printToFile)
        ASSERT_EQ(workspace->exportSession().exportProgress(), (WorkspaceExportSession::PageProgress{1, 2}));

    // The work ends only once the window has begun to go: it must be waited for.
    work.held = true;
    QObject::connect(window, &QObject::destroyed, [&] { work.held = false; });
    int endedWhenTheWorkspaceWent = -1;
    QObject::connect(workspace, &QObject::destroyed, [&] { endedWhenTheWorkspaceWent = work.ended; });
    (param.ending == WindowEnding::quit ? window->quitAction() : window->closeAction())->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window; }));

    EXPECT_EQ(endedWhenTheWorkspaceWent, 1);
    EXPECT_TRUE(ovlin().windows().isEmpty());
    EXPECT_EQ(entriesOf(targets), QStringList());
    if (param.work == WindowWork::exportToFile) {
        ASSERT_FALSE(engine.state->workFile.isEmpty());
        EXPECT_FALSE(QFile::exists(engine.state->workFile));
    }
}

INSTANTIATE_TEST_SUITE_P(
    ExportAndPrint, WindowWorkOnCloseTest,
    ::testing::Values(WorkAndEnding{WindowWork::exportToFile, WindowEnding::closeLastWindow, "ExportCloseLastWindow"},
                      WorkAndEnding{WindowWork::exportToFile, WindowEnding::quit, "ExportQuit"},
                      WorkAndEnding{WindowWork::printToFile, WindowEnding::closeLastWindow, "PrintCloseLastWindow"},
                      WorkAndEnding{WindowWork::printToFile, WindowEnding::quit, "PrintQuit"}),
    [](const ::testing::TestParamInfo<WorkAndEnding>& info) { return std::string(info.param.name); });
