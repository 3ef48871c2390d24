#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "Document/OvlinDocument.h"
#include "Document/ProjectUndoBridge.h"
#include "Design/WindowDialogs.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Support/DocumentFakes.h"
#include "Ovlin/Support/OvlinAppFixture.h"

namespace {

using CloseAnswer = DocumentPrompts::CloseAnswer;

// Runs `whileOpen` inside an event loop of its own, as a dialog run with exec() would keep one
// open, and then hands `answer` back.
template <typename Answer>
void answerFromOwnLoop(const std::function<void()>& whileOpen, const Answer& answer)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        if (whileOpen)
            whileOpen();
        loop.quit();
    });
    loop.exec();
    answer();
}

class OwnLoopFileDialogs : public FakeFileDialogs {
public:
    void showOpenImages(QWidget*, const FileDialogStart&, int, PathsAnswer answer) override
    {
        ++asked;
        answerFromOwnLoop(whileOpen, [&] { answer({}); });
    }
    std::function<void()> whileOpen;
    int asked = 0;
};

class OwnLoopPrompts : public FakePrompts {
public:
    void showSaveChangesQuestion(QWidget*, const QString& name, CloseAnswered answer) override
    {
        closeQuestions.append(name);
        answerFromOwnLoop(whileOpen, [&] { answer(closeAnswer); });
    }
    std::function<void()> whileOpen;
    CloseAnswer closeAnswer = CloseAnswer::cancel;
};

// Open shows a real window-modal dialog over its window, which answers "cancel" when it is
// rejected.
class ModalOpenDialogs : public FakeFileDialogs {
public:
    void showOpenProject(QWidget* parent, const FileDialogStart&, PathAnswer answer) override
    {
        dialog = new QDialog(parent);
        dialog->setWindowTitle(QStringLiteral("Open"));
        dialog->setWindowModality(Qt::WindowModal);
        QObject::connect(dialog, &QDialog::finished, dialog, [shown = dialog.data(), answer] {
            shown->deleteLater();
            answer(QString());
        });
        dialog->open();
    }
    QPointer<QDialog> dialog;
};

}

TEST(WindowDialogs, AGuardedAnswerRunsOnceAndNeverForAParentThatWent)
{
    auto* window = new QWidget;
    auto* child = new QWidget(window);
    int answers = 0;
    std::function<void(int)> answer = guardedAnswer(child, std::function<void(int)>([&](int) { ++answers; }));
    EXPECT_TRUE(WindowDialogs::isShowingDialog(window));
    answer(1);
    answer(2);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(WindowDialogs::isShowingDialog(window));

    // A dropped answer ends the count as well; an answer after the parent went is not run.
    std::function<void(int)> dropped = guardedAnswer(child, std::function<void(int)>([&](int) { ++answers; }));
    std::function<void(int)> late = guardedAnswer(child, std::function<void(int)>([&](int) { ++answers; }));
    dropped = nullptr;
    EXPECT_TRUE(WindowDialogs::isShowingDialog(window));
    delete window;
    late(3);
    EXPECT_EQ(answers, 1);
}

// Two windows; every test quits from the second while the first shows a dialog.
class QuitWithDialogsTest : public OvlinAppTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        OvlinAppTest::SetUp();
        mainWindow()->close();
    }

    QString writePackage(const QString& name) { return writeTitledPackage(folder.path(), name); }

    static void addPage(OvlinMainWindow* window)
    {
        const Binding<ComicProject> binding = window->undoBridge()->projectBinding();
        const ComicProject before = binding.get();
        ComicProject edited = before;
        edited.appendPage();
        binding.set(edited);
        window->undoBridge()->record(before, QStringLiteral("Add Page"));
    }

    // Whether `window` is still open once deferred deletions have run, as they would in the
    // dialog's own event loop.
    static bool isOpen(const QPointer<OvlinMainWindow>& window)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window && window->isVisible();
    }

    // A window on the package "First", brought to the front, and a new window opened after it.
    bool openFirstInFrontAndSecond()
    {
        first = openDocument(writePackage("First"));
        second = ovlin().newDocument();
        return first && second && bringToFront(first);
    }

    QTemporaryDir folder;
    QPointer<OvlinMainWindow> first;
    QPointer<OvlinMainWindow> second;
};

