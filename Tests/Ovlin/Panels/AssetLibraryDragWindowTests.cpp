#include <QDrag>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <gtest/gtest.h>

#include "Ovlin/Canvas/CanvasWindowFixture.h"
#include "Panels/AssetLibraryView.h"

// A card dragged out of the open asset library and dropped on a panel of the page, with a real
// QDrag moved by the pointer of an X server. The offscreen platform runs no drags (its QDrag
// ends at once, dropping nothing), so the offscreen run starts a private Xvfb server and runs
// the drag there in a second copy of this program on the xcb platform, driving the pointer with
// xdotool; without Xvfb or xdotool it skips.

using namespace Qt::StringLiterals;

namespace {

bool onXServer()
{
    return QGuiApplication::platformName() == u"xcb"_s;
}

// Generous bounds that only keep a broken run from hanging; nothing here is timed.
constexpr int serverStartBound = 120000;
constexpr int dragBound = 120000;
constexpr int runBound = 600000;

// The drag, run only on an X server: the sample page's window with the library open over it.
class AssetLibraryDragOnXServer : public CanvasWindowTest {
protected:
    void SetUp() override
    {
        if (!onXServer())
            GTEST_SKIP() << "runs on an X server, started by AssetLibraryRealDrag";
        CanvasWindowTest::SetUp();
    }

    // Starts xdotool with `arguments`; it runs while the event loop goes on.
    void pointer(const QStringList& arguments)
    {
        xdotool.start(u"xdotool"_s, arguments);
        ASSERT_TRUE(xdotool.waitForStarted());
    }

    static QStringList moveTo(QPoint global)
    {
        return {u"mousemove"_s, QString::number(global.x()), QString::number(global.y())};
    }

    QProcess xdotool;
};

}

TEST_F(AssetLibraryDragOnXServer, ACardDroppedOnAPanelFillsItAsOneUndoStep)
{
    openSample();
    const ComicElement target = element(secondPanel);
    ASSERT_EQ(target.kind, ComicElementKind::panel);
    ASSERT_FALSE(target.imageData);
    const qsizetype elementCount = page().elements.size();
    const int steps = stack().count();

    auto* view = qobject_cast<WorkspaceView*>(window->content());
    workspace().state().setPresented(WorkspaceSheet::assetLibrary, true);
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->openSheet() == WorkspaceSheet::assetLibrary; }));
    const QPointer<AssetLibraryView> library = qobject_cast<AssetLibraryView*>(view->openSheetDialog());
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(library));
    library->setCategoryID(rawValue(ComicAssetCategory::originalScene));
    const QModelIndex card = library->model()->index(0);
    ASSERT_TRUE(card.isValid());
    library->grid()->scrollTo(card);
    QCoreApplication::processEvents();
    QWidget* grid = library->grid()->viewport();
    const QPoint from = grid->mapToGlobal(library->grid()->visualRect(card).center());
    // The panel lies under the sheet: only a sheet that steps aside lets the drop through.
    const QPoint into = at(QPointF(target.frame.center().x, target.frame.center().y));
    ASSERT_TRUE(canvas->visibleRegion().contains(into));
    ASSERT_TRUE(library->frameGeometry().contains(canvas->mapToGlobal(into)));
    const QPoint to = canvas->mapToGlobal(into);
    const QPoint placed = library->pos();

    // Press on the card and move past the drag distance; once the drag runs (its QDrag is a child
    // of the grid) move onto the panel and let go. The drag's own loop runs the timer.
    const int past = QApplication::startDragDistance() + 6;
    pointer(moveTo(from) + QStringList{u"mousedown"_s, u"1"_s} + moveTo(from + QPoint(past / 2, 0))
            + moveTo(from + QPoint(past, 0)) + moveTo(from + QPoint(past + 4, 2)));
    const auto dragging = [&library] { return library && library->grid()->viewport()->findChild<QDrag*>(); };
    bool dropping = false;
    QTimer drive;
    QObject::connect(&drive, &QTimer::timeout, [&] {
        if (dropping || !dragging() || xdotool.state() != QProcess::NotRunning)
            return;
        dropping = true;
        pointer(moveTo(to - QPoint(6, 6)) + moveTo(to) + moveTo(to + QPoint(2, 2)) + QStringList{u"mouseup"_s, u"1"_s});
    });
    drive.start(20);
    const bool ended = QTest::qWaitFor(
        [&] { return dropping && xdotool.state() == QProcess::NotRunning && !dragging(); }, dragBound);
    drive.stop();
    ASSERT_TRUE(dropping) << "the drag did not start";
    ASSERT_TRUE(ended) << "the drag did not end";
    ASSERT_TRUE(library);

    // The panel that was under the sheet and the pointer holds the scene, nothing was added, and
    // the sheet is back and still open.
    ASSERT_EQ(stack().count(), steps + 1);
    EXPECT_TRUE(library->isVisible());
    EXPECT_EQ(library->pos(), placed);
    EXPECT_EQ(page().elements.size(), elementCount);
    EXPECT_TRUE(element(secondPanel).imageData);
    EXPECT_EQ(element(secondPanel).id, target.id);
    EXPECT_EQ(workspace().state().selectedElementIDs(), QSet<QUuid>{target.id});
    EXPECT_EQ(view->openSheetDialog(), library.data());
    EXPECT_EQ(library->result(), 0);

    // One undo step takes the scene out again.
    stack().undo();
    EXPECT_FALSE(element(secondPanel).imageData);
}

