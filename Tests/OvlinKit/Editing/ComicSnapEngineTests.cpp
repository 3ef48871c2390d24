/*
 * Checks how a proposed frame is moved onto nearby vertical and horizontal lines, each axis on its
 * own, and then kept on the page. Each test builds a blank page, adds panels or guides whose lines
 * lie a few points from the frame, and compares the returned frame and reported lines. Candidates
 * come from the page, its elements and its guides, so coordinates are chosen to keep unrelated
 * lines out of reach.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Editing/ComicSnapEngine.h"
#include "Model/ComicPage.h"
#include "OvlinKit/TestSupport.h"

namespace {
using OvlinTest::kNaN;

// The frame is assigned after creation so its edges are exactly the given ones, whatever size the
// kind starts with.
ComicElement panelAt(CanvasRect frame)
{
    ComicElement e = ComicElement::make(ComicElementKind::panel, frame.center());
    e.frame = frame;
    return e;
}

ComicPage emptyPage()
{
    ComicPage page = ComicPage::blank(1); // 612 x 792, lines x 0/306/612, y 0/396/792
    return page;
}

TEST(ComicSnapEngine, SnapsEachAxisToTheNearestLineAndReportsIt)
{
    const ComicPage page = emptyPage();
    const struct {
        const char* name;
        CanvasRect proposed;
        ComicSnapResult expected;
    } cases[] = {
        {"centre 303 to the page centre 306; y too far from every line",
         {253, 100, 100, 50}, {{256, 100, 100, 50}, {306}, {}}},
        {"both axes, independently",
         {253, 371, 100, 50}, {{256, 371, 100, 50}, {306}, {396}}},
        {"right edge to the page edge",
         {508, 100, 100, 50}, {{512, 100, 100, 50}, {612}, {}}},
        {"snapped past the edge, clamped back, line still reported",
         {-40, 300, 700, 50}, {{0, 300, 700, 50}, {306}, {}}},
    };
    // Comparing whole results covers both guide lists too. In the last case the centre is 310, so
    // snapping to 306 moves x to -44 before the clamp returns it to 0.
    for (const auto& c : cases)
        EXPECT_EQ(ComicSnapEngine::snap(c.proposed, page, {}, 6, true), c.expected) << c.name;
}

TEST(ComicSnapEngine, ThresholdIsInclusiveAndNeverNegative)
{
    const ComicPage page = emptyPage();
    const CanvasRect sixFromEdge{6, 100, 100, 50};
    EXPECT_EQ(ComicSnapEngine::snap(sixFromEdge, page, {}, 6, true).frame.origin.x, 0);
    const auto notQuite = ComicSnapEngine::snap(sixFromEdge, page, {}, 5.999, true);
    EXPECT_EQ(notQuite.frame.origin.x, 6);
    EXPECT_TRUE(notQuite.verticalGuides.isEmpty());

    // Left and top already lie on page lines, at distance 0. A negative or NaN threshold treated
    // as zero would report them.
    const CanvasRect onTheEdge{0, 0, 100, 50};
    for (double threshold : {-1.0, kNaN}) {
        const auto result = ComicSnapEngine::snap(onTheEdge, page, {}, threshold, true);
        EXPECT_TRUE(result.verticalGuides.isEmpty()) << threshold;
        EXPECT_TRUE(result.horizontalGuides.isEmpty()) << threshold;
    }
}

TEST(ComicSnapEngine, EqualDistancesBreakTiesInLineOrder)
{
    // Each case has two lines 4 points from the moving frame's left edge (at 150 unless noted),
    // one on each side; the first in the engine's order wins.
    ComicPage page = emptyPage();
    const CanvasRect proposed{150, 100, 100, 50};
    const ComicElement back = panelAt({146, 500, 300, 10});   // lines 146, 296, 446
    const ComicElement front = panelAt({-146, 520, 300, 10}); // lines -146, 4, 154

    page.elements = {back, front};
    EXPECT_EQ(ComicSnapEngine::snap(proposed, page, {}, 6, true).frame.origin.x, 146)
        << "the element further back wins";
    // The same two panels in swapped order give the other answer, so list order decides, not the
    // side or the smaller coordinate.
    page.elements = {front, back};
    EXPECT_EQ(ComicSnapEngine::snap(proposed, page, {}, 6, true).frame.origin.x, 154);

    page.elements = {back};
    page.guides = QList<ComicGuide>{{QUuid::createUuid(), ComicGuideAxis::vertical, 154}};
    EXPECT_EQ(ComicSnapEngine::snap(proposed, page, {}, 6, true).frame.origin.x, 146)
        << "element lines win over guides";

    page = emptyPage();
    // The frame's left edge at 4 is 4 points from both 0 and 8.
    page.elements = {panelAt({-50, 500, 58, 10})}; // right edge at 8
    const auto result = ComicSnapEngine::snap({4, 100, 100, 50}, page, {}, 6, true);
    EXPECT_EQ(result.frame.origin.x, 0) << "the page edge wins";
    EXPECT_EQ(result.verticalGuides, QList<double>{0});
}

TEST(ComicSnapEngine, SmallerDistanceWinsWhateverTheEdge)
{
    ComicPage page = emptyPage();
    page.elements = {panelAt({150, 600, 48, 10}),  // right edge 198: 2 from the left edge 200
                     panelAt({301, 600, 50, 10})}; // left edge 301: 1 from the right edge 300
    // The page centre 306 is in reach too, 6 from the right edge 300. The smallest distance, 1,
    // moves the frame from 200 to 201.
    const auto result = ComicSnapEngine::snap({200, 100, 100, 50}, page, {}, 6, true);
    EXPECT_EQ(result.frame, CanvasRect(201, 100, 100, 50));
    EXPECT_EQ(result.verticalGuides, QList<double>{301});
}

TEST(ComicSnapEngine, WhichElementsAndGuidesOfferLines)
{
    ComicPage page = emptyPage();
    ComicElement other = panelAt({403, 500, 100, 10}); // left edge 3 from the frame's 400
    const CanvasRect proposed{400, 100, 100, 50};
    const auto snappedX = [&](const QSet<QUuid>& excluding = {}) {
        return ComicSnapEngine::snap(proposed, page, excluding, 6, true).frame.origin.x;
    };

    other.isLocked = true;
    page.elements = {other};
    EXPECT_EQ(snappedX(), 403) << "locked elements offer lines";
    EXPECT_EQ(snappedX({other.id}), 400) << "excluded";
    // No exclusion is passed in the next call, so zero opacity alone must remove the lines.
    page.elements.writable(0).opacity = 0;
    EXPECT_EQ(snappedX(), 400) << "hidden";

    page.elements.clear();
    // Read as an x line, 402 would be 2 points away and beat the vertical guide at 397, which is 3
    // away.
    page.guides = QList<ComicGuide>{{QUuid::createUuid(), ComicGuideAxis::horizontal, 402},
                                    {QUuid::createUuid(), ComicGuideAxis::vertical, 397}};
    const auto result = ComicSnapEngine::snap(proposed, page, {}, 6, true);
    EXPECT_EQ(result.frame.origin, (CanvasPoint{397, 100}));
    EXPECT_EQ(result.verticalGuides, QList<double>{397});
    EXPECT_TRUE(result.horizontalGuides.isEmpty()) << "a horizontal guide is a y line";
}

TEST(ComicSnapEngine, SwitchedOffOnlyClamps)
{
    const ComicPage page = emptyPage();
    const auto result = ComicSnapEngine::snap({-20, 790, 100, 50}, page, {}, 6, false);
    EXPECT_EQ(result, (ComicSnapResult{{0, 742, 100, 50}, {}, {}}));
    // A frame larger than the 612 x 792 page keeps its size and is placed at the origin.
    EXPECT_EQ(ComicSnapEngine::constrained({100, 100, 700, 900}, page), CanvasRect(0, 0, 700, 900));
}
}
