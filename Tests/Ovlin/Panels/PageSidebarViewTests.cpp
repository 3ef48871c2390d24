/*
 * Drives the page sidebar against an owner made of a real `ComicProject` and a selected page id.
 * The sidebar does not edit the project itself: a button, menu entry or drop calls one of the
 * actions, the action changes the project, and `handBack()` gives the new pages to the view, which
 * updates its rows. The selection travels separately, through a binding that the view reads and
 * writes. An action that changes the selection therefore sets it before handing the pages back, so
 * that the list can select the right row among them.
 */
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

#include "Catalogs/ComicPageTemplate.h"
#include "Model/ComicProject.h"
#include "Ovlin/Support/IconOnlyControlCheck.h"
#include "Panels/ElementStylePaletteView.h"
#include "Panels/PageListModel.h"
#include "Panels/PageSidebarList.h"
#include "Panels/PageSidebarView.h"

namespace {

// The owner the sidebar talks to: a project and a selected page, changed by the model's page
// operations the way the window carries out the sidebar's actions, and handed back afterwards.
class PageSidebarTest : public ::testing::Test {
protected:
    // Has to be the first call in a test, since `view` is null until then. `selectedRow` indexes
    // `names` and must lie inside it; `std::nullopt` starts the sidebar with no selection.
    void open(const QStringList& names, std::optional<int> selectedRow = 0)
    {
        project = ComicProject();
        for (const QString& name : names) {
            ComicPage page = ComicPage::blank(project.pages.size() + 1);
            // The name alone decides how the project treats the page later: one of the form "Page
            // 2" is renumbered when its position changes, while "Cover" or "A" is kept.
            page.name = name;
            project.pages.append(page);
        }
        selected = selectedRow ? std::optional<QUuid>(project.pages[*selectedRow].id) : std::nullopt;
        PageSidebarView::Actions actions;
        // The project gets the selected page so that it can insert the new one right after it.
        // With row 1 of three selected, the new page lands at index 2. If no id comes back, the
        // selection stays as it was.
        actions.onAdd = [this] {
            ++adds;
            if (const auto id = project.appendPage(ComicPageTemplate::blank, selected))
                selected = id;
            handBack();
        };
        actions.onDelete = [this] {
            // Counted before the check for a selection, so a test can tell a confirmed deletion
            // that had nothing to delete from one that was never requested.
            ++deletes;
            if (!selected)
                return;
            project.removePage(*selected);
            // The removed page's id must not stay selected, so the selection falls to the first
            // page left, or to none when the project is empty.
            selected = project.pages.isEmpty() ? std::nullopt : std::optional<QUuid>(project.pages.first().id);
            handBack();
        };
        actions.onDuplicate = [this] {
            // Duplication works from the selection alone; the action is not told which row was
            // right-clicked.
            if (!selected)
                return;
            if (const auto copy = project.duplicatePage(*selected))
                selected = copy;
            handBack();
        };
        actions.onMove = [this](const QSet<qint64>& rows, qint64 destination) {
            // Recorded before the project acts on them, so the tests see the arguments exactly as
            // the list reported them.
            moves.append({rows, destination});
            project.movePages(rows, destination);
            handBack();
        };
        view = std::make_unique<PageSidebarView>(
            Binding<std::optional<QUuid>>([this] { return selected; },
                                          [this](const std::optional<QUuid>& id) { selected = id; }),
            actions);
        // The constructor takes no pages, so the first set has to be handed over here, in the same
        // way as each later one.
        view->setPages(project.pages);
        view->resize(PageSidebarView::idealColumnWidth, 900);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // Passes the whole list each time. The view has to work out what changed, and the tests on row
    // signals check that it does so without a model reset.
    void handBack()
    {
        view->setPages(project.pages);
    }

    // Reads the view's pages and not the project's, so an action that forgot to hand back would
    // show up as outdated names.
    QStringList names() const
    {
        QStringList result;
        for (const ComicPage& page : view->pages())
            result.append(page.name);
        return result;
    }

    // This is the row the list highlights, as distinct from `selected`, which is the owner's
    // value. Tests compare both because a click has to change the two together.
    std::optional<int> listSelectedRow() const
    {
        const QModelIndexList rows = view->pageList()->selectionModel()->selectedRows();
        return rows.isEmpty() ? std::nullopt : std::optional<int>(rows.first().row());
    }

    QRect rowRect(int row) const
    {
        return view->pageList()->visualRect(view->pageModel()->index(row));
    }

    // Sends a drop of `data` at the viewport position; returns whether the list took it.
    bool drop(QMimeData* data, const QPoint& position)
    {
        // Takes over the payload and deletes it on return, so a caller must pass a fresh one for
        // each drop and not touch it afterwards.
        std::unique_ptr<QMimeData> owned(data);
        QWidget* viewport = view->pageList()->viewport();
        // A real drag enters the widget before it drops, and the list may decide about the payload
        // at that stage, so both events are sent in that order.
        QDragEnterEvent enter(position, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        QDropEvent dropped(QPointF(position), Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &dropped);
        return dropped.isAccepted();
    }

    // A drop at the top edge of `row` (destination `row`), or below the last row.
    QPoint dropPoint(int destination) const
    {
        // The points lie a few pixels inside a row, so they clearly belong to its top or bottom
        // edge. With four rows, destination 3 is just under the top edge of the last row and
        // destination 4 just above its bottom edge.
        const int count = view->pageModel()->rowCount();
        if (destination >= count)
            return rowRect(count - 1).bottomLeft() + QPoint(20, -2);
        return rowRect(destination).topLeft() + QPoint(20, 3);
    }

    // Sends the press, the context menu event and the release of a real right click, so that tests
    // can also show that the press selects nothing. The release is reached only because the menu
    // opens without blocking. The menu stays open, and callers hide it themselves.
    void openRowMenu(int row)
    {
        QWidget* viewport = view->pageList()->viewport();
        const QPoint centre = rowRect(row).center();
        QTest::mousePress(viewport, Qt::RightButton, {}, centre);
        QContextMenuEvent event(QContextMenuEvent::Mouse, centre, viewport->mapToGlobal(centre));
        QCoreApplication::sendEvent(viewport, &event);
        QTest::mouseRelease(viewport, Qt::RightButton, {}, centre);
    }

    // Answers the open confirmation with the button of that text.
    void answerConfirmation(const QString& button)
    {
        // Absent unless a deletion was requested and is still unanswered; the assertion then ends
        // this helper before the loop uses the pointer.
        QMessageBox* box = view->deleteConfirmation();
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* candidate : box->buttons())
            if (candidate->text() == button) {
                candidate->click();
                // Lets work that the click queued finish, so that the caller sees the state after
                // the alert has closed.
                QCoreApplication::processEvents();
                // The alert and its buttons may be gone once those events have run, so the loop
                // must not go on to another button.
                return;
            }
        FAIL() << "no button " << button.toStdString();
    }

    ComicProject project;
    std::optional<QUuid> selected;
    int adds = 0;
    // Counts confirmed requests, not removed pages.
    int deletes = 0;
    // One entry per reported drop, oldest first: the dragged rows and the gap they were dropped
    // into.
    QList<std::pair<QSet<qint64>, qint64>> moves;
    // Last of the members and so destroyed first, because its actions and binding reach back into
    // the ones above.
    std::unique_ptr<PageSidebarView> view;
};

}

TEST_F(PageSidebarTest, ShowsHeaderRowsAndLabelledBarButtons)
{
    open({QStringLiteral("Cover"), QStringLiteral("Page 2")});
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("pagesHeader"))->text(), QStringLiteral("Pages"));
    EXPECT_EQ(view->addButton()->toolTip(), QStringLiteral("Add page"));
    EXPECT_EQ(view->deleteButton()->toolTip(), QStringLiteral("Delete selected page"));
    expectIconOnlyControlsLabelled(*view);
    EXPECT_EQ(view->stylePalette()->height(), PageSidebarView::paletteHeight);
    EXPECT_GE(view->pageList()->height(), PageSidebarView::minimumListHeight);
    EXPECT_EQ(view->rowMenu()->actions().size(), 2);
    EXPECT_EQ(view->duplicateAction()->text(), QStringLiteral("Duplicate Page"));
    EXPECT_EQ(view->deleteAction()->text(), QStringLiteral("Delete Page"));
}

