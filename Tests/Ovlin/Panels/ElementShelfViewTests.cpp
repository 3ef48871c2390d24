/*
 * Exercises the element shelf on its own, with counters in place of the workspace's actions. The
 * fixture routes the four callbacks into lists and integers, and replaces the LibraryDrag starter
 * so that a drag leaves just its payload text. Tests click, drag or scroll the tiles with real
 * events and compare those records. Balloon pictures arrive later than the tiles, so the picture
 * test polls until none is pending before it looks at the fallback symbol.
 */
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "Document/CompanyComicAssetLoader.h"
#include "Panels/AssetThumbnails.h"
#include "Panels/ElementShelfView.h"
#include "Panels/LibraryDrag.h"

namespace {

// A shelf whose actions are counted, and whose drags are caught instead of run.
class ElementShelfViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The starter owns the mime data it is given, so it deletes it after noting the text.
        LibraryDrag::setStarter([this](QWidget*, QMimeData* data) {
            dragged.append(data->text());
            delete data;
        });
        // The callbacks are matched by position: kind, asset, asset library, font library. The
        // last two have the same signature, so swapping them would still compile.
        shelf = std::make_unique<ElementShelfView>(ElementShelfView::Actions{
            [this](ComicElementKind kind) { kinds.append(kind); },
            [this](const ComicAsset& asset) { assets.append(asset.id); },
            [this] { ++browseAssets; },
            [this] { ++browseFonts; },
        });
        shelf->resize(1400, ElementShelfView::stripHeight);
        shelf->show();
    }
    // The shelf goes first, while the fixture its callbacks point to is whole. The starter is
    // shared by the program and captures this fixture, so it must not remain for the next test.
    void TearDown() override
    {
        shelf.reset();
        LibraryDrag::setStarter({});
    }

    // Adds up all four actions, so a total of 1 also rules out that a second, wrong action was
    // called.
    int calls() const { return int(kinds.size() + assets.size()) + browseAssets + browseFonts; }

    ShelfTile* balloonTile(const QString& id) const
    {
        for (QuickBalloonShelfItem* tile : shelf->balloonTiles()) {
            if (tile->asset().id == id)
                return tile;
        }
        return nullptr;
    }

    // Waits until every balloon tile has been drawn with its picture resolved.
    void waitForPictures()
    {
        const QDeadlineTimer deadline(20000);
        // grab() paints the tile at once, so the waiting state is read after a paint. The scan
        // stops at the first tile still waiting; those behind it are painted in a later round.
        const auto waiting = [this] {
            for (QuickBalloonShelfItem* tile : shelf->balloonTiles()) {
                tile->grab();
                if (tile->isWaitingForPicture())
                    return true;
            }
            return false;
        };
        // Ends without a failure after 20 seconds, and the caller's expectations then report the
        // tiles. The tiles are tested before the deadline, so they are painted at least once.
        while (waiting() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    std::unique_ptr<ElementShelfView> shelf;
    QList<ComicElementKind> kinds;
    QStringList assets;
    int browseAssets = 0;
    int browseFonts = 0;
    QStringList dragged;
};

}

TEST_F(ElementShelfViewTest, OffersTheFiveKindsTheCommonBalloonsAndTheLibraries)
{
    QList<ComicElementKind> shown;
    QStringList names;
    for (ElementShelfItem* tile : shelf->kindTiles()) {
        shown.append(tile->kind());
        names.append(tile->accessibleName());
    }
    EXPECT_EQ(shown, (QList<ComicElementKind>{ComicElementKind::panel, ComicElementKind::balloon, ComicElementKind::caption,
                                              ComicElementKind::lettering, ComicElementKind::image}));
    EXPECT_EQ(names, (QStringList{"Add Panel", "Add Balloon", "Add Caption", "Add Lettering", "Add Image"}));

    QStringList balloons;
    for (QuickBalloonShelfItem* tile : shelf->balloonTiles())
        balloons.append(tile->asset().id);
    // Compares the order as well as the set of ids.
    EXPECT_EQ(balloons, ComicAssetCatalog::commonBalloonIDs());
    const QuickBalloonShelfItem* first = shelf->balloonTiles().first();
    EXPECT_EQ(first->objectName(), QStringLiteral("quick-balloon-speech/modern/speech_2.svg"));
    EXPECT_EQ(first->toolTip(), QStringLiteral("Add ") + first->asset().displayName);
    EXPECT_EQ(first->accessibleName(), QStringLiteral("Add common balloon: ") + first->asset().displayName);

    EXPECT_EQ(shelf->assetsButton()->text(), QStringLiteral("1116 Assets"));
    EXPECT_EQ(shelf->assetsButton()->accessibleName(), QStringLiteral("Browse 1116 comic assets"));
    EXPECT_EQ(shelf->assetsButton()->toolTip(), QStringLiteral("Open the searchable comic asset library"));
    EXPECT_EQ(shelf->fontsButton()->text(), QStringLiteral("76 Art Fonts"));
    EXPECT_EQ(shelf->fontsButton()->accessibleName(), QStringLiteral("Browse 76 included art fonts"));
    EXPECT_EQ(shelf->height(), 72);
}

