#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUndoStack>
#include <gtest/gtest.h>

#include "Document/OvlinDocument.h"
#include "OvlinKit/TestSupport.h"
#include "Catalogs/ComicAssetCatalog.h"
#include "Panels/ElementStyleCard.h"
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
        view = bringToFront(window);
        ASSERT_NE(view, nullptr);
        if (QDialog* offered = view->openSheetDialog())
            offered->reject();
        sidebar = qobject_cast<PageSidebarView*>(view->sidebar());
        ASSERT_NE(sidebar, nullptr);
        workspace().editPath().updateProject(QStringLiteral("Pages"), [](ComicProject& project) {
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
    int steps() const { return window->undoStack()->index(); }
    QStringList pageNames() const
    {
        QStringList names;
        for (const ComicPage& page : project().pages)
            names.append(page.name);
        return names;
    }

    // Drops rows on the list the way a drag of the list's own rows arrives: entering over the
    // list, moving to the drop point and dropping there, with the payload the list gives its
    // drags. (The offscreen platform ends a started drag at once without a drop, so the events
    // are delivered here.) A point in the top half of row d drops before it; the bottom half of
    // the last row drops after it.
    void dropRows(const QSet<qint64>& rows, qint64 destination)
    {
        PageSidebarList* list = sidebar->pageList();
        const int count = sidebar->pageModel()->rowCount();
        const QRect row = list->visualRect(sidebar->pageModel()->index(int(std::min<qint64>(destination, count - 1))));
        const QPoint target = destination < count ? row.center() - QPoint(0, row.height() / 4)
                                                  : row.center() + QPoint(0, row.height() / 4);
        std::unique_ptr<QMimeData> data(list->rowsMimeData(rows));
        QDragEnterEvent enter(row.topLeft(), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDragMoveEvent move(target, Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &move);
        ASSERT_EQ(list->dropIndicatorPosition(), destination);
        QDropEvent drop(QPointF(target), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &drop);
    }

    // Clicks the bar's delete button and answers the confirmation with the named button.
    void deleteThroughAlert(const QString& answer)
    {
        QTest::mouseClick(sidebar->deleteButton(), Qt::LeftButton);
        QMessageBox* alert = sidebar->deleteConfirmation();
        ASSERT_NE(alert, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(alert));
        EXPECT_EQ(alert->text(), QStringLiteral("Delete this page?"));
        QPushButton* chosen = nullptr;
        for (QAbstractButton* button : alert->buttons())
            if (button->text() == answer)
                chosen = qobject_cast<QPushButton*>(button);
        ASSERT_NE(chosen, nullptr);
        QTest::mouseClick(chosen, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !sidebar->confirmsDeletion(); }));
    }

    OvlinMainWindow* window = nullptr;
    WorkspaceView* view = nullptr;
    PageSidebarView* sidebar = nullptr;
};

}

TEST_F(WorkspacePageSidebarWindowTest, TheLeadingColumnShowsThePagesAndFollowsEdits)
{
    EXPECT_TRUE(view->isSidebarShown());
    // The column draws on the window's own colours (its rows tell light from dark by them),
    // not on the translucent divider colour between the columns.
    EXPECT_EQ(sidebar->palette().color(QPalette::Window), window->palette().color(QPalette::Window));
    ASSERT_EQ(sidebar->pages(), project().pages);
    EXPECT_EQ(sidebar->stylePalette()->styles(), workspace().availableStyles());

    // An edit of a page reaches its row without a reset of the list.
    const QPersistentModelIndex third(sidebar->pageModel()->index(2));
    workspace().editPath().updateProject(QStringLiteral("Rename"), [](ComicProject& edited) { edited.pages[2].name = QStringLiteral("Cover"); });
    EXPECT_TRUE(third.isValid());
    EXPECT_EQ(sidebar->pages()[2].name, QStringLiteral("Cover"));
    EXPECT_EQ(third.row(), 2);
}