// Fractions are cut off and not rounded: 612.9 gives 612 and 791.99 gives 791. Both number texts
// take a position counted from zero, so position 2 reads as page 3, and 9999 gives "10000" without
// a grouping separator.
TEST(PageListModelTexts, SizeDropsFractionsAndNumbersFollowPosition)
{
    const struct {
        double width;
        double height;
        const char* expected;
    } sizes[] = {{612, 792, "612 × 792 pt"}, {612.9, 792, "612 × 792 pt"}, {1224.5, 791.99, "1224 × 791 pt"}};
    for (const auto& row : sizes) {
        ComicPage page = ComicPage::blank(1);
        page.width = row.width;
        page.height = row.height;
        // The expected text holds a multiplication sign outside ASCII, so it has to be decoded as
        // UTF-8.
        EXPECT_EQ(PageListModel::sizeText(page), QString::fromUtf8(row.expected));
    }
    ComicPage cover = ComicPage::blank(1);
    cover.name = QStringLiteral("Cover");
    EXPECT_EQ(PageListModel::accessibleText(cover, 2), QStringLiteral("Cover, page 3"));
    EXPECT_EQ(PageListModel::numberText(9999), QStringLiteral("10000"));
}

// A project keeps at least one page as far as the sidebar is concerned, so both ways to delete are
// off while there is just one. Duplicating makes it two, selects the copy and turns the delete
// button on again.
TEST_F(PageSidebarTest, OnePageDisablesBothDeletesButNotAddOrDuplicate)
{
    open({QStringLiteral("Page 1")});
    openRowMenu(0);
    EXPECT_FALSE(view->deleteButton()->isEnabled());
    EXPECT_FALSE(view->deleteAction()->isEnabled());
    EXPECT_TRUE(view->duplicateAction()->isEnabled());
    view->duplicateAction()->trigger();
    EXPECT_EQ(names(), QStringList({QStringLiteral("Page 1"), QStringLiteral("Page 1 Copy")}));
    EXPECT_EQ(listSelectedRow(), 1);
    EXPECT_TRUE(view->deleteButton()->isEnabled());
    view->rowMenu()->hide();
}

