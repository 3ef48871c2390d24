/*
 * Drives the story sheet as a user would, with clicks, keys and drop events, and checks both what
 * it shows and what it hands to its creation callback. Most sheet tests put photos straight into
 * the sheet's model through the fake loader; one goes through a fake image dialog instead. Widgets
 * are found by object name, so renaming one in the sheet breaks these tests. The photo row is also
 * tested alone, for its orientation text, arrows, thumbnail state and drag data.
 */
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

#include "Ovlin/Story/VozadovadFakes.h"
#include "Ovlin/Support/DocumentFakes.h"
#include "Ovlin/Support/IconOnlyControlCheck.h"
#include "Story/VozadovadPhotoRow.h"
#include "Story/VozadovadView.h"

namespace {

using Kind = ComicVozadovadKind;

// The sheet shown over a window, with the fake loader and a record of what it reported.
struct ShownSheet {
    // The callback only records, so a test can tell from the number of entries whether the sheet
    // reported nothing, once or twice.
    ShownSheet()
        : view([this](Kind kind, const QList<ComicVozadovadPhoto>& photos) { created.append({kind, photos}); },
               &window, fake.loader())
    {
        window.resize(1000, 800);
        window.show();
        view.show();
        QApplication::setActiveWindow(&view);
        // Later checks ask whether the sheet and its parts are visible, so the window has to be on
        // screen first.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    bool load(const QStringList& paths)
    {
        view.model().receiveFiles(paths);
        return QTest::qWaitFor([this] { return !view.model().isLoading(); }, 30000);
    }

    QPushButton* button(const char* name) const { return view.findChild<QPushButton*>(QString::fromLatin1(name)); }
    QString labelText(const char* name) const { return view.findChild<QLabel*>(QString::fromLatin1(name))->text(); }

    FakeVozadovadLoader fake;
    QList<std::pair<Kind, QList<ComicVozadovadPhoto>>> created;
    QWidget window;
    // Last, so that it is built after and destroyed before the loader, the record and the window
    // it was given.
    VozadovadView view;
};

// Image dialogs that answer with the given files, several at once.
class ImageDialogs : public FakeFileDialogs {
public:
    // Called through showOpenImages of the base class, which has put this object in place of the
    // real dialogs. An empty list stands for a cancelled dialog.
    QStringList imagesToAnswer(QWidget*, const QString&, int maxCount) override
    {
        maxCounts.append(maxCount);
        return answers.isEmpty() ? QStringList() : answers.takeFirst();
    }