TEST_F(ElementShelfViewTest, AClickCallsOnceAndADragOffersThePayloadInstead)
{
    // Both sorts of tile share the base ShelfTile, so one loop serves them. A kind tile carries
    // its bare name as payload, a balloon the prefixed asset id.
    const struct {
        const char* name;
        ShelfTile* tile;
        QString payload;
    } rows[] = {
        {"lettering", shelf->kindTiles()[3], QStringLiteral("lettering")},
        {"panel", shelf->kindTiles()[0], QStringLiteral("panel")},
        {"common balloon", balloonTile(QStringLiteral("speech/modern/speech_2.svg")),
         QStringLiteral("ovlin-asset:speech/modern/speech_2.svg")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // balloonTile() returns null for an id that is not on the shelf; stop before the tile is
        // used.
        ASSERT_NE(row.tile, nullptr);
        kinds.clear();
        assets.clear();
        dragged.clear();

        QTest::mouseClick(row.tile, Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_EQ(calls(), 1);
        EXPECT_TRUE(dragged.isEmpty());

        // Press, then move past the drag distance: a drag, and no call.
        QTest::mousePress(row.tile, Qt::LeftButton, {}, QPoint(20, 20));
        // Built by hand to carry the held left button. From (20, 20) to (40, 30) the pointer
        // travels 20 + 10 = 30 pixels.
        QMouseEvent move(QEvent::MouseMove, QPointF(40, 30), row.tile->mapToGlobal(QPointF(40, 30)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(row.tile, &move);
        QTest::mouseRelease(row.tile, Qt::LeftButton, {}, QPoint(40, 30));
        EXPECT_EQ(dragged, QStringList{row.payload});
        // Still the 1 from the click above: the release that ends a drag must not count as a
        // second click.
        EXPECT_EQ(calls(), 1);
    }
}

// Unequal numbers of clicks, one and two, would show if the buttons were exchanged.
TEST_F(ElementShelfViewTest, TheLibraryButtonsOpenTheirLibraries)
{
    QTest::mouseClick(shelf->assetsButton(), Qt::LeftButton);
    QTest::mouseClick(shelf->fontsButton(), Qt::LeftButton);
    QTest::mouseClick(shelf->fontsButton(), Qt::LeftButton);
    EXPECT_EQ(browseAssets, 1);
    EXPECT_EQ(browseFonts, 2);
    EXPECT_TRUE(kinds.isEmpty());
}

TEST_F(ElementShelfViewTest, TheBalloonsShowTheirPicturesOrTheSymbolWhenOneIsMissing)
{
    // The pictures must be resolved before the fallback is checked, or a tile still loading could
    // be mistaken for one without a picture.
    waitForPictures();
    for (QuickBalloonShelfItem* tile : shelf->balloonTiles())
        EXPECT_FALSE(tile->showsFallback()) << tile->asset().id.toStdString();

    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // From here the pictures are looked up in an empty folder, so the same tiles have to change
    // over to the symbol.
    CompanyComicAssetLoader::setResourcesDirectory(empty.path());
    waitForPictures();
    for (QuickBalloonShelfItem* tile : shelf->balloonTiles())
        EXPECT_TRUE(tile->showsFallback()) << tile->asset().id.toStdString();
    // The directory is a static setting that outlives the fixture, so the temporary path is
    // withdrawn before `empty` deletes the folder.
    CompanyComicAssetLoader::setResourcesDirectory({});
}

TEST_F(ElementShelfViewTest, TheVerticalWheelScrollsTheRowSideways)
{
    // At 500 pixels the tiles no longer fit, which gives the row something to scroll.
    shelf->resize(500, ElementShelfView::stripHeight);
    QCoreApplication::processEvents();
    QScrollBar* bar = shelf->row()->horizontalScrollBar();
    // With a range of 0 the value could not move and the last check would be pointless. The bar
    // itself stays hidden although the row scrolls.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_FALSE(bar->isVisible());
    // One notch of an ordinary wheel towards the user: an angle of -120 on the vertical axis and
    // none on the horizontal.
    QWheelEvent wheel(QPointF(10, 10), shelf->row()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(shelf->row()->viewport(), &wheel);
    EXPECT_GT(bar->value(), 0);
}