// The two deletes follow different rules: the button needs a selected page, while the menu entry
// is enabled here by the presence of several pages. Confirming does reach `onDelete`, which
// returns early without a selection, so `deletes` becomes 1 while all three names stay.
TEST_F(PageSidebarTest, WithoutSelectionOnlyTheMenuDeleteIsEnabledAndConfirmingChangesNothing)
{
    open({QStringLiteral("Page 1"), QStringLiteral("Page 2"), QStringLiteral("Page 3")}, std::nullopt);
    EXPECT_EQ(listSelectedRow(), std::nullopt);
    openRowMenu(1);
    EXPECT_FALSE(view->deleteButton()->isEnabled());
    ASSERT_TRUE(view->deleteAction()->isEnabled());
    view->deleteAction()->trigger();
    view->rowMenu()->hide();
    ASSERT_TRUE(view->confirmsDeletion());
    EXPECT_EQ(listSelectedRow(), std::nullopt);  // the right click selected nothing
    answerConfirmation(QStringLiteral("Delete Page"));
    EXPECT_FALSE(view->confirmsDeletion());
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(names(), QStringList({QStringLiteral("Page 1"), QStringLiteral("Page 2"), QStringLiteral("Page 3")}));
}

TEST_F(PageSidebarTest, DeleteAsksInAWindowModalAlertAndOnlyDeletePageDeletes)
{
    open({QStringLiteral("Page 1"), QStringLiteral("Page 2"), QStringLiteral("Page 3")}, 1);
    // The click returns while the alert is still open, so the alert must not run an event loop of
    // its own. If it did, this line would wait for an answer that only later lines give.
    QTest::mouseClick(view->deleteButton(), Qt::LeftButton);
    QMessageBox* box = view->deleteConfirmation();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), QStringLiteral("Delete this page?"));
    EXPECT_EQ(box->informativeText(),
              QStringLiteral("The page and every element on it will be removed. You can undo this action before saving."));
    EXPECT_EQ(box->buttonRole(box->buttons().last()), QMessageBox::DestructiveRole);
    // A second request while it shows opens no second alert.
    view->deleteAction()->trigger();
    EXPECT_EQ(view->deleteConfirmation(), box);

    answerConfirmation(QStringLiteral("Cancel"));
    EXPECT_FALSE(view->confirmsDeletion());
    EXPECT_EQ(deletes, 0);

    // A cancelled request must not block the next one: the same action opens an alert again, and
    // this time it is confirmed.
    view->deleteAction()->trigger();
    answerConfirmation(QStringLiteral("Delete Page"));
    EXPECT_EQ(deletes, 1);
    // The third page took the name Page 2; the first page is selected.
    EXPECT_EQ(names(), QStringList({QStringLiteral("Page 1"), QStringLiteral("Page 2")}));
    EXPECT_EQ(listSelectedRow(), 0);
}