// Runs the drag above on a private X server; skips where there is none to start.
TEST(AssetLibraryRealDrag, RunsOnAPrivateXServer)
{
    if (onXServer())
        GTEST_SKIP() << "already on an X server";
    const QString server = QStandardPaths::findExecutable(u"Xvfb"_s);
    if (server.isEmpty() || QStandardPaths::findExecutable(u"xdotool"_s).isEmpty())
        GTEST_SKIP() << "Xvfb or xdotool is not installed";

    // The server picks a free display and writes its number on its standard output.
    QProcess xvfb;
    xvfb.start(server, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1600x1000x24"_s, u"-nolisten"_s, u"tcp"_s});
    ASSERT_TRUE(xvfb.waitForStarted());
    QByteArray display;
    while (!display.endsWith('\n') && xvfb.waitForReadyRead(serverStartBound))
        display += xvfb.readAllStandardOutput();
    ASSERT_TRUE(display.endsWith('\n')) << "Xvfb did not start";

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"DISPLAY"_s, u":"_s + QString::fromLatin1(display.trimmed()));
    // The X client libraries keep allocations for the life of the process, and the X keyboard
    // library copies names with strndup from buffers that end without a NUL, which is sound but
    // fails strict string checks; this program's own leaks and strings are checked by the
    // offscreen run.
    const QString sanitizer = environment.value(u"ASAN_OPTIONS"_s);
    environment.insert(u"ASAN_OPTIONS"_s, sanitizer + (sanitizer.isEmpty() ? u""_s : u":"_s)
                                              + u"detect_leaks=0:strict_string_checks=0"_s);
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=AssetLibraryDragOnXServer.*"_s});
    ASSERT_TRUE(run.waitForStarted()) << run.errorString().toStdString();
    const bool finished = run.waitForFinished(runBound);
    const QString output = QString::fromLocal8Bit(run.readAll());
    xvfb.terminate();
    xvfb.waitForFinished();
    ASSERT_TRUE(finished) << output.toStdString();
    const bool passed = run.exitCode() == 0
        && output.contains(u"[       OK ] AssetLibraryDragOnXServer.ACardDroppedOnAPanelFillsItAsOneUndoStep"_s);
    EXPECT_TRUE(passed) << output.toStdString();
}