TEST_F(QuitWithDialogsTest, QuitWaitsForTheImportDialogOfAnotherWindow)
{
    OwnLoopFileDialogs dialogs;
    ASSERT_TRUE(openFirstInFrontAndSecond());

    bool waitedWithBothOpen = false;
    dialogs.whileOpen = [&] {
        EXPECT_TRUE(first->isShowingDialog());
        second->quitAction()->trigger();
        QTest::qWait(50);
        waitedWithBothOpen = isOpen(first) && isOpen(second);
        EXPECT_TRUE(QTest::qWaitForWindowActive(first));
    };
    first->workspaceController()->state().setImportingImages(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.asked == 1; }));
    EXPECT_TRUE(waitedWithBothOpen);

    // The dialog's answer is taken (a cancel here), then the quit goes on window by window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isOpen(first) && !isOpen(second); }));
    EXPECT_TRUE(ovlin().windows().isEmpty());
}

TEST_F(QuitWithDialogsTest, QuitWaitsForTheClosePromptOfAModifiedWindow)
{
    OwnLoopPrompts prompts;
    first = openDocument(writePackage("Edited"));
    second = ovlin().newDocument();
    ASSERT_TRUE(first && second);
    addPage(first);
    const ComicProject edited = first->document()->project();
    const QString path = first->document()->filePath();

    bool waitedWithBothOpen = false;
    prompts.closeAnswer = CloseAnswer::save;
    prompts.whileOpen = [&] {
        second->quitAction()->trigger();
        QTest::qWait(50);
        waitedWithBothOpen = isOpen(first) && isOpen(second);
    };
    first->close();
    EXPECT_TRUE(waitedWithBothOpen);

    // Asked once, saved, and then both windows close.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isOpen(first) && !isOpen(second); }, 20000));
    EXPECT_EQ(prompts.closeQuestions, QStringList{"Edited"});
    EXPECT_EQ(OvlinDocument::readProject(path), edited);
}

TEST_F(QuitWithDialogsTest, ACancelledClosePromptStopsTheQuit)
{
    OwnLoopPrompts prompts;
    first = openDocument(writePackage("Kept"));
    second = ovlin().newDocument();
    ASSERT_TRUE(first && second);
    addPage(first);
    const ComicProject edited = first->document()->project();

    prompts.closeAnswer = CloseAnswer::cancel;
    prompts.whileOpen = [&] {
        second->quitAction()->trigger();
        QTest::qWait(50);
    };
    first->close();
    QTest::qWait(50);
    EXPECT_TRUE(isOpen(first));
    EXPECT_TRUE(isOpen(second));
    EXPECT_EQ(first->document()->project(), edited);
    EXPECT_EQ(prompts.closeQuestions, QStringList{"Kept"});
}

// Each Quit from the other window brings the window whose dialog holds the quit to the front with
// that dialog active; the quit goes on once the dialog has ended.
TEST_F(QuitWithDialogsTest, EveryQuitBringsTheHoldingDialogToTheFront)
{
    ModalOpenDialogs dialogs;
    ASSERT_TRUE(openFirstInFrontAndSecond());
    first->openAction()->trigger();
    ASSERT_TRUE(dialogs.dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialogs.dialog));

    for (int quit = 1; quit <= 2; ++quit) {
        SCOPED_TRACE(quit);
        second->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(second));
        second->quitAction()->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialogs.dialog; }));
        EXPECT_TRUE(isOpen(first));
        EXPECT_TRUE(isOpen(second));
    }

    dialogs.dialog->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isOpen(first) && !isOpen(second); }));
    EXPECT_TRUE(ovlin().windows().isEmpty());
}