// The right click lands on row 2 while page 0 is selected, and page 0 is the one copied. The copy
// goes in at index 1, which pushes "Page 2" to the third place and "Page 3" to the fourth, while
// "Page 1 Copy" does not have the default form and keeps its name.
TEST_F(PageSidebarTest, MenuDuplicatesTheSelectedPageNotTheClickedRow)
{
    open({QStringLiteral("Page 1"), QStringLiteral("Page 2"), QStringLiteral("Page 3")}, 0);
    openRowMenu(2);
    EXPECT_EQ(selected, project.pages[0].id);  // the right click did not select row 3
    ASSERT_TRUE(view->rowMenu()->isVisible());
    view->duplicateAction()->trigger();
    view->rowMenu()->hide();
    // Default names after the copy are renumbered by position.
    EXPECT_EQ(names(), QStringList({QStringLiteral("Page 1"), QStringLiteral("Page 1 Copy"), QStringLiteral("Page 3"),
                                    QStringLiteral("Page 4")}));
    EXPECT_EQ(selected, project.pages[1].id);
    EXPECT_EQ(listSelectedRow(), 1);
}

TEST_F(PageSidebarTest, ClickingARowWritesTheSelectionAndAddFollowsIt)
{
    open({QStringLiteral("Page 1"), QStringLiteral("Page 2"), QStringLiteral("Page 3")}, 0);
    QTest::mouseClick(view->pageList()->viewport(), Qt::LeftButton, {}, rowRect(1).center());
    // Compared with the project's id, so this checks that the click went through the binding to
    // the owner and not only into the list's highlight.
    EXPECT_EQ(selected, project.pages[1].id);
    QTest::mouseClick(view->addButton(), Qt::LeftButton);
    EXPECT_EQ(adds, 1);
    ASSERT_EQ(project.pages.size(), 4);
    // The new page follows the selected row 1, so it sits at index 2 and becomes the selection.
    // The former third page is now at index 3 and shows number 4, because numbers come from
    // positions.
    EXPECT_EQ(selected, project.pages[2].id);
    EXPECT_EQ(listSelectedRow(), 2);
    EXPECT_EQ(view->pageModel()->data(view->pageModel()->index(3), PageListModel::NumberTextRole).toString(),
              QStringLiteral("4"));
}

