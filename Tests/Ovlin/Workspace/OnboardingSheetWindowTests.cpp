#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "App/EditingOnboardingView.h"
#include "App/OvlinDocument.h"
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
    void SetUp() override
    {
        OvlinAppTest::SetUp();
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

    void TearDown() override
    {
        QSettings().remove(WorkspaceDefaults::editingOnboardingKey);
        OvlinAppTest::TearDown();
    }

    WorkspaceController& workspace() { return *window->workspaceController(); }

    EditingOnboardingView* presentOnboarding()
    {
        workspace().setOnboardingPresented(true);
        if (!QTest::qWaitFor([this] { return view->openSheetDialog() && view->openSheetDialog()->isVisible(); }))
            return nullptr;
        return qobject_cast<EditingOnboardingView*>(view->openSheetDialog());
    }

    static QPushButton* button(QWidget* sheet, const QString& text)
    {
        for (QPushButton* candidate : sheet->findChildren<QPushButton*>()) {
            if (candidate->text() == text && candidate->isVisible())
                return candidate;
        }
        return nullptr;
    }

    QTemporaryDir folder;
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

    ASSERT_TRUE(QTest::qWaitFor([this] { return !workspace().isOnboardingPresented(); }));
    EXPECT_TRUE(WorkspaceDefaults::hasCompletedEditingOnboarding());
    // A saved document is offered no chooser on the way out.
    EXPECT_FALSE(workspace().isTemplateChooserPresented());
}

TEST_F(OnboardingSheetWindowTest, ChooseATemplateOpensTheReplacingChooserOnceTheOnboardingHasClosed)
{
    EditingOnboardingView* onboarding = presentOnboarding();
    ASSERT_NE(onboarding, nullptr);
    for (int step = 1; step < onboarding->steps().size(); ++step) {
        QPushButton* next = button(onboarding, u"Continue"_s);
        ASSERT_NE(next, nullptr) << step;
        QTest::mouseClick(next, Qt::LeftButton);
    }
    QPushButton* choose = button(onboarding, u"Choose a Template"_s);
    ASSERT_NE(choose, nullptr);
    QTest::mouseClick(choose, Qt::LeftButton);

    ASSERT_TRUE(QTest::qWaitFor([this] {
        return view->openSheet() == WorkspaceSheet::templateChooser && view->openSheetDialog()
            && view->openSheetDialog()->isVisible();
    }));
    EXPECT_FALSE(workspace().isOnboardingPresented());
    EXPECT_EQ(view->openSheetDialog()->objectName(), u"stub-chooser"_s);
    EXPECT_TRUE(workspace().isChoosingInitialTemplate());
    EXPECT_TRUE(WorkspaceDefaults::hasCompletedEditingOnboarding());
    view->openSheetDialog()->reject();
}
