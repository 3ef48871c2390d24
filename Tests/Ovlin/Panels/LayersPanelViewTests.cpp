/*
 * Exercises the layers sheet through a fixture that plays its owner: the page and the selection
 * live in the fixture, and the view reads and writes them through two bindings built in `open()`.
 * Tests drive the view with synthesised clicks and drops or direct calls, then compare the
 * fixture's page, selection and counters with what the model shows. Model rows run opposite to the
 * page's element order, so row 0 is the last element. A test that changes the page or selection
 * directly calls `refresh()` before it relies on the rows, except where the outdated state is
 * itself the subject.
 */
#include <QAbstractItemModelTester>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "Panels/LayerList.h"
#include "Panels/LayerListModel.h"
#include "Panels/LayerRow.h"
#include "Panels/LayersPanelView.h"

namespace {

// The text serves the tests as both row title and lookup key, so it should be unique within a
// page. The point (100, 100) keeps real elements away from the placeholder, which is expected at x
// 0.
ComicElement named(const QString& text, ComicElementKind kind = ComicElementKind::panel)
{
    ComicElement element = ComicElement::make(kind, CanvasPoint{100, 100});
    element.text = text;
    return element;
}

// The owner of the sheet: a page and a selection set, with the window's rule that a write of an
// equal page records nothing and every other write is one undo step.
class LayersPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Appending puts A at the back and D at the front, so the page reads "ABCD" while the rows
        // read D, C, B, A.
        page = ComicPage::blank(1);
        for (const char* text : {"A", "B", "C", "D"})
            page->elements.append(named(QString::fromLatin1(text)));
        // The backmost element is locked and pinned: neither stops it moving.
        page->elements.writable(0).isLocked = true;
        page->elements.writable(0).isPinned = true;
        open();
    }

    // The getters return the fixture's current values each time they are called, so a test can
    // change `page` or `selection` behind the view and then see how it reacts.
    void open()
    {
        view = std::make_unique<LayersPanelView>(
            Binding<std::optional<ComicPage>>([this] { return page; },
                                              [this](const std::optional<ComicPage>& written) {
                                                  // Counted before the comparison, so handing back an
                                                  // equal page is still visible to a test: a drop onto
                                                  // its own place gives `writes` 1 and `undoSteps` 0.
                                                  ++writes;
                                                  if (written != page) {
                                                      page = written;
                                                      ++undoSteps;
                                                  }
                                              }),
            Binding<QSet<QUuid>>([this] { return selection; },
                                 [this](const QSet<QUuid>& ids) { selection = ids; }));
        view->resize(LayersPanelView::minimumSheetWidth, LayersPanelView::minimumSheetHeight);
        view->show();
        // Mouse and drop events are aimed at row rectangles, which need a laid-out window. The
        // assertion runs inside `SetUp()`, so a window that never appears keeps the test body from
        // running at all.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }

    // Joins the texts from element 0 upwards, back to front, which is the reverse of
    // `rowTitles()`.
    QString drawingOrder() const
    {
        QString order;
        for (const ComicElement& element : page->elements)
            order += element.text;
        return order;
    }

    // Reads the titles through the model rather than the page, so it shows what the list last took
    // over and exposes rows that were not brought up to date.
    QStringList rowTitles() const
    {
        QStringList titles;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            titles.append(view->model()->index(row).data().toString());
        return titles;
    }

    // Returns a null id when no element has the text, without failing the test. Fetch the id
    // before the element is removed or renamed.
    QUuid idOf(const QString& text) const
    {
        for (const ComicElement& element : page->elements)
            if (element.text == text)
                return element.id;
        return {};
    }

    // The rectangle is in viewport coordinates, which is why the events built from it go to the
    // list's viewport and not to the list.
    QRect rowRect(int row) const { return view->list()->visualRect(view->model()->index(row)); }

    // Aims at the centre of a button, or for the row body at a point 40 pixels right of the icon,
    // keeping the row's vertical centre in that case.
    void click(int row, LayerRow::Part part, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QRect rect = rowRect(row);
        QPoint point = rect.center();
        if (part == LayerRow::Part::pinButton)
            point = LayerRow::pinButtonRect(rect).center();
        else if (part == LayerRow::Part::lockButton)
            point = LayerRow::lockButtonRect(rect).center();
        else
            point.setX(LayerRow::iconRect(rect).right() + 40);
        QTest::mouseClick(view->list()->viewport(), Qt::LeftButton, modifiers, point);
    }

    std::optional<ComicPage> page;
    QSet<QUuid> selection;
    int writes = 0;
    int undoSteps = 0;
    // Declared last so that it is destroyed first: its bindings capture the fixture and read the
    // members above.
    std::unique_ptr<LayersPanelView> view;
};