    QList<QStringList> answers;
    QList<int> maxCounts;
};

QToolButton* rowButton(const VozadovadPhotoRow& row, const char* name)
{
    return row.findChild<QToolButton*>(QString::fromLatin1(name));
}

}

TEST(VozadovadView, CreatesTheDraftFromTheStoryboardInOrderAndClosesOnce)
{
    ShownSheet sheet;
    EXPECT_EQ(sheet.view.objectName(), QStringLiteral("vozadovad-view"));
    EXPECT_EQ(sheet.view.size(), QSize(860, 660));
    EXPECT_EQ(sheet.labelText("vozadovad-footer"), QStringLiteral("Creates an empty layout that remains fully editable."));
    EXPECT_EQ(sheet.button("vozadovad-add")->text(), QStringLiteral("Choose Photos…"));
    ASSERT_TRUE(sheet.load({"a", "b", "c"}));
    EXPECT_EQ(sheet.button("vozadovad-add")->text(), QStringLiteral("Add Photos…"));
    EXPECT_EQ(sheet.labelText("vozadovad-count"), QStringLiteral("3 of 50 photos"));
    expectIconOnlyControlsLabelled(sheet.view);

    const QList<VozadovadPhotoRow*> rows = sheet.view.rows();
    ASSERT_EQ(rows.size(), 3);
    // a, b, c becomes a, c, b. The pointers were taken before this click, and rows[0] still
    // belongs to a, so removing it leaves c, b.
    QTest::mouseClick(rowButton(*rows[2], "photo-move-up"), Qt::LeftButton);
    QTest::mouseClick(rowButton(*rows[0], "photo-remove"), Qt::LeftButton);
    QTest::mouseClick(sheet.button("vozadovad-create"), Qt::LeftButton);

    ASSERT_EQ(sheet.created.size(), 1);
    EXPECT_EQ(sheet.created[0].first, Kind::photoStory);
    QStringList order;
    for (const ComicVozadovadPhoto& photo : sheet.created[0].second)
        order.append(QString::fromUtf8(photo.data()));
    EXPECT_EQ(order, (QStringList{"c", "b"}));
    EXPECT_EQ(sheet.view.result(), QDialog::Accepted);
    EXPECT_FALSE(sheet.view.isVisible());
}

TEST(VozadovadView, ABlankPageHidesThePhotosAndReportsNone)
{
    ShownSheet sheet;
    ASSERT_TRUE(sheet.load({"a", "b"}));
    QTest::mouseClick(sheet.view.findChild<QAbstractButton*>(QStringLiteral("vozadovad-kind-blank")), Qt::LeftButton);
    EXPECT_EQ(sheet.view.model().kind(), Kind::blank);
    EXPECT_FALSE(sheet.button("vozadovad-add")->isEnabled());
    EXPECT_TRUE(sheet.view.findChild<QWidget*>(QStringLiteral("vozadovad-blank"))->isVisible());
    EXPECT_EQ(sheet.labelText("vozadovad-footer"), QStringLiteral("Creates one empty print-sized page."));
    // The chosen card stays chosen when it is clicked again.
    QTest::mouseClick(sheet.view.findChild<QAbstractButton*>(QStringLiteral("vozadovad-kind-blank")), Qt::LeftButton);
    EXPECT_TRUE(sheet.view.findChild<QAbstractButton*>(QStringLiteral("vozadovad-kind-blank"))->isChecked());

    // Return on the sheet does the same as a click on the create button.
    QTest::keyClick(&sheet.view, Qt::Key_Return);
    ASSERT_EQ(sheet.created.size(), 1);
    EXPECT_EQ(sheet.created[0].first, Kind::blank);
    EXPECT_TRUE(sheet.created[0].second.isEmpty());
    // The draft was given no photos, but the model still holds the two that were loaded.
    EXPECT_EQ(sheet.view.model().photos().size(), 2);
}

TEST(VozadovadView, WhileABatchLoadsReturnCreatesNothingAndTheOverlayStopsIt)
{
    ShownSheet sheet;
    sheet.fake.gate = std::make_unique<QSemaphore>();
    // Goes to the model directly, because the load helper would wait for a batch that the gate is
    // holding.
    sheet.view.model().receiveFiles({"a", "b"});
    QWidget* overlay = sheet.view.findChild<QWidget*>(QStringLiteral("vozadovad-loading"));
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_FALSE(sheet.button("vozadovad-create")->isEnabled());
    EXPECT_FALSE(sheet.button("vozadovad-add")->isEnabled());
    // The key is a second way to create, so the disabled button alone would not prove that
    // creation is blocked.
    QTest::keyClick(&sheet.view, Qt::Key_Return);
    EXPECT_TRUE(sheet.created.isEmpty());
    EXPECT_TRUE(sheet.view.isVisible());

    QTest::mouseClick(sheet.button("vozadovad-cancel-loading"), Qt::LeftButton);
    // Frees a loader that may still be waiting at the gate; the pause after it would let its
    // photos show up if the model still accepted them.
    sheet.fake.gate->release();
    QTest::qWait(100);
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_TRUE(sheet.view.model().photos().isEmpty());
    EXPECT_TRUE(sheet.button("vozadovad-create")->isEnabled());

    // Escape closes the sheet also while a batch loads; nothing is reported and the batch's
    // photos are dropped.
    sheet.view.model().receiveFiles({"c"});
    QTest::keyClick(&sheet.view, Qt::Key_Escape);
    EXPECT_FALSE(sheet.view.isVisible());
    EXPECT_EQ(sheet.view.result(), QDialog::Rejected);
    sheet.fake.gate->release();
    QTest::qWait(100);
    EXPECT_TRUE(sheet.view.model().photos().isEmpty());
    EXPECT_TRUE(sheet.created.isEmpty());
}

TEST(VozadovadView, PhotosTheGeneratorWouldRefuseKeepTheSheetOpenWithTheReason)
{
    ShownSheet sheet;
    // The loader accepts the oversized photo without a failure, so loading succeeds and the
    // refusal comes only when the draft is created.
    ASSERT_TRUE(sheet.load({"a", "huge"}));
    QTest::mouseClick(sheet.button("vozadovad-create"), Qt::LeftButton);
    EXPECT_TRUE(sheet.created.isEmpty());
    EXPECT_TRUE(sheet.view.isVisible());
    // The number in the message counts from 1, like the row numbers: huge is at index 1 and is
    // called photo 2.
    EXPECT_EQ(sheet.view.model().errorMessage(),
              QStringLiteral("Photo 2 is larger than a project can store. Choose a smaller copy of it."));
    EXPECT_EQ(sheet.view.findChild<QLabel*>(QStringLiteral("vozadovad-message"))->text(),
              *sheet.view.model().errorMessage());

    // With the refused photo gone, the same sheet can still create, so a refusal is not final.
    QTest::mouseClick(rowButton(*sheet.view.rows()[1], "photo-remove"), Qt::LeftButton);
    QTest::mouseClick(sheet.button("vozadovad-create"), Qt::LeftButton);
    EXPECT_EQ(sheet.created.size(), 1);
}

TEST(VozadovadPhotoRow, ReadsTheOrientationFromTheAspectRatio)
{
    // Both limits belong to the named side: 1.15 is already landscape and 0.85 already portrait,
    // and only ratios strictly between them are square.
    const QList<std::pair<double, QString>> cases = {
        {1.15, "Landscape"}, {1.149, "Square"}, {0.85, "Portrait"}, {0.851, "Square"},
        {1.0, "Square"},     {20, "Landscape"}, {0.05, "Portrait"},
    };
    for (const auto& [ratio, expected] : cases)
        EXPECT_EQ(VozadovadPhotoRow::orientationText(ratio), expected) << ratio;
}

TEST(VozadovadPhotoRow, EnablesTheArrowsByPositionAndShowsAWarningForBytesThatDoNotDecode)
{
    struct Case {
        bool canMoveUp;
        bool canMoveDown;
    };
    // The first row, the last row and the only row of a list.
    for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        int deletes = 0;
        // The three callbacks go by position, and the last one is for removal. The arrows get
        // empty ones, which is enough because this test never clicks them.
        VozadovadPhotoRow row(50, ComicVozadovadPhoto(QUuid::createUuid(), "not a picture", 1.0), c.canMoveUp,
                              c.canMoveDown, {{}, {}, [&] { ++deletes; }});
        EXPECT_EQ(rowButton(row, "photo-move-up")->isEnabled(), c.canMoveUp);
        EXPECT_EQ(rowButton(row, "photo-move-down")->isEnabled(), c.canMoveDown);
        QToolButton* trash = rowButton(row, "photo-remove");
        EXPECT_EQ(trash->accessibleName(), QStringLiteral("Remove photo"));
        EXPECT_EQ(trash->toolTip(), QStringLiteral("Remove photo"));
        QTest::mouseClick(trash, Qt::LeftButton);
        EXPECT_EQ(deletes, 1);
        EXPECT_EQ(row.findChild<QLabel*>(QStringLiteral("photo-row-number"))->text(), QStringLiteral("50"));
        // The thumbnail state may be set after the row is built, so this waits for it instead of
        // reading it once.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return row.thumbnailState() == VozadovadPhotoRow::ThumbnailState::unreadable; }, 5000));
    }

