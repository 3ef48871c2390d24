/*
 * Walks through the editing onboarding and the template chooser in real windows of an Ovlin
 * started in-process. One fixture opens a saved document and presents the onboarding itself; the
 * other opens new documents, where the chooser is offered first and the onboarding follows the
 * choice. Sheets are requested through the workspace state and opened by the workspace view some
 * time later, so the tests wait for them instead of checking at once. A plain dialog stands in for
 * the chooser and has to be installed before that sheet is asked for. The completed flag lives in
 * QSettings and is cleared around each test.
 */
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QUndoStack>
#include <algorithm>
#include <gtest/gtest.h>

#include "Panels/EditingOnboardingView.h"
#include "Document/OvlinDocument.h"
#include "Catalogs/ComicPageTemplate.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Support/OvlinAppFixture.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceDefaults.h"
#include "Workspace/WorkspaceView.h"

using namespace Qt::StringLiterals;

namespace {

// A window on a saved document (no first-run offer of its own), with the onboarding never seen
// and a stand-in for the template chooser.
class OnboardingSheetWindowTest : public OvlinAppTest {
protected:
    // The base comes first because it starts the app and opens the window whose project is saved
    // here. The saved copy is then opened in a second window, and that is the one the tests work
    // on.
    void SetUp() override
    {
        OvlinAppTest::SetUp();
        // The flag outlives a test, so one left behind would make the onboarding count as seen
        // already.
        QSettings().remove(WorkspaceDefaults::editingOnboardingKey);
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(u"Onboarding.ovlin"_s);
        window = openSavedProject(mainWindow()->document()->project(), path);
        ASSERT_NE(window, nullptr);
        view = qobject_cast<WorkspaceView*>(window->content());
        view->installSheet(WorkspaceSheet::templateChooser, [](WorkspaceController&) {
            auto* chooser = new QDialog;
            chooser->setObjectName(u"stub-chooser"_s);
            return chooser;
        });
    }

    // Clears the flag that Skip or the template choice has set, so that it does not reach the next
    // test.
    void TearDown() override
    {
        QSettings().remove(WorkspaceDefaults::editingOnboardingKey);
        OvlinAppTest::TearDown();
    }

    WorkspaceController& workspace() { return *window->workspaceController(); }

    // Asks for the sheet through the state and waits until the view has its dialog on screen. Null
    // when that does not happen in time, or when the dialog showing is some other sheet.
    EditingOnboardingView* presentOnboarding()
    {
        workspace().state().setPresented(WorkspaceSheet::onboarding, true);
        if (!QTest::qWaitFor([this] { return view->openSheetDialog() && view->openSheetDialog()->isVisible(); }))
            return nullptr;
        return qobject_cast<EditingOnboardingView*>(view->openSheetDialog());
    }

    // The text has to match exactly. Hidden buttons are passed over, because a click is meant for
    // what the user sees at the current step; null when there is none.
    static QPushButton* button(QWidget* sheet, const QString& text)
    {
        for (QPushButton* candidate : sheet->findChildren<QPushButton*>()) {
            if (candidate->text() == text && candidate->isVisible())
                return candidate;
        }
        return nullptr;
    }

    // As a member the folder is removed only after TearDown, so the saved project still exists
    // while the app shuts down.
    QTemporaryDir folder;
    // Plain pointers into the running app, set by SetUp and not to be used once the base TearDown
    // has ended it.
    OvlinMainWindow* window = nullptr;
    WorkspaceView* view = nullptr;
};

}

TEST_F(OnboardingSheetWindowTest, SkipMarksTheOnboardingAsSeen)
{
    EditingOnboardingView* onboarding = presentOnboarding();
    ASSERT_NE(onboarding, nullptr);
    EXPECT_EQ(onboarding->step(), 0);
    EXPECT_EQ(onboarding->steps(), editingOnboardingSteps());

    QPushButton* skip = button(onboarding, u"Skip"_s);
    ASSERT_NE(skip, nullptr);
    QTest::mouseClick(skip, Qt::LeftButton);

    // The sheet's state is awaited first, so the flag is read only after the onboarding has been
    // dismissed.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !workspace().state().isPresented(WorkspaceSheet::onboarding); }));
    EXPECT_TRUE(WorkspaceDefaults::hasCompletedEditingOnboarding());
    // A saved document is offered no chooser on the way out.
    EXPECT_FALSE(workspace().state().isPresented(WorkspaceSheet::templateChooser));
}