TEST_F(LayersPanelTest, SheetListsFrontmostFirstUnderItsHeader)
{
    EXPECT_EQ(rowTitles(), (QStringList{"D", "C", "B", "A"}));
    EXPECT_EQ(view->windowModality(), Qt::WindowModal);
    EXPECT_GE(view->minimumWidth(), 420);
    EXPECT_GE(view->minimumHeight(), 520);
    EXPECT_TRUE(view->doneButton()->isDefault());
    // Qt's own item selection is switched off. Which rows count as selected comes from the
    // selection binding and is shown through `IsSelectedRole`.
    EXPECT_EQ(view->list()->selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_FALSE(view->showsNoPage());
    QTest::mouseClick(view->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(writes, 0);
}

// `rows` and `destination` count list rows from the front, while `drawingOrder` is read from the
// back. The destination is a gap in the list as it stands before the move: 0 is above the first
// row and 4 is below the last of four. With D, C, B, A, moving row 2 to gap 1 gives D, B, C, A,
// which is "ACBD" in drawing order.
struct ReorderCase {
    const char* name;
    QSet<qint64> rows;
    qint64 destination;
    const char* drawingOrder;
};

class LayersReorder : public LayersPanelTest, public ::testing::WithParamInterface<ReorderCase> { };

TEST_P(LayersReorder, DropMovesTheBlockAndWritesThePageOnce)
{
    const ReorderCase& c = GetParam();
    // "ABCD" is the order from `SetUp()`. A move that ends there still writes the page once, but
    // the owner sees an equal page and records no undo step.
    const bool unchanged = QString::fromLatin1(c.drawingOrder) == QStringLiteral("ABCD");
    view->moveRows(c.rows, c.destination);
    EXPECT_EQ(drawingOrder(), QString::fromLatin1(c.drawingOrder));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(undoSteps, unchanged ? 0 : 1);
    QStringList expectedRows;
    // No `refresh()` comes between the move and this check, so `moveRows()` has to bring the model
    // in line with the written page itself.
    for (auto element = page->elements.crbegin(); element != page->elements.crend(); ++element)
        expectedRows.append(element->text);
    EXPECT_EQ(rowTitles(), expectedRows);
}

// A row has two gaps that leave it in place, its own index and the one after it, hence both {1} to
// 1 and {1} to 2. For rows 0 and 2 to gap 4, D and B leave D, C, B, A and join the end in that
// order: C, A, D, B, which is "BDAC" from the back.
INSTANTIATE_TEST_SUITE_P(
    Drops, LayersReorder,
    ::testing::Values(ReorderCase{"BackmostToTop", {3}, 0, "BCDA"},
                      ReorderCase{"FrontmostBelowLast", {0}, 4, "DABC"},
                      ReorderCase{"BBetweenDAndC", {2}, 1, "ACBD"},
                      ReorderCase{"OntoItsOwnPlace", {1}, 1, "ABCD"},
                      ReorderCase{"JustBelowItsOwnPlace", {1}, 2, "ABCD"},
                      ReorderCase{"TwoRowsKeepTheirOrder", {0, 2}, 4, "BDAC"}),
    [](const ::testing::TestParamInfo<ReorderCase>& info) { return std::string(info.param.name); });

TEST_F(LayersPanelTest, ListDropIsHandedToThePageAndOtherPayloadsAreRefused)
{
    // Row A (position 3) dropped above row D.
    std::unique_ptr<QMimeData> rows(view->list()->rowsMimeData({3}));
    // Two pixels below the top edge of row 0 stands for gap 0. The move is then the same as
    // "BackmostToTop" above, but it travels through the list's drop handling instead of a direct
    // `moveRows()` call.
    const QPoint top = rowRect(0).topLeft() + QPoint(20, 2);
    QDragEnterEvent enter(top, Qt::MoveAction, rows.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->list()->viewport(), &enter);
    // The events only borrow the payload, so `rows` has to stay alive until both have been
    // delivered.
    QDropEvent drop(top, Qt::MoveAction, rows.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->list()->viewport(), &drop);
    EXPECT_EQ(drawingOrder(), QStringLiteral("BCDA"));

    QMimeData text;
    text.setText(QStringLiteral("panel"));
    QDragEnterEvent foreignEnter(top, Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->list()->viewport(), &foreignEnter);
    QDropEvent foreign(top, Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->list()->viewport(), &foreign);
    EXPECT_EQ(drawingOrder(), QStringLiteral("BCDA"));
    // One write in total: the row drop made it, and the text drop added none.
    EXPECT_EQ(writes, 1);
}

// `before` and `after` hold element texts, which the test turns into ids because those are random
// for each page.
struct SelectionCase {
    const char* name;
    QStringList before;
    Qt::KeyboardModifiers modifiers;
    QStringList after;
};

class LayersSelection : public LayersPanelTest, public ::testing::WithParamInterface<SelectionCase> { };

TEST_P(LayersSelection, ClickOnRowC)
{
    const SelectionCase& c = GetParam();
    for (const QString& text : c.before)
        selection.insert(idOf(text));
    // The selection was filled directly in the fixture, so the view has to read it again before
    // the click is judged against it.
    view->refresh();
    click(1, LayerRow::Part::body, c.modifiers);  // row 1 shows C
    QSet<QUuid> expected;
    for (const QString& text : c.after)
        expected.insert(idOf(text));
    EXPECT_EQ(selection, expected);
    EXPECT_EQ(writes, 0);
    // The model must agree with the new selection straight after the click, row by row, without
    // another `refresh()`.
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex index = view->model()->index(row);
        EXPECT_EQ(index.data(LayerListModel::IsSelectedRole).toBool(),
                  expected.contains(index.data(LayerListModel::ElementIDRole).toUuid()));
    }
}

// Shift decides the outcome. With it, a click toggles C and leaves the others: {A} becomes {A, C},
// and {C} becomes empty. Without it, C becomes the whole selection, even when Control or Alt is
// held, and clicking the only selected row does not clear it.
INSTANTIATE_TEST_SUITE_P(
    Clicks, LayersSelection,
    ::testing::Values(SelectionCase{"PlainReplaces", {"A", "B"}, Qt::NoModifier, {"C"}},
                      SelectionCase{"PlainOnOnlySelectedKeepsIt", {"C"}, Qt::NoModifier, {"C"}},
                      SelectionCase{"ShiftOnOnlySelectedEmpties", {"C"}, Qt::ShiftModifier, {}},
                      SelectionCase{"ShiftAddsKeepingOthers", {"A"}, Qt::ShiftModifier, {"A", "C"}},
                      SelectionCase{"ControlIsPlain", {"A"}, Qt::ControlModifier, {"C"}},
                      SelectionCase{"AltIsPlain", {"A"}, Qt::AltModifier, {"C"}},
                      SelectionCase{"ShiftWithControlIsShift", {"A"}, Qt::ShiftModifier | Qt::ControlModifier,
                                    {"A", "C"}}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

// `isPinned` has three states: unset, true and false. Unset reads as not pinned, so the first
// click stores true, the second stores false rather than going back to unset, and the third stores
// true again. Each click is one write and one undo step.
TEST_F(LayersPanelTest, PinButtonStoresTheFlagExplicitlyAndLeavesTheSelection)
{
    selection = {idOf("A")};
    page->elements.writable(3).isPinned.reset();
    view->refresh();
    // This plain index is used again after a click, which works only while toggling changes the
    // row's data in place and moves no rows.
    const QModelIndex rowD = view->model()->index(0);
    ASSERT_FALSE(page->elements[3].isPinned.has_value());
    EXPECT_EQ(rowD.data(LayerListModel::PinLabelRole).toString(), QStringLiteral("Pin layer"));

    click(0, LayerRow::Part::pinButton);
    EXPECT_EQ(page->elements[3].isPinned, std::optional<bool>(true));
    EXPECT_EQ(rowD.data(LayerListModel::PinLabelRole).toString(), QStringLiteral("Unpin layer"));
    EXPECT_EQ(LayerRow::pinSymbol(true), QStringLiteral("pin.fill"));

    click(0, LayerRow::Part::pinButton);
    EXPECT_EQ(page->elements[3].isPinned, std::optional<bool>(false));
    click(0, LayerRow::Part::pinButton);
    EXPECT_EQ(page->elements[3].isPinned, std::optional<bool>(true));
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(undoSteps, 3);
    EXPECT_EQ(selection, QSet<QUuid>{idOf("A")});
}

// Covers both directions: D starts unlocked and A starts locked. A click on the button must not be
// taken for a click on the row, so the selection stays empty.
TEST_F(LayersPanelTest, LockButtonInvertsTheFlag)
{
    click(0, LayerRow::Part::lockButton);
    EXPECT_TRUE(page->elements[3].isLocked);
    const QModelIndex rowD = view->model()->index(0);
    EXPECT_EQ(rowD.data(LayerListModel::LockLabelRole).toString(), QStringLiteral("Unlock layer"));
    click(3, LayerRow::Part::lockButton);  // A was locked
    EXPECT_FALSE(page->elements[0].isLocked);
    EXPECT_EQ(view->model()->index(3).data(LayerListModel::LockLabelRole).toString(), QStringLiteral("Lock layer"));
    EXPECT_EQ(writes, 2);
    EXPECT_TRUE(selection.isEmpty());
}

TEST_F(LayersPanelTest, RowOfAVanishedElementShowsThePlaceholderAndWritesNothing)
{
    // Taken first, because `idOf()` could no longer find B after the removal.
    const QUuid goneID = idOf("B");
    page->elements.removeAt(1);  // removed elsewhere; the sheet has not been refreshed yet
    const ComicElement shown = view->binding(goneID).get();
    EXPECT_NE(shown.id, goneID);
    EXPECT_EQ(shown.kind, ComicElementKind::panel);
    EXPECT_EQ(shown.frame.center().x, 0);
    // Neither toggle finds its element, so neither may call the page's setter. The rows are
    // nevertheless up to date afterwards, without an explicit `refresh()`.
    view->togglePin(goneID);
    view->toggleLock(goneID);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(rowTitles(), (QStringList{"D", "C", "A"}));
}

TEST_F(LayersPanelTest, RowsFollowChangesMadeElsewhereWithoutAReset)
{
    // The tester checks the model's signals and indexes during each change. In this mode it
    // reports an inconsistency as a warning and does not abort.
    QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy resets(view->model(), &QAbstractItemModel::modelReset);
    // A persistent index follows its row only if the model announces a real move. The page goes
    // from A, B, C, D to Bee, C, D, A, E, so the rows read E, A, D, C, Bee and this index must end
    // at 1.
    const QPersistentModelIndex rowA = view->model()->index(3);
    page->elements.move(0, 3);       // A to the front
    page->elements.writable(0).text = "Bee";  // B renamed
    page->elements.append(named("E"));
    view->refresh();
    EXPECT_EQ(rowTitles(), (QStringList{"E", "A", "D", "C", "Bee"}));
    EXPECT_EQ(rowA.row(), 1);
    EXPECT_EQ(resets.count(), 0);
}

// An empty text falls back to the name of the kind, while a single space counts as text and is
// shown as it is. Membership of a group shows in the subtitle only.
TEST(LayerRowTexts, TitleAndSubtitle)
{
    ComicElement groupedBalloon = named(QString(), ComicElementKind::balloon);
    groupedBalloon.groupID = QUuid::createUuid();
    EXPECT_EQ(LayerRow::title(groupedBalloon), QStringLiteral("Balloon"));
    EXPECT_EQ(LayerRow::subtitle(groupedBalloon), QStringLiteral("Grouped Balloon"));
    const ComicElement sticker = named(QString(), ComicElementKind::sticker);
    EXPECT_EQ(LayerRow::title(sticker), QStringLiteral("Comic Asset"));
    EXPECT_EQ(LayerRow::subtitle(sticker), QStringLiteral("Comic Asset"));
    EXPECT_EQ(LayerRow::title(named(QStringLiteral(" "))), QStringLiteral(" "));
    EXPECT_EQ(LayerRow::kindSymbol(ComicElementKind::lettering), QStringLiteral("textformat.size"));
}

TEST(LayersPanelWithoutPage, ShowsNoPageUntilAPageComes)
{
    // Declared before the view because the binding's lambdas hold a reference to it.
    std::optional<ComicPage> page;
    LayersPanelView view(Binding<std::optional<ComicPage>>([&] { return page; }, [&](const auto& p) { page = p; }),
                         Binding<QSet<QUuid>>([] { return QSet<QUuid>(); }, [](const QSet<QUuid>&) { }));
    EXPECT_TRUE(view.showsNoPage());
    EXPECT_EQ(view.model()->rowCount(), 0);
    // With no page there is nothing to move, and the call must not bring a page into being.
    view.moveRows({0}, 1);
    EXPECT_FALSE(page.has_value());
    page = ComicPage::blank(1);
    view.refresh();
    EXPECT_FALSE(view.showsNoPage());
    // An empty page and no page both give zero rows, so `showsNoPage()` is what tells them apart.
    EXPECT_EQ(view.model()->rowCount(), 0);
}

}