    const ComicVozadovadPhoto photo(QUuid::createUuid(), "x", 1.0);
    VozadovadPhotoRow row(1, photo, false, false, {});
    // The caller owns the returned data, so it is held in a smart pointer here.
    const std::unique_ptr<QMimeData> data(row.makeMimeData());
    EXPECT_EQ(data->text(), photo.id().toString(QUuid::WithoutBraces).toUpper());
    // 32 hexadecimal digits and 4 hyphens, without the braces.
    EXPECT_EQ(data->text().size(), 36);
}

TEST(VozadovadView, AddsTheChosenFilesAndReordersADroppedRow)
{
    // Its constructor installs it as the file dialogs in use, so it must exist before the first
    // click on the add button.
    ImageDialogs dialogs;
    dialogs.answers = {{"a", "b", "c", "d"}, {}};
    ShownSheet sheet;
    QTest::mouseClick(sheet.button("vozadovad-add"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet.view.model().isLoading(); }, 30000));
    ASSERT_EQ(sheet.view.model().photos().size(), 4);
    // The dialog is not told the cap: a larger choice is cut by the sheet, which says so.
    EXPECT_GE(dialogs.maxCounts.value(0), 50);
    // A cancelled dialog changes nothing.
    QTest::mouseClick(sheet.button("vozadovad-add"), Qt::LeftButton);
    EXPECT_EQ(sheet.view.model().errorMessage(), std::nullopt);

    // The last row dropped just above the first row's middle goes first.
    const QList<VozadovadPhotoRow*> rows = sheet.view.rows();
    QWidget* list = rows[0]->parentWidget();
    QMimeData data;
    // The row's own drag text is copied into data that outlives both events, since the events only
    // point to it.
    data.setText(std::unique_ptr<QMimeData>(rows[3]->makeMimeData())->text());
    // The row's geometry is relative to its parent, the widget that receives the events, so no
    // conversion is needed. Two pixels above the middle selects the gap before the first row, and
    // d moves from index 3 to 0.
    const QPointF target(10, rows[0]->geometry().center().y() - 2);
    QDragEnterEvent enter(target.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(target, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &drop);
    QStringList order;
    for (const ComicVozadovadPhoto& photo : sheet.view.model().photos())
        order.append(QString::fromUtf8(photo.data()));
    EXPECT_EQ(order, (QStringList{"d", "a", "b", "c"}));
    // The moved row was number 4 and has to be renumbered.
    EXPECT_EQ(sheet.view.rows()[0]->number(), 1);
    EXPECT_EQ(sheet.view.rows()[0], rows[3]); // the row moved; it was not made again

    // Text that is no photo's id is refused.
    data.setText(QStringLiteral("ovlin-script:abc"));
    QDragEnterEvent foreign(target.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list, &foreign);
    EXPECT_FALSE(foreign.isAccepted());
}
