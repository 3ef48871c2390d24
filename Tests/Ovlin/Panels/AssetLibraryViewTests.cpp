/*
 * Checks the asset library dialog through its real widgets, as a user would work it. The fixture
 * shows a fresh AssetLibraryView for each test and collects the ids from its insert callback in
 * `inserted`. Tests that narrow the grid set the sidebar, the collection picker or the search,
 * then read the outcome from the labels, the model and the placeholder. Clicks are judged by
 * `inserted`, drags by a replacement LibraryDrag starter that has to be taken out again
 * afterwards. The column arithmetic needs no window and is tested on its own.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "Design/ElidedPartLabel.h"
#include "Panels/AssetLibraryView.h"
#include "Panels/LibraryDrag.h"

namespace {

class AssetLibraryViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        library = std::make_unique<AssetLibraryView>([this](const ComicAsset& asset) { inserted.append(asset.id); });
        library->show();
        // Delivers the pending show and layout events, so that the tests measure widgets that have
        // their final geometry.
        QCoreApplication::processEvents();
    }

    // Finds the asset by a linear search of the list the model shows now, whose positions are the
    // model's rows. An asset that is filtered out gives an invalid index, so callers that click on
    // the card check isValid() first.
    QModelIndex indexOf(const QString& id) const
    {
        const QList<ComicAsset>& shown = library->model()->assets();
        for (qsizetype row = 0; row < shown.size(); ++row) {
            if (shown[row].id == id)
                return library->model()->index(int(row));
        }
        return {};
    }

    QString pickerText() const { return library->collectionPicker()->currentText(); }

    std::unique_ptr<AssetLibraryView> library;
    QStringList inserted;
};

}

TEST_F(AssetLibraryViewTest, OpensOnAllAssetsWithTheCatalogCounts)
{
    EXPECT_GE(library->width(), 900);
    EXPECT_GE(library->height(), 640);
    EXPECT_EQ(library->countLabel()->text(), QStringLiteral("1116 assets"));
    EXPECT_EQ(library->titleLabel()->text(), QStringLiteral("All Assets"));
    EXPECT_EQ(pickerText(), QStringLiteral("All Collections"));
    EXPECT_EQ(library->searchField()->placeholderText(), QStringLiteral("Search 1116 assets"));
    EXPECT_TRUE(library->doneButton()->isDefault());
    EXPECT_EQ(library->model()->rowCount(), 1116);
    EXPECT_FALSE(library->showsPlaceholder());

    // "All Assets", the "Categories" heading, then the seven categories with their counts.
    QListWidget* sidebar = library->sidebar();
    ASSERT_EQ(sidebar->count(), 9);
    EXPECT_EQ(sidebar->currentRow(), 0);
    EXPECT_EQ(sidebar->item(1)->text(), QStringLiteral("Categories"));
    // The heading is a row of the same list, so it must not be selectable: it stands for no
    // category. It also shifts the categories, which begin at row 2; row 3 is the second of them.
    EXPECT_FALSE(sidebar->item(1)->flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(sidebar->item(3)->text(), QStringLiteral("Speech Balloons"));
    // The count is kept as text in an item role of its own, apart from the title, so the title can
    // be compared exactly.
    EXPECT_EQ(sidebar->item(3)->data(Qt::UserRole + 2).toString(), QStringLiteral("300"));
    EXPECT_EQ(sidebar->item(0)->data(Qt::UserRole + 2).toString(), QStringLiteral("1116"));
}

TEST_F(AssetLibraryViewTest, CategoryCollectionAndSearchNarrowTheGrid)
{
    // Choosing a category in the sidebar; then a collection and a search.
    library->sidebar()->setCurrentRow(3);
    EXPECT_EQ(library->categoryID(), QStringLiteral("speechBalloon"));
    EXPECT_EQ(library->titleLabel()->text(), QStringLiteral("Speech Balloons"));
    EXPECT_EQ(library->countLabel()->text(), QStringLiteral("300 assets"));
    // The entries include "All Collections", so 10 means nine collections, and the 2 further down
    // means one.
    EXPECT_EQ(library->collectionPicker()->count(), 10);
    library->collectionPicker()->setCurrentText(QStringLiteral("Classic"));
    EXPECT_EQ(library->collectionName(), QStringLiteral("Classic"));
    // Typed key by key into the field, with a leading space and in capitals: neither may keep the
    // assets of "Classic" from matching.
    QTest::keyClicks(library->searchField(), QStringLiteral(" CLASSIC 1"));
    EXPECT_EQ(library->countLabel()->text(), QStringLiteral("11 assets"));

    // Another category resets the collection and keeps the search.
    library->sidebar()->setCurrentRow(5);
    EXPECT_EQ(library->categoryID(), QStringLiteral("soundEffect"));
    EXPECT_EQ(library->collectionName(), QStringLiteral("all"));
    EXPECT_EQ(pickerText(), QStringLiteral("All Collections"));
    EXPECT_EQ(library->collectionPicker()->count(), 2);
    EXPECT_EQ(library->searchField()->text(), QStringLiteral(" CLASSIC 1"));

    // Nothing matches: the count says so and the placeholder names the search.
    EXPECT_EQ(library->countLabel()->text(), QStringLiteral("0 assets"));
    ASSERT_TRUE(library->showsPlaceholder());
    const QList<QLabel*> texts = library->placeholder()->findChildren<QLabel*>();
    EXPECT_TRUE(std::any_of(texts.cbegin(), texts.cend(),
                            [](const QLabel* label) { return label->text().contains(QStringLiteral("CLASSIC 1")); }));

    // An id that names no category shows everything under "All Assets".
    library->setSearchText({});
    // This is the title of a category, not its id, which is "soundEffect" above.
    library->setCategoryID(QStringLiteral("Sound Effects"));
    EXPECT_EQ(library->countLabel()->text(), QStringLiteral("1116 assets"));
    EXPECT_EQ(library->titleLabel()->text(), QStringLiteral("All Assets"));
    EXPECT_EQ(library->sidebar()->currentRow(), 0);
    EXPECT_FALSE(library->showsPlaceholder());
}

// A search pasted by mistake (10,000 characters) is named on one line, cut with an ellipsis
// before the closing quote; the window keeps its size.
TEST_F(AssetLibraryViewTest, TheNoResultsTitleElidesALongSearchToOneLine)
{
    const QSize windowSize = library->size();
    const QString search = QString(10000, u'q');
    library->setSearchText(search);
    // The title is cut to the width it has, so the layout must have settled before its text is
    // read.
    QCoreApplication::processEvents();
    ASSERT_TRUE(library->showsPlaceholder());
    ElidedPartLabel* title = library->placeholderTitle();
    const QString shown = title->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("No Results for \u201Cqqq"))) << shown.left(40).toStdString();
    // The closing quote must outlive the cut. Eliding the finished sentence as a whole would drop
    // it and end in the ellipsis.
    EXPECT_TRUE(shown.endsWith(QStringLiteral("q\u2026\u201D"))) << shown.right(40).toStdString();
    EXPECT_LE(title->fontMetrics().horizontalAdvance(shown), title->contentsRect().width());
    // Anything under two line spacings can hold just one line, and still leaves room for margins.
    EXPECT_LT(title->height(), 2 * title->fontMetrics().lineSpacing());
    // The label keeps the uncut sentence beside the one it shows, so nothing of the search is
    // lost.
    EXPECT_EQ(title->fullText(), QStringLiteral("No Results for \u201C") + search + QStringLiteral("\u201D"));
    EXPECT_EQ(library->size(), windowSize);

    // A short search is shown whole.
    library->setSearchText(QStringLiteral("zzz"));
    QCoreApplication::processEvents();
    EXPECT_EQ(title->text(), QStringLiteral("No Results for \u201Czzz\u201D"));
}

TEST_F(AssetLibraryViewTest, EveryClickOnACardInsertsAndAPressThenMoveDragsTheAssetPayload)
{
    const QString id = QStringLiteral("speech/modern/speech_2.svg");
    library->setSearchText(QStringLiteral("speech"));
    const QModelIndex index = indexOf(id);
    ASSERT_TRUE(index.isValid());
    // Scroll before asking for the rectangle: visualRect() is in viewport coordinates and changes
    // with the scroll position.
    library->grid()->scrollTo(index);
    const QPoint center = library->grid()->visualRect(index).center();
    QWidget* viewport = library->grid()->viewport();

    // Quick clicks arrive as the platform sends them: every second press is a double-click.
    const auto send = [viewport, center](QEvent::Type type) {
        // A release event reports the buttons still held after it, so the left button is no longer
        // among them.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(center), viewport->mapToGlobal(QPointF(center)), Qt::LeftButton, held, {});
        QCoreApplication::sendEvent(viewport, &event);
    };
    // Even clicks send a press and odd ones a double-click, five of each. A grid that listened to
    // plain presses alone would insert 5 assets, not 10.
    for (int click = 0; click < 10; ++click) {
        send(click % 2 == 0 ? QEvent::MouseButtonPress : QEvent::MouseButtonDblClick);
        send(QEvent::MouseButtonRelease);
    }
    EXPECT_EQ(inserted, QStringList(10, id));
    EXPECT_TRUE(library->isVisible());

    // A press and a move past the drag distance drags the card's payload, and inserts nothing;
    // the sheet is out of the way while the drag runs and back when it has ended.
    QStringList dragged;
    // Stands in for the real drag, which would wait for the platform. The starter receives
    // ownership of the mime data and therefore deletes it. The visibility check has to sit in
    // here, because the sheet is hidden just while the starter runs.
    LibraryDrag::setStarter([this, &dragged](QWidget*, QMimeData* data) {
        EXPECT_FALSE(library->isVisible());
        dragged.append(data->text());
        delete data;
    });
    inserted.clear();
    QTest::mousePress(viewport, Qt::LeftButton, {}, center);
    // The move goes 4 pixels beyond the platform's threshold; with a drag distance of 10 that is
    // 14 pixels.
    QTest::mouseMove(viewport, center + QPoint(QApplication::startDragDistance() + 4, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, center + QPoint(QApplication::startDragDistance() + 4, 0));
    // The starter is shared by the whole program and holds a reference to the local `dragged`, so
    // it must be gone before this test returns.
    LibraryDrag::setStarter({});
    EXPECT_EQ(dragged, QStringList{QStringLiteral("ovlin-asset:") + id});
    EXPECT_TRUE(inserted.isEmpty());
    EXPECT_TRUE(library->isVisible());
    // Hiding the sheet for the drag must not count as accepting it; the result changes when Done
    // is clicked below.
    EXPECT_EQ(library->result(), 0);

    QTest::mouseClick(library->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(library->isVisible());
    EXPECT_EQ(library->result(), QDialog::Accepted);
}

// The wording depends on the category: a scene fills a panel, while a sound effect is added to the
// page. The accessible label names the category as well, and the model must hand out the same tip
// as the card.
TEST_F(AssetLibraryViewTest, CardsSayWhatAClickDoes)
{
    const ComicAsset scene = ComicAssetCatalog::assets(ComicAssetCategory::originalScene).first();
    const ComicAsset effect = ComicAssetCatalog::assets(ComicAssetCategory::soundEffect).first();
    EXPECT_EQ(ComicAssetCard::toolTip(scene), QStringLiteral("Fill a panel with ") + scene.displayName);
    EXPECT_EQ(ComicAssetCard::toolTip(effect), QStringLiteral("Add ") + effect.displayName + " to the current page");
    EXPECT_EQ(ComicAssetCard::accessibleLabel(effect),
              QStringLiteral("Add ") + effect.displayName + ", Sound Effects");
    EXPECT_EQ(library->model()->data(indexOf(scene.id), Qt::ToolTipRole).toString(), ComicAssetCard::toolTip(scene));
}

TEST(AssetGridView, ColumnsAreAtLeast116WideAndAtMost148)
{
    // The rows follow from 128 pixels per column, 12 of them outside the card. Width 700 gives 700
    // / 128 = 5 columns of 140, so cards of 128; width 1000 gives 7 columns of 142, so cards of
    // 130. Width 255 is just short of two columns, and its single card would be 243 wide without
    // the limit of 148.
    const struct {
        int width;
        int count;
        int cardWidth;
    } rows[] = {
        {100, 1, 88},   // narrower than one column: one squeezed column
        {128, 1, 116},
        {255, 1, 148},
        {256, 2, 116},
        {640, 5, 116},
        {700, 5, 128},
        {1000, 7, 130},
    };
    for (const auto& row : rows) {
        const AssetGridView::Columns columns = AssetGridView::columnsFor(row.width);
        EXPECT_EQ(columns.count, row.count) << row.width;
        EXPECT_EQ(columns.width, row.cardWidth) << row.width;
    }
    EXPECT_EQ(AssetGridView::columnsFor(200).width, 148); // one wide column stops at 148
}