TEST_F(WorkspacePageSidebarWindowTest, ARowClickSelectsItsPageAndClearsTheElementSelection)
{
    const ComicPage& first = project().pages.first();
    ASSERT_FALSE(first.elements.isEmpty());
    workspace().state().setSelectedElementIDs({first.elements.first().id});
    EXPECT_EQ(sidebar->stylePalette()->selectionLabelText(), displayName(first.elements.first().kind));

    PageSidebarList* list = sidebar->pageList();
    const QRect second = list->visualRect(sidebar->pageModel()->index(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(workspace().state().selectedPageID(), std::optional<QUuid>(project().pages[1].id));
    EXPECT_TRUE(workspace().state().selectedElementIDs().isEmpty());
    EXPECT_EQ(sidebar->stylePalette()->selectionLabelText(), QStringLiteral("Select an element"));

    // The window's own choice of page shows in the list.
    workspace().state().setSelectedPage(project().pages[2].id);
    EXPECT_EQ(list->selectionModel()->selectedRows().value(0).row(), 2);
}

TEST_F(WorkspacePageSidebarWindowTest, AddAndReorderFromTheSidebarAreOneUndoStepEachAndSurviveReopening)
{
    workspace().state().setSelectedPage(project().pages[0].id);
    const ComicProject before = project();
    const int start = steps();

    // The bar's plus puts a page after the selected one, renumbers and selects the new page.
    QTest::mouseClick(sidebar->addButton(), Qt::LeftButton);
    ASSERT_EQ(steps(), start + 1);
    EXPECT_EQ(window->undoAction()->text(), QStringLiteral("Undo Add Page"));
    EXPECT_EQ(pageNames(), (QStringList{"Page 1", "Page 2", "Page 3", "Page 4"}));
    EXPECT_EQ(workspace().state().selectedPageID(), std::optional<QUuid>(project().pages[1].id));
    EXPECT_EQ(sidebar->pages(), project().pages);
    EXPECT_EQ(sidebar->pageList()->selectionModel()->selectedRows().value(0).row(), 1);
    window->undoAction()->trigger();
    EXPECT_EQ(project().pages, before.pages);
    EXPECT_EQ(sidebar->pages(), before.pages);
    window->redoAction()->trigger();
    ASSERT_EQ(project().pages.size(), 4);

    // The first page dropped between the third and fourth rows; its default name follows its
    // new place. The selection stays on the page it was on.
    const ComicProject added = project();
    const QUuid selected = *workspace().state().selectedPageID();
    dropRows({0}, 3);
    ASSERT_EQ(steps(), start + 2);
    EXPECT_EQ(window->undoAction()->text(), QStringLiteral("Undo Reorder Pages"));
    const QList<QUuid> order{added.pages[1].id, added.pages[2].id, added.pages[0].id, added.pages[3].id};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(project().pages[row].id, order[row]) << row;
    EXPECT_EQ(pageNames(), (QStringList{"Page 1", "Page 2", "Page 3", "Page 4"}));
    EXPECT_EQ(workspace().state().selectedPageID(), std::optional<QUuid>(selected));
    EXPECT_EQ(sidebar->pages(), project().pages);
    window->undoAction()->trigger();
    EXPECT_EQ(project().pages, added.pages);
    window->redoAction()->trigger();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    OvlinMainWindow* reopened = openSavedProject(project(), folder.filePath(QStringLiteral("Pages.ovlin")));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->document()->project().pages, project().pages);
    auto* reopenedSidebar = qobject_cast<PageSidebarView*>(qobject_cast<WorkspaceView*>(reopened->content())->sidebar());
    ASSERT_NE(reopenedSidebar, nullptr);
    EXPECT_EQ(reopenedSidebar->pages(), project().pages);
}

TEST_F(WorkspacePageSidebarWindowTest, TheDeleteAlertRemovesThePageOnlyWhenConfirmed)
{
    workspace().state().setSelectedPage(project().pages[1].id);
    const ComicProject before = project();
    const int start = steps();

    deleteThroughAlert(QStringLiteral("Cancel"));
    EXPECT_EQ(project(), before);
    EXPECT_EQ(steps(), start);

    deleteThroughAlert(QStringLiteral("Delete Page"));
    ASSERT_EQ(steps(), start + 1);
    EXPECT_EQ(window->undoAction()->text(), QStringLiteral("Undo Delete Page"));
    ASSERT_EQ(project().pages.size(), 2);
    EXPECT_EQ(project().pages[1].id, before.pages[2].id);
    EXPECT_EQ(pageNames(), (QStringList{"Page 1", "Page 2"}));
    EXPECT_EQ(workspace().state().selectedPageID(), std::optional<QUuid>(project().pages[0].id));
    EXPECT_EQ(sidebar->pages(), project().pages);
    window->undoAction()->trigger();
    EXPECT_EQ(project().pages, before.pages);
    EXPECT_EQ(sidebar->pages(), before.pages);
}

TEST_F(WorkspacePageSidebarWindowTest, ACardClickStylesTheWholeSelectionInOneStep)
{
    // A balloon from the library, a caption and a locked sticker on the current page.
    workspace().state().setSelectedPage(project().pages[0].id);
    workspace().insertion().insertAsset(ComicAssetCatalog::assets(ComicAssetCategory::speechBalloon).first());
    const ComicElement libraryBalloon = *workspace().primarySelectedElement();
    ASSERT_EQ(libraryBalloon.kind, ComicElementKind::balloon);
    ASSERT_TRUE(libraryBalloon.imageData && libraryBalloon.assetIdentifier);
    workspace().insertion().insertAsset(ComicAssetCatalog::assets(ComicAssetCategory::comicJoy).first());
    const QUuid sticker = *workspace().state().selectedElementID();
    ASSERT_EQ(workspace().primarySelectedElement()->kind, ComicElementKind::sticker);
    workspace().selection().toggleSelectionLock();
    workspace().insertion().insertElement(ComicElementKind::caption);
    const QUuid caption = *workspace().state().selectedElementID();
    workspace().state().setSelectedElementIDs({libraryBalloon.id, sticker, caption});
    workspace().state().setSelectedElementID(caption);

    ElementStylePaletteView* palette = sidebar->stylePalette();
    ASSERT_TRUE(palette->isShowingGrid());
    EXPECT_EQ(palette->selectionLabelText(), QStringLiteral("Caption"));
    ElementStyleCard* card = palette->cards().value(1);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->elementKind(), ComicElementKind::caption);
    // Cards made for a new selection show from the event loop, as the user would see them.
    ASSERT_TRUE(QTest::qWaitFor([card] { return card->isVisible() && !card->visibleRegion().isEmpty(); }));
    const ComicElementStyle style = card->style();
    const ComicPage before = project().pages[0];
    const int start = steps();

    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    ASSERT_EQ(steps(), start + 1);
    EXPECT_EQ(window->undoAction()->text(), QStringLiteral("Undo Apply Style"));
    const ComicPage& styled = project().pages[0];
    for (const QUuid& id : {libraryBalloon.id, sticker, caption}) {
        const ComicElement* element = OvlinTest::findElement(styled, id);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->styleID, std::optional<QUuid>(style.id)) << displayName(element->kind).toStdString();
        EXPECT_EQ(element->fillHex, style.fillHex);
    }
    // Only the balloon gives up its library picture; the sticker keeps its picture and its lock.
    EXPECT_FALSE(OvlinTest::findElement(styled, libraryBalloon.id)->imageData);
    EXPECT_FALSE(OvlinTest::findElement(styled, libraryBalloon.id)->assetIdentifier);
    EXPECT_TRUE(OvlinTest::findElement(styled, sticker)->imageData);
    EXPECT_TRUE(OvlinTest::findElement(styled, sticker)->isLocked);
    EXPECT_TRUE(palette->cards().value(1)->isSelected());

    window->undoAction()->trigger();
    EXPECT_EQ(project().pages[0], before);
    EXPECT_FALSE(palette->cards().value(1)->isSelected());
}
