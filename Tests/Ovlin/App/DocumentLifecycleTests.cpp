/*
 * These tests drive document windows through opening, editing, closing, quitting, autosaving and
 * reopening, and compare what the window holds with what is on disk. Edits go in through the undo
 * bridge, as a panel's would, and the fake prompts and dialogs supply queued answers while
 * recording what was asked. Saving and loading finish after the call that starts them, so the
 * tests spin the event loop with bounded waits before they look at the result. The recent list
 * lives in QSettings and the autosave interval is static, so both outlast a window and are reset
 * around each test.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <atomic>
#include <memory>
#include <gtest/gtest.h>

#include "Document/OvlinDocument.h"
#include "Document/ProjectUndoBridge.h"
#include "App/RecentDocuments.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Support/DocumentFakes.h"
#include "Ovlin/Support/OvlinAppFixture.h"
#include "OvlinKit/TestSupport.h"

namespace {

using CloseAnswer = DocumentPrompts::CloseAnswer;

// Applies one recorded edit. The earlier project is copied first, because record() takes the state
// from before the change and is called when the binding already holds the new one.
void addPageThroughTheBinding(OvlinMainWindow* window)
{
    const Binding<ComicProject> binding = window->undoBridge()->projectBinding();
    const ComicProject before = binding.get();
    ComicProject edited = before;
    edited.appendPage();
    binding.set(edited);
    window->undoBridge()->record(before, QStringLiteral("Add Page"));
}

// Finds the first item whose text matches exactly. A miss fails the test but still returns an
// inert static action, so a caller can call trigger() on the result without a null check.
QAction* recentMenuAction(OvlinMainWindow* window, const QString& text)
{
    for (QAction* action : window->openRecentMenu()->actions()) {
        if (action->text() == text)
            return action;
    }
    ADD_FAILURE() << "no menu item " << text.toStdString();
    static QAction none;
    return &none;
}

// Leaves separators out, so the count is the recent entries plus the closing menu item.
QStringList recentMenuTexts(OvlinMainWindow* window)
{
    QStringList texts;
    for (QAction* action : window->openRecentMenu()->actions()) {
        if (!action->isSeparator())
            texts.append(action->text());
    }
    return texts;
}

}

// The launch's untitled window, packages written on demand, an empty recent list and fake
// dialogs and prompts.
class DocumentLifecycleTest : public OvlinAppTest {
protected:
    // The stored list is cleared before the base SetUp runs, so the application under test starts
    // from an empty one.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QSettings().remove(RecentDocuments::settingsKey);
        OvlinAppTest::SetUp();
    }

    // The interval is static and would carry over into the next test, so the default is put back
    // here. The setting is removed after the base TearDown, which also catches an entry written
    // while that runs.
    void TearDown() override
    {
        OvlinMainWindow::setAutosaveInterval(OvlinMainWindow::defaultAutosaveInterval);
        OvlinAppTest::TearDown();
        QSettings().remove(RecentDocuments::settingsKey);
    }

    QString writePackage(const QString& name) { return writeTitledPackage(folder.path(), name); }

    // Returns a window with one unsaved added page, or null when opening failed, which callers
    // have to check. With a short autosave interval the change stays unsaved only until the event
    // loop runs for long enough.
    OvlinMainWindow* openModified(const QString& name)
    {
        OvlinMainWindow* window = openDocument(writePackage(name));
        if (window)
            addPageThroughTheBinding(window);
        return window;
    }

    // Qt deletes a window released with deleteLater() only when deferred deletes are delivered, so
    // they are delivered here by hand. The QPointer then reads null if the window is gone. A
    // window that still exists but is hidden counts as closed too.
    bool isOpen(QPointer<OvlinMainWindow> window)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window && window->isVisible();
    }

    static bool waitForSave(OvlinMainWindow* window)
    {
        return QTest::qWaitFor([window] { return !window->document()->isSaving(); }, 20000);
    }

    // The tests queue answers in these fakes and read back the questions, suggested names and
    // errors they recorded.
    FakeFileDialogs dialogs;
    FakePrompts prompts;
    QTemporaryDir folder;
};

// Runs the three answers against a fresh package each and checks both the window and the file on
// disk.
TEST_F(DocumentLifecycleTest, TheClosePromptDecidesWhetherAModifiedWindowCloses)
{
    const struct {
        CloseAnswer answer;
        bool closes;
        bool writes;
    } cases[] = {
        {CloseAnswer::cancel, false, false},
        {CloseAnswer::dontSave, true, false},
        {CloseAnswer::save, true, true},
    };
    int index = 0;
    for (const auto& row : cases) {
        const QString name = QStringLiteral("Prompted%1").arg(index++);
        QPointer<OvlinMainWindow> window = openModified(name);
        ASSERT_TRUE(window);
        const QString path = window->document()->filePath();
        // The raw bytes are kept so that the rows without a save can show that the manifest was
        // not touched at all.
        const QByteArray before = OvlinTest::readFile(path + "/document.json");
        // Copied before closing, because the window and its document may be gone afterwards.
        const ComicProject edited = window->document()->project();
        prompts.closeAnswers = {row.answer};
        prompts.closeQuestions.clear();

        window->close();
        // Only the save answer needs a wait: the window stays until its write has finished. The
        // other two answers are settled when close() returns.
        if (row.writes) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !isOpen(window); }, 20000));
        }
        EXPECT_EQ(prompts.closeQuestions, QStringList{name});
        EXPECT_EQ(isOpen(window), !row.closes) << name.toStdString();
        // The pointer is null once the window has been deleted. After a cancel it is still set,
        // and the edit must be intact and still unsaved.
        if (window) {
            EXPECT_EQ(window->document()->project(), edited);
            EXPECT_TRUE(window->document()->isModified());
        }
        if (row.writes)
            EXPECT_EQ(OvlinDocument::readProject(path), edited);
        else
            EXPECT_EQ(OvlinTest::readFile(path + "/document.json"), before);
    }
}

TEST_F(DocumentLifecycleTest, SavingAnUntitledDocumentOnCloseAsksForAName)
{
    QPointer<OvlinMainWindow> untitled = mainWindow();
    addPageThroughTheBinding(untitled);

    // Cancelling the name keeps the window.
    prompts.closeAnswers = {CloseAnswer::save};
    // No file name is queued for this first close, so the name dialog counts as cancelled and
    // nothing is saved.
    untitled->close();
    EXPECT_EQ(dialogs.suggestedNames, QStringList{"Untitled.ovlin"});
    EXPECT_TRUE(isOpen(untitled));

    const QString path = folder.filePath("Named.ovlin");
    // The close question comes up again on the second attempt, so it needs a new answer next to
    // the file name.
    prompts.closeAnswers = {CloseAnswer::save};
    dialogs.saveAnswers = {path};
    const ComicProject edited = untitled->document()->project();
    untitled->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isOpen(untitled); }, 20000));
    EXPECT_EQ(OvlinDocument::readProject(path), edited);
}

TEST_F(DocumentLifecycleTest, AnUntouchedWindowClosesWithoutAsking)
{
    QPointer<OvlinMainWindow> untitled = mainWindow();
    untitled->close();
    EXPECT_FALSE(isOpen(untitled));
    EXPECT_TRUE(prompts.closeQuestions.isEmpty());
}

TEST_F(DocumentLifecycleTest, QuitAsksWindowByWindowAndCancelStopsIt)
{
    // The launch window goes first, so that only the two package windows take part in quitting.
    mainWindow()->close();
    QPointer<OvlinMainWindow> first = openModified("First");
    QPointer<OvlinMainWindow> second = openModified("Second");
    prompts.closeAnswers = {CloseAnswer::dontSave, CloseAnswer::cancel};
    first->quitAction()->trigger();
    // Gives work queued by quitting a chance to run, so that a late close of the second window
    // would show up below.
    QTest::qWait(50);
    EXPECT_EQ(prompts.closeQuestions, (QStringList{"First", "Second"}));
    EXPECT_FALSE(isOpen(first));
    EXPECT_TRUE(isOpen(second));
    // First is closed without saving and Second is kept by the cancel, so one of the two windows
    // remains.
    ASSERT_EQ(ovlin().windows().size(), 1);
}

// Takes the list through its life in order: filling past the limit, reordering, raising an open
// package, dropping a missing one, filtering stored values and clearing. Each part builds on the
// list and the window left by the one before.
TEST_F(DocumentLifecycleTest, OpenRecentListsTheNewestTenAndDropsWhatNoLongerOpens)
{
    mainWindow()->close();
    QStringList paths;
    for (int i = 0; i < 12; ++i)
        paths.append(writePackage(QStringLiteral("Recent%1").arg(i)));
    for (const QString& path : paths) {
        OvlinMainWindow* window = openDocument(path);
        ASSERT_NE(window, nullptr);
        window->close();
    }
    QStringList expected;
    // Twelve packages are opened, 0 to 11. The newest ten are 11 down to 2, so 0 and 1 have fallen
    // off the end.
    for (int i = 11; i >= 2; --i)
        expected.append(paths[i]);
    EXPECT_EQ(RecentDocuments::shared().paths(), expected);

    // Reopening an entry moves it to the top; the menu shows the names, newest first.
    OvlinMainWindow* window = openDocument(paths[5]);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(RecentDocuments::shared().paths().first(), paths[5]);
    const QStringList texts = recentMenuTexts(window);
    // Ten entries plus the clearing item make eleven. Recent5 was already listed, so reopening it
    // moves it without adding an entry.
    ASSERT_EQ(texts.size(), 11);
    EXPECT_EQ(texts.first(), QStringLiteral("Recent5.ovlin"));
    EXPECT_EQ(texts.last(), QStringLiteral("Clear Menu"));

    // A package already open is raised, not opened twice, also from the menu.
    window->openRecentMenu()->actions().first()->trigger();
    EXPECT_EQ(ovlin().windows().size(), 1);

    // A vanished package says why and leaves the list.
    ASSERT_TRUE(QDir(paths[11]).removeRecursively());
    // Matches on the full path stored in the action's data, since the text shows only the file
    // name. The loop ends right after the trigger, because opening a document may change the menu
    // being walked.
    for (QAction* action : window->openRecentMenu()->actions()) {
        if (action->data().toString() == paths[11]) {
            action->trigger();
            break;
        }
    }
    // The package is read on a worker thread: its window closes again once that fails.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts.errors.isEmpty(); }, 20000));
    EXPECT_EQ(prompts.errors, QStringList{"This Ovlin project is missing its document manifest."});
    EXPECT_FALSE(RecentDocuments::shared().paths().contains(paths[11]));
    // The window for the missing package is gone again, which leaves the one showing Recent5.
    EXPECT_EQ(ovlin().windows().size(), 1);

    // Only absolute paths from the settings file are listed.
    QSettings().setValue(RecentDocuments::settingsKey,
                         QStringList{"relative.ovlin", paths[0], "../up.ovlin", paths[0]});
    // Four values were stored: two that are not absolute are dropped, and the repeated path is
    // listed once.
    EXPECT_EQ(RecentDocuments::shared().paths(), QStringList{paths[0]});

    recentMenuAction(window, "Clear Menu")->trigger();
    EXPECT_TRUE(RecentDocuments::shared().paths().isEmpty());
    EXPECT_EQ(recentMenuTexts(window), QStringList{"Clear Menu"});
}

TEST_F(DocumentLifecycleTest, AutosaveWritesAfterAChangeAndWaitsForAnOpenEdit)
{
    // Set before the edit is made, and short enough for an autosave to happen within the test.
    OvlinMainWindow::setAutosaveInterval(std::chrono::milliseconds(30));
    OvlinMainWindow* window = openModified("Autosaved");
    ASSERT_NE(window, nullptr);
    const QString path = window->document()->filePath();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->document()->isModified(); }, 20000));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(OvlinDocument::readProject(path), window->document()->project());

    // While a continuous edit is open the document waits; its end lets the autosave go.
    window->undoBridge()->beginContinuousEdit(QStringLiteral("Move Elements"));
    ComicProject moved = window->document()->project();
    moved.title = QStringLiteral("Moved");
    window->undoBridge()->projectBinding().set(moved);
    // 200 ms is more than six intervals of 30 ms, so an autosave that ignored the open edit would
    // have started by now.
    QTest::qWait(200);
    EXPECT_TRUE(window->document()->isModified());
    EXPECT_NE(OvlinDocument::readProject(path).title, QStringLiteral("Moved"));
    window->undoBridge()->endContinuousEdit();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->document()->isModified(); }, 20000));
    EXPECT_EQ(OvlinDocument::readProject(path), window->document()->project());

    // A document without a package is left alone.
    OvlinMainWindow* untitled = mainWindow();
    addPageThroughTheBinding(untitled);
    QTest::qWait(200);
    EXPECT_TRUE(untitled->document()->isModified());
    EXPECT_FALSE(untitled->document()->isSaving());
    // Autosave must not bring up the name dialog for a document that has no file yet.
    EXPECT_TRUE(dialogs.suggestedNames.isEmpty());
}

TEST_F(DocumentLifecycleTest, AFailedAutosaveSaysSoOnceAndTriesAgainAfterTheNextChange)
{
    OvlinMainWindow::setAutosaveInterval(std::chrono::milliseconds(30));
    OvlinMainWindow* window = openModified("Failing");
    ASSERT_NE(window, nullptr);
    // The save writes on the pool while the test reads on the GUI thread; the counters outlive
    // the test body in case a save is still running when the window is torn down.
    auto attempts = std::make_shared<std::atomic<int>>(0);
    auto failing = std::make_shared<std::atomic<bool>>(true);
    // The hook goes in before the event loop next runs, so the save of the page just added already
    // meets it. Counting at a single step makes one save add one attempt, however many steps it
    // reports.
    window->document()->setWriteOptions({[attempts, failing](ComicPackageDisk::WriteStep step) {
        if (step == ComicPackageDisk::WriteStep::temporaryWritten) {
            ++*attempts;
            if (*failing)
                throw ComicPackageDisk::DiskError(QStringLiteral("The project could not be saved: the disk is full."));
        }
    }});
    // The counter rises in the middle of a save, so the wait also needs isSaving() to turn false
    // before the outcome can be checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return *attempts == 1 && !window->document()->isSaving(); }, 20000));
    QTest::qWait(200);
    // Several intervals have passed without a second attempt: a failure alone does not start a
    // retry. It is reported through the window's autosave message and not through an error prompt.
    EXPECT_EQ(*attempts, 1);
    EXPECT_TRUE(window->document()->isModified());
    EXPECT_TRUE(prompts.errors.isEmpty());
    EXPECT_TRUE(window->autosaveMessage().contains("the disk is full")) << window->autosaveMessage().toStdString();

    *failing = false;
    addPageThroughTheBinding(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->document()->isModified(); }, 20000));
    // One failed attempt and one that succeeded after the new change.
    EXPECT_EQ(*attempts, 2);
}

TEST_F(DocumentLifecycleTest, ASavedAndClosedPackageReopensFromOpenRecent)
{
    mainWindow()->close();
    QPointer<OvlinMainWindow> window = openModified("Reopened");
    ASSERT_TRUE(window);
    const ComicProject edited = window->document()->project();
    prompts.closeAnswers = {CloseAnswer::save};
    window->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isOpen(window); }, 20000));

    // The earlier windows are closed, so a new one supplies the menu. With the reopened package
    // that makes two windows, the reopened one last.
    OvlinMainWindow* other = ovlin().newDocument();
    recentMenuAction(other, "Reopened.ovlin")->trigger();
    ASSERT_EQ(ovlin().windows().size(), 2);
    OvlinMainWindow* reopened = ovlin().windows().last();
    // The window exists before its content does, so the project is compared only once loading has
    // ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reopened->document()->isLoading(); }, 20000));
    EXPECT_EQ(reopened->document()->project(), edited);
    EXPECT_FALSE(reopened->isWindowModified());
}

TEST_F(DocumentLifecycleTest, UntitledWindowsAreNumberedAndOpenWhollyOnTheScreen)
{
    EXPECT_EQ(mainWindow()->windowTitle(), QStringLiteral("Untitled[*]"));
    // The window that asks sits near the bottom right corner: the new one still fits on the screen.
    const QRect available = mainWindow()->screen()->availableGeometry();
    // Leaves about 200 by 150 pixels to the corner, so a new window placed near this one would run
    // off the screen unless it is moved back.
    mainWindow()->move(available.bottomRight() - QPoint(200, 150));
    OvlinMainWindow* second = ovlin().newDocument();
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Untitled 2[*]"));
    // Wholly on the screen where it fits; a window larger than the screen starts at its corner.
    const QRect placed = second->frameGeometry();
    EXPECT_TRUE(available.contains(placed.topLeft()));
    // With 1000 pixels available from 0, a window 800 wide may reach 999. With only 600 available
    // the limit becomes 799, which the same window meets only when it starts at the left edge.
    EXPECT_LE(placed.right(), std::max(available.right(), available.left() + placed.width() - 1));
    EXPECT_LE(placed.bottom(), std::max(available.bottom(), placed.top() + placed.height() - 1));
    EXPECT_EQ(ovlin().newDocument()->windowTitle(), QStringLiteral("Untitled 3[*]"));
}
