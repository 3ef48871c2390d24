#include <QSettings>
#include <gtest/gtest.h>

#include "App/OvlinDocument.h"
#include "Ovlin/Support/OvlinAppFixture.h"
#include "Panels/ElementStylePaletteView.h"
#include "Panels/PageListModel.h"
#include "Panels/PageSidebarList.h"
#include "Panels/PageSidebarView.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceDefaults.h"
#include "Workspace/WorkspaceView.h"

namespace {

// The launch's window with three pages, shown, the first-run offer closed.
class WorkspacePageSidebarWindowTest : public OvlinAppTest {
protected:
    void SetUp() override
    {
        QSettings().remove(WorkspaceDefaults::workspaceModeKey);
        OvlinAppTest::SetUp();
        window = mainWindow();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        view = qobject_cast<WorkspaceView*>(window->content());
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([this] { return view->hasAppeared(); }));
        if (QDialog* offered = view->openSheetDialog())
            offered->reject();
        sidebar = qobject_cast<PageSidebarView*>(view->sidebar());
        ASSERT_NE(sidebar, nullptr);
        workspace().updateProject(QStringLiteral("Pages"), [](ComicProject& project) {
            for (int number = 2; number <= 3; ++number) {
                ComicPage page = ComicPage::blank(number);
                page.id = QUuid::createUuid();
                project.pages.append(page);
            }
        });
    }

    void TearDown() override
    {
        OvlinAppTest::TearDown();
        QSettings().remove(WorkspaceDefaults::workspaceModeKey);
    }

    WorkspaceController& workspace() { return *window->workspaceController(); }
    const ComicProject& project() const { return window->document()->project(); }

    OvlinMainWindow* window = nullptr;
    WorkspaceView* view = nullptr;
    PageSidebarView* sidebar = nullptr;
};

}

TEST_F(WorkspacePageSidebarWindowTest, TheLeadingColumnShowsThePagesAndFollowsEdits)
{
    EXPECT_TRUE(view->isSidebarShown());
    ASSERT_EQ(sidebar->pages(), project().pages);
    EXPECT_EQ(sidebar->stylePalette()->styles(), workspace().availableStyles());

    // An edit of a page reaches its row without a reset of the list.
    const QPersistentModelIndex third(sidebar->pageModel()->index(2));
    workspace().updateProject(QStringLiteral("Rename"), [](ComicProject& edited) { edited.pages[2].name = QStringLiteral("Cover"); });
    EXPECT_TRUE(third.isValid());
    EXPECT_EQ(sidebar->pages()[2].name, QStringLiteral("Cover"));
    EXPECT_EQ(third.row(), 2);
}

TEST_F(WorkspacePageSidebarWindowTest, ARowClickSelectsItsPageAndClearsTheElementSelection)
{
    const ComicPage& first = project().pages.first();
    ASSERT_FALSE(first.elements.isEmpty());
    workspace().setSelectedElementIDs({first.elements.first().id});
    EXPECT_EQ(sidebar->stylePalette()->selectionLabelText(), displayName(first.elements.first().kind));

    PageSidebarList* list = sidebar->pageList();
    const QRect second = list->visualRect(sidebar->pageModel()->index(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(workspace().selectedPageID(), std::optional<QUuid>(project().pages[1].id));
    EXPECT_TRUE(workspace().selectedElementIDs().isEmpty());
    EXPECT_EQ(sidebar->stylePalette()->selectionLabelText(), QStringLiteral("Select an element"));

    // The window's own choice of page shows in the list.
    workspace().setSelectedPage(project().pages[2].id);
    EXPECT_EQ(list->selectionModel()->selectedRows().value(0).row(), 2);
}