TEST_F(OnboardingSheetWindowTest, ChooseATemplateOpensTheReplacingChooserOnceTheOnboardingHasClosed)
{
    EditingOnboardingView* onboarding = presentOnboarding();
    ASSERT_NE(onboarding, nullptr);
    // The onboarding opens at its first step, so one click fewer than there are steps reaches the
    // last: four steps would take three clicks. The button is looked up again for each step, and a
    // failure names the click.
    for (int step = 1; step < onboarding->steps().size(); ++step) {
        QPushButton* next = button(onboarding, u"Continue"_s);
        ASSERT_NE(next, nullptr) << step;
        QTest::mouseClick(next, Qt::LeftButton);
    }
    QPushButton* choose = button(onboarding, u"Choose a Template"_s);
    ASSERT_NE(choose, nullptr);
    QTest::mouseClick(choose, Qt::LeftButton);

    // The onboarding's dialog may still be the open one right after the click, so the sheet's kind
    // is checked along with the dialog being visible.
    ASSERT_TRUE(QTest::qWaitFor([this] {
        return view->openSheet() == WorkspaceSheet::templateChooser && view->openSheetDialog()
            && view->openSheetDialog()->isVisible();
    }));
    EXPECT_FALSE(workspace().state().isPresented(WorkspaceSheet::onboarding));
    EXPECT_EQ(view->openSheetDialog()->objectName(), u"stub-chooser"_s);
    EXPECT_TRUE(workspace().state().isChoosingInitialTemplate());
    EXPECT_TRUE(WorkspaceDefaults::hasCompletedEditingOnboarding());
    // Closes the chooser without a choice, so no sheet stands over the window when the app is torn
    // down.
    view->openSheetDialog()->reject();
}

namespace {

// New documents in windows of their own, each offered a stand-in for the template chooser when it
// first shows: one button that chooses the four-panel grid, as a card click does.
class NewDocumentOnboardingTest : public OvlinAppTest {
protected:
    void SetUp() override
    {
        OvlinAppTest::SetUp();
        QSettings().remove(WorkspaceDefaults::editingOnboardingKey);
    }

    void TearDown() override
    {
        QSettings().remove(WorkspaceDefaults::editingOnboardingKey);
        OvlinAppTest::TearDown();
    }

    // Without this the base fixture marks the offer as made as soon as a window opens, and no
    // chooser would appear.
    bool offersInitialTemplate() const override { return true; }

    // A new document's window with the stand-in chooser open over it.
    OvlinMainWindow* newDocumentWithChooser()
    {
        // The window's first-show steps run after it opens, so the stand-in is in place when the
        // offer comes.
        const QMetaObject::Connection installing =
            QObject::connect(&ovlin(), &OvlinApp::windowOpened, [](OvlinMainWindow* opened) {
                auto* view = qobject_cast<WorkspaceView*>(opened->content());
                view->installSheet(WorkspaceSheet::templateChooser, [](WorkspaceController& workspace) {
                    auto* chooser = new QDialog;
                    chooser->setObjectName(u"stub-chooser"_s);
                    auto* grid = new QPushButton(u"Four Panel Grid"_s, chooser);
                    // With the workspace as context object the connection ends when the workspace
                    // does, so the captured reference is not used after that.
                    QObject::connect(grid, &QPushButton::clicked, &workspace,
                                     [&workspace] { workspace.pages().chooseTemplate(ComicPageTemplate::fourPanelGrid); });
                    return chooser;
                });
            });
        OvlinMainWindow* window = ovlin().newDocument();
        // The handler is needed only while newDocument() runs; left connected, it would pile up
        // with each call and act on later windows too.
        QObject::disconnect(installing);
        auto* view = qobject_cast<WorkspaceView*>(window->content());
        // On a timeout the failure is recorded here and null returned, so callers need only stop
        // on null.
        if (!QTest::qWaitFor([view] { return sheetShown(view, WorkspaceSheet::templateChooser); })) {
            ADD_FAILURE() << "the new document's window offered no chooser";
            return nullptr;
        }
        return window;
    }

    // Only panels count; other kinds of element on the page do not change the result.
    static qsizetype panelCount(const ComicPage& page)
    {
        return std::count_if(page.elements.cbegin(), page.elements.cend(),
                             [](const ComicElement& element) { return element.kind == ComicElementKind::panel; });
    }