TEST_F(PageSidebarTest, DropsReportRowsAndDestinationUnchangedAndRowsMoveInPlace)
{
    open({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}, 1);
    // The spies have to be attached before the first drop, since they count only what is emitted
    // afterwards.
    QSignalSpy resets(view->pageModel(), &QAbstractItemModel::modelReset);
    QSignalSpy rowMoves(view->pageModel(), &QAbstractItemModel::rowsMoved);
    PageSidebarList* list = view->pageList();

    // While a row is dragged over the list, the indicator stands at the destination.
    std::unique_ptr<QMimeData> dragged(list->rowsMimeData({0}));
    QDragEnterEvent enter(dropPoint(3), Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &enter);
    EXPECT_EQ(list->dropIndicatorPosition(), 3);
    QDragLeaveEvent leave;
    // Leaving the list removes the indicator and reports nothing; a move is reported by a drop
    // alone.
    QCoreApplication::sendEvent(list->viewport(), &leave);
    EXPECT_EQ(list->dropIndicatorPosition(), std::nullopt);
    EXPECT_TRUE(moves.isEmpty());

    // Destinations count the gaps before the dragged row is taken out. Row 0 into gap 3 therefore
    // puts A after C and gives B, C, A, D, with A at index 2 and not 3.
    ASSERT_TRUE(drop(list->rowsMimeData({0}), dropPoint(3)));
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves.last(), std::make_pair(QSet<qint64>{0}, qint64(3)));
    EXPECT_EQ(names(), QStringList({QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("D")}));

    // Dragging upwards needs no such shift: row 3 into gap 0 lands at index 0 and gives D, B, C,
    // A.
    ASSERT_TRUE(drop(list->rowsMimeData({3}), dropPoint(0)));
    EXPECT_EQ(moves.last(), std::make_pair(QSet<qint64>{3}, qint64(0)));
    EXPECT_EQ(names(), QStringList({QStringLiteral("D"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")}));

    // Gap 4 lies below the last of four rows, the largest destination possible here. It takes D to
    // the end and gives B, C, A, D.
    ASSERT_TRUE(drop(list->rowsMimeData({0}), dropPoint(4)));
    EXPECT_EQ(moves.last(), std::make_pair(QSet<qint64>{0}, qint64(4)));

    // Each single-page move is one row move of the list, never a reset.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(rowMoves.count(), 3);
    // The selected page (B) stays selected wherever it went.
    EXPECT_EQ(view->pages()[*listSelectedRow()].name, QStringLiteral("B"));
}

// Moving row 3 to the top gives Page 4, Cover, Page 2, Page 3 for a moment. The default names then
// take the numbers of their new places, so they become Page 1, Page 3 and Page 4, and Cover stays
// in second place, leaving no "Page 2".
TEST_F(PageSidebarTest, MovingRenumbersDefaultNamesAndKeepsOthers)
{
    open({QStringLiteral("Cover"), QStringLiteral("Page 2"), QStringLiteral("Page 3"), QStringLiteral("Page 4")}, 0);
    ASSERT_TRUE(drop(view->pageList()->rowsMimeData({3}), dropPoint(0)));
    EXPECT_EQ(names(), QStringList({QStringLiteral("Page 1"), QStringLiteral("Cover"), QStringLiteral("Page 3"),
                                    QStringLiteral("Page 4")}));
    EXPECT_EQ(view->pageModel()->data(view->pageModel()->index(1), Qt::AccessibleTextRole).toString(),
              QStringLiteral("Cover, page 2"));
}

TEST_F(PageSidebarTest, RefusesTextFilesAndRowsOfAnotherList)
{
    open({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 0);
    // Shares the sidebar's model, so its row numbers would be valid here too. Only the list that
    // the payload came from can be the reason to refuse it.
    PageSidebarList other;
    other.setModel(view->pageModel());
    auto text = [] {
        auto* data = new QMimeData;
        data->setText(QStringLiteral("ovlin-asset:speech/modern/speech_2.svg"));
        return data;
    };
    auto files = [] {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/picture.png"))});
        return data;
    };
    // This list's own payload with its rows replaced.
    auto forged = [&](const QByteArray& rows) {
        const QString format = QString::fromLatin1(PageSidebarList::rowsMimeType);
        QMimeData* data = view->pageList()->rowsMimeData({0});
        // Swaps just the row array inside a payload made by this very list and keeps the rest, so
        // a refusal has to come from the rows. If the text "[0]" were not found, the payload would
        // stay valid, the drop would be accepted and the case would fail.
        QByteArray payload = data->data(format);
        payload.replace("[0]", rows);
        data->setData(format, payload);
        return data;
    };
    // Each payload is created once with the table and handed over to `drop()`, which deletes it,
    // so an entry can be used for a single drop only.
    const struct {
        const char* name;
        QMimeData* data;
    } cases[] = {
        {"text", text()},
        {"files", files()},
        {"another list's rows", other.rowsMimeData({0})},
        {"row out of range", view->pageList()->rowsMimeData({7})},
        {"not JSON", forged("[0")},
        {"fractional row", forged("[0.5]")},
        {"no rows", forged("[]")},
        {"negative row", forged("[-1]")},
    };
    // Gap 2 is a good destination among three rows, so the payload alone decides the outcome.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(drop(row.data, dropPoint(2)));
    }
    EXPECT_TRUE(moves.isEmpty());
    EXPECT_EQ(names(), QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

TEST_F(PageSidebarTest, EditedPagesUpdateTheirRowsInPlace)
{
    open({QStringLiteral("Page 1"), QStringLiteral("Page 2"), QStringLiteral("Page 3")}, 2);
    QSignalSpy resets(view->pageModel(), &QAbstractItemModel::modelReset);
    QSignalSpy changes(view->pageModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy removals(view->pageModel(), &QAbstractItemModel::rowsRemoved);
    // A single changed page must give one `dataChanged` for its own row. The size text cuts 700.4
    // down to 700.
    project.pages[1].width = 700.4;
    view->setPages(project.pages);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.first().first().value<QModelIndex>().row(), 1);
    EXPECT_EQ(view->pageModel()->data(view->pageModel()->index(1), PageListModel::SizeTextRole).toString(),
              QString::fromUtf8("700 × 792 pt"));
    // The selected page was third and is second once the first has gone, so the highlighted row
    // moves from 2 to 1 while the selected id stays the same.
    project.pages.removeAt(0);
    view->setPages(project.pages);
    EXPECT_EQ(removals.count(), 1);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(listSelectedRow(), 1);
}

TEST_F(PageSidebarTest, PressingARowToDragItKeepsTheSelection)
{
    open({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 0);
    QWidget* viewport = view->pageList()->viewport();
    const QPoint start = rowRect(2).center();
    // A press may turn out to be the start of a drag, so the selection must not change until the
    // button is released in place.
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    EXPECT_EQ(selected, project.pages[0].id);
    EXPECT_EQ(listSelectedRow(), 0);

    // The move starts the row's drag; Escape ends it from inside the drag's own event loop.
    QTimer::singleShot(0, view.get(), [this] { QTest::keyClick(view.get(), Qt::Key_Escape); });
    // Goes six pixels beyond the distance at which Qt counts a movement as a drag, so this cannot
    // pass for a slightly shaky click.
    QTest::mouseMove(viewport, start + QPoint(0, -(QApplication::startDragDistance() + 6)));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, start + QPoint(0, -(QApplication::startDragDistance() + 6)));
    EXPECT_EQ(selected, project.pages[0].id);
    EXPECT_EQ(listSelectedRow(), 0);

    // A press and release in place still selects.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rowRect(1).center());
    EXPECT_EQ(selected, project.pages[1].id);
    EXPECT_EQ(listSelectedRow(), 1);
}