    // The sheet being named as open is not enough: its dialog also has to be visible before a test
    // can click in it.
    static bool sheetShown(WorkspaceView* view, WorkspaceSheet sheet)
    {
        return view->openSheet() == sheet && view->openSheetDialog() && view->openSheetDialog()->isVisible();
    }

    // Chooses the grid in the open stand-in chooser with a click.
    static void chooseGrid(WorkspaceView* view)
    {
        // A failed ASSERT leaves only this helper, not the test, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        QDialog* chooser = view->openSheetDialog();
        ASSERT_NE(chooser, nullptr);
        ASSERT_EQ(chooser->objectName(), u"stub-chooser"_s);
        auto* grid = chooser->findChild<QPushButton*>();
        ASSERT_NE(grid, nullptr);
        QTest::mouseClick(grid, Qt::LeftButton);
    }
};

}

// Chooser, template, onboarding, Skip: the first new document walks through the first-run steps;
// the flag Skip leaves behind keeps the onboarding away from the next new window's choice.
TEST_F(NewDocumentOnboardingTest, ANewDocumentRunsChooserTemplateOnboardingAndSkipOnce)
{
    OvlinMainWindow* window = newDocumentWithChooser();
    ASSERT_NE(window, nullptr);
    auto* view = qobject_cast<WorkspaceView*>(window->content());
    WorkspaceController& workspace = *window->workspaceController();
    EXPECT_TRUE(workspace.state().isChoosingInitialTemplate());

    ASSERT_NO_FATAL_FAILURE(chooseGrid(view));
    // Both the chooser closing and the onboarding opening follow from the one click, so waiting
    // for the onboarding covers the whole change of sheets.
    ASSERT_TRUE(QTest::qWaitFor([view] { return sheetShown(view, WorkspaceSheet::onboarding); }));
    EXPECT_FALSE(workspace.state().isChoosingInitialTemplate());
    EXPECT_FALSE(workspace.state().isPresented(WorkspaceSheet::templateChooser));
    // A copy by value, kept to show at the end that skipping the onboarding leaves the project
    // untouched.
    const ComicProject chosen = window->document()->project();
    ASSERT_EQ(chosen.pages.size(), 1);
    EXPECT_EQ(panelCount(chosen.pages.first()), 4);
    EXPECT_EQ(window->undoStack()->undoText(), u"Choose Template"_s);

    auto* onboarding = qobject_cast<EditingOnboardingView*>(view->openSheetDialog());
    ASSERT_NE(onboarding, nullptr);
    EXPECT_EQ(onboarding->step(), 0);
    QPushButton* skip = nullptr;
    for (QPushButton* candidate : onboarding->findChildren<QPushButton*>()) {
        if (candidate->text() == u"Skip"_s && candidate->isVisible())
            skip = candidate;
    }
    ASSERT_NE(skip, nullptr);
    QTest::mouseClick(skip, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&workspace] { return !workspace.state().isPresented(WorkspaceSheet::onboarding); }));
    EXPECT_TRUE(WorkspaceDefaults::hasCompletedEditingOnboarding());
    // The offer was made already: nothing follows the onboarding, and the page stays as chosen.
    QTest::qWait(50);
    // That nothing opens cannot be waited for, so a short fixed pause gives a late sheet the
    // chance to show itself first.
    EXPECT_EQ(view->openSheet(), std::nullopt);
    EXPECT_EQ(window->document()->project(), chosen);

    // The next new window's first-run choice opens no onboarding.
    OvlinMainWindow* next = newDocumentWithChooser();
    ASSERT_NE(next, nullptr);
    auto* nextView = qobject_cast<WorkspaceView*>(next->content());
    ASSERT_NO_FATAL_FAILURE(chooseGrid(nextView));
    // Here the wait is for the chooser to close, as no other sheet is expected to take its place.
    ASSERT_TRUE(QTest::qWaitFor([nextView] { return nextView->openSheet() == std::nullopt; }));
    // An onboarding would come only after the chooser had gone, so a single moment without a sheet
    // proves little; the check is repeated after a pause.
    QTest::qWait(50);
    EXPECT_EQ(nextView->openSheet(), std::nullopt);
    // Also catches an onboarding that was requested in the state but not yet opened by the view.
    EXPECT_FALSE(next->workspaceController()->state().isPresented(WorkspaceSheet::onboarding));
    // The choice itself still has to take effect when the onboarding is left out.
    EXPECT_EQ(panelCount(next->document()->project().pages.first()), 4);
}
