/*
 * Pins down which points count as being on an element and what a click or drag on the page picks
 * up. Outlines are given in fractions of the frame, and a canvas point is brought into those
 * units, with the rotation undone, before it is tested. outlineContains is checked directly for
 * its edge tolerance, while containsCanvasPoint is checked for the choice between frame, freeform
 * and compound outline. The page tests build on that: elementIDs lists hits from the front,
 * nextElementID cycles through them, and elementIDsMovingWithSelection follows attachments without
 * regard to position.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Editing/ComicHitTesting.h"
#include "Model/ComicPage.h"
#include "OvlinKit/TestSupport.h"

namespace {
using OvlinTest::elementAt;
using OvlinTest::kNaN;
using OvlinTest::kInf;

// A square outline with a square hole, as a combined panel stores it: outer boundary clockwise,
// hole counter-clockwise on the y-down page.
QList<QList<CanvasPoint>> squareWithHole()
{
    return {
        {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
        {{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}},
    };
}

struct HitCase {
    const char* name;
    CanvasPoint point;
    bool expected;
};

// Runs a list of named points against one element, so that a failure prints the name of the case.
void expectHits(const ComicElement& e, std::initializer_list<HitCase> cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(e.containsCanvasPoint(c.point), c.expected) << c.name;
}

TEST(ComicElementHitTest, PlainFrameIsInclusiveAndRejectsNaN)
{
    ComicElement e = elementAt(ComicElementKind::panel, {10, 20, 100, 50});
    expectHits(e, {
        {"inside", {50, 40}, true},
        {"left border", {10, 40}, true},
        {"bottom border", {60, 70}, true},
        {"top-left corner", {10, 20}, true},
        {"bottom-right corner", {110, 70}, true},
        {"just right of frame", {110.000001, 40}, false},
        {"NaN point", {kNaN, 40}, false},
    });
    // Comparisons with NaN are false, so a frame with a NaN width contains no point, even one that
    // was inside before.
    e.frame.size.width = kNaN;
    EXPECT_FALSE(e.containsCanvasPoint({50, 40}));
}

TEST(ComicElementHitTest, Rotation)
{
    ComicElement e = elementAt(ComicElementKind::panel, {0, 0, 100, 20}); // centre (50, 10)
    // Whole turns, both signs of zero included, must act exactly like no rotation. The corner
    // (100, 20) lies on the border, where a tiny rounding error from sine and cosine could push it
    // outside.
    for (double whole : {360.0, -720.0, 0.0, -0.0}) {
        e.rotationDegrees = whole;
        EXPECT_TRUE(e.containsCanvasPoint({95, 10})) << whole;
        EXPECT_TRUE(e.containsCanvasPoint({100, 20})) << whole;
        EXPECT_FALSE(e.containsCanvasPoint({50, 50})) << whole;
    }
    // Turned a quarter about its centre the box spans x 40...60 and y -40...60.
    e.rotationDegrees = 90;
    // From the centre (50, 10) the point (50, 50) is 40 down. Turned back, that is 40 along the
    // width, within the half width of 50. The point (95, 10) is 45 to the right, which becomes 45
    // along the height and misses the half height of 10.
    expectHits(e, {
        {"inside the turned box, outside the frame", {50, 50}, true},
        {"turned box's far end", {55, -35}, true},
        {"unrotated right end", {95, 10}, false},
        {"unrotated corner", {0, 0}, false},
        {"unrotated corner", {100, 20}, false},
    });
    // An angle without a usable value gives no hit, even at the centre, which no rotation would
    // move.
    for (double bad : {kNaN, kInf, -kInf}) {
        e.rotationDegrees = bad;
        EXPECT_FALSE(e.containsCanvasPoint({50, 10})) << bad;
    }
}

TEST(ComicElementHitTest, FreeformTriangleCoversHalfTheFrame)
{
    ComicElement e = elementAt(ComicElementKind::panel, {100, 100, 200, 100});
    // Lower-left half of the frame, below the diagonal from the top-left to the bottom-right.
    e.freeformPoints = QList<CanvasPoint>{{0, 0}, {1, 1}, {0, 1}};
    // In frame fractions (120, 180) is (0.1, 0.8), below the diagonal, and (280, 120) is (0.9,
    // 0.2), above it. For the tolerance, 1e-4 / 200 = 5e-7 stays under one millionth, while 1e-3 /
    // 200 = 5e-6 does not.
    expectHits(e, {
        {"lower-left half", {120, 180}, true},
        {"upper-right half, still inside the frame", {280, 120}, false},
        {"on the diagonal", {200, 150}, true},
        // The tolerance is in frame units: 1e-4 points off a 200-point-wide frame still counts.
        {"1e-4 points off the diagonal", {200.0001, 150}, true},
        {"1e-3 points off the diagonal", {200.001, 150}, false},
    });
    // Rotated half a turn the triangle covers the upper-right half instead.
    e.rotationDegrees = 180;
    // Half a turn about the centre (200, 150) swaps exactly these two points, so both answers
    // flip.
    EXPECT_FALSE(e.containsCanvasPoint({120, 180}));
    EXPECT_TRUE(e.containsCanvasPoint({280, 120}));
}

TEST(ComicElementHitTest, OutlineFallbacks)
{
    ComicElement e = elementAt(ComicElementKind::panel, {0, 0, 100, 100});
    // As a fraction of the frame this is (0.9, 0.1), outside the lower-left triangle but inside
    // the full frame, so the answer tells which outline was used.
    const CanvasPoint upperRight{90, 10};
    e.freeformPoints = QList<CanvasPoint>{{0, 0}, {1, 1}, {0, 1}};
    // An empty list of compound outlines falls back to the freeform outline.
    e.compoundPaths = QList<QList<CanvasPoint>>{};
    EXPECT_FALSE(e.containsCanvasPoint(upperRight));
    // Fewer than 3 freeform points: the whole frame is the shape.
    e.freeformPoints = QList<CanvasPoint>{{0, 0}, {1, 1}};
    EXPECT_TRUE(e.containsCanvasPoint(upperRight));
    // A present compound outline wins over the freeform outline, and a degenerate compound
    // outline contains nothing.
    e.freeformPoints = QList<CanvasPoint>{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The freeform outline above covers the whole frame and would contain the point. A miss
    // therefore proves that a list with one unusable outline does not fall back.
    e.compoundPaths = QList<QList<CanvasPoint>>{{{0, 0}, {1, 1}}};
    EXPECT_FALSE(e.containsCanvasPoint(upperRight));
}

TEST(ComicElementHitTest, CompoundOutlineWithHole)
{
    ComicElement e = elementAt(ComicElementKind::panel, {0, 0, 200, 100});
    e.compoundPaths = squareWithHole();
    // On the canvas the hole spans x 50 to 150 and y 25 to 75. A point counts when an odd number
    // of outlines contain it: (20, 50) is in the outer one alone, (100, 50) in both. Since borders
    // belong to an outline, the hole's border counts as hole.
    expectHits(e, {
        {"ring", {20, 50}, true},
        {"outer border", {0, 50}, true},
        {"inside the hole", {100, 50}, false},
        // On both outlines: true xor true.
        {"on the hole's border", {50, 50}, false},
        {"hole corner", {50, 25}, false},
        {"just outside the hole", {49.9, 50}, true},
    });
    // The same outline written twice cancels itself out.
    e.compoundPaths = QList<QList<CanvasPoint>>{squareWithHole()[0], squareWithHole()[0]};
    EXPECT_FALSE(e.containsCanvasPoint({20, 50}));
}

TEST(ComicHitTesting, EdgeToleranceIsOneMillionthInNormalisedUnits)
{
    // The edge from (0, 1) back to (0, 0) is not written out, and the first cases test that it is
    // closed implicitly.
    const QList<CanvasPoint> triangle{{0, 0}, {1, 0}, {0, 1}};
    // The tolerance applies to the cross product without dividing by the edge length. On the
    // closing edge, of length 1, that equals the distance. Off the hypotenuse x + y exceeds 1 by
    // 0.8e-6 and 1.2e-6, and these are the values compared. The distances proper, about 0.57e-6
    // and 0.85e-6, would both pass.
    const struct {
        const char* name;
        CanvasPoint point;
        bool expected;
    } cases[] = {
        {"on the closing edge", {0, 0.5}, true},
        {"0.9e-6 left of the closing edge", {-0.9e-6, 0.5}, true},
        {"1.1e-6 left of the closing edge", {-1.1e-6, 0.5}, false},
        {"on the hypotenuse", {0.5, 0.5}, true},
        // The hypotenuse is sqrt(2) long, so the undivided cross product is larger off it.
        {"0.8e-6 outside the hypotenuse", {0.5 + 0.4e-6, 0.5 + 0.4e-6}, true},
        {"1.2e-6 outside the hypotenuse", {0.5 + 0.6e-6, 0.5 + 0.6e-6}, false},
        {"beyond the edge's end, on its line", {0, 1.5}, false},
        {"within tolerance of a vertex", {1 + 0.5e-6, 0}, true},
        {"inside", {0.2, 0.2}, true},
        {"outside", {0.8, 0.8}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComicHitTesting::outlineContains(triangle, c.point), c.expected) << c.name;
    // Two points enclose nothing, so even the middle of the segment between them is a miss.
    EXPECT_FALSE(ComicHitTesting::outlineContains({{0, 0}, {1, 1}}, {0.5, 0.5}));
}

// Three elements share one frame, so a single point hits them all and just their order and
// visibility decide the result.
class ComicPageHitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page = ComicPage::blank(1);
        const CanvasRect frame{100, 100, 100, 100};
        c = elementAt(ComicElementKind::panel, frame);
        b = elementAt(ComicElementKind::balloon, frame);
        a = elementAt(ComicElementKind::caption, frame);
        a.isLocked = true; // locked elements are still found
        // The list is in drawing order from back to front, so the frontmost element comes last and
        // index 1 is b.
        page.elements = {c, b, a};
    }

    ComicPage page;
    ComicElement a, b, c; // a frontmost
};

TEST_F(ComicPageHitTest, ElementsUnderAPointFrontmostFirstSkippingHidden)
{
    EXPECT_EQ(page.elementIDs({150, 150}), (QList<QUuid>{a.id, b.id, c.id}));
    EXPECT_TRUE(page.elementIDs({10, 10}).isEmpty());

    // An opacity of 0.001 still counts as hidden, and 0.0011 is the first value tested that does
    // not.
    page.elements.writable(1).opacity = 0.001;
    EXPECT_EQ(page.elementIDs({150, 150}), (QList<QUuid>{a.id, c.id}));
    page.elements.writable(1).opacity = 0.0011;
    EXPECT_EQ(page.elementIDs({150, 150}).size(), 3);
    page.elements.writable(1).opacity = kNaN; // not a number does not hide
    EXPECT_EQ(page.elementIDs({150, 150}).size(), 3);
}

TEST_F(ComicPageHitTest, ClickThroughCyclesFrontToBackAndWraps)
{
    const CanvasPoint p{150, 150};
    // A current id that is not under the point starts the cycle again at the front, the same as no
    // selection.
    const struct {
        const char* name;
        std::optional<QUuid> current;
        QUuid expected;
    } cases[] = {
        {"nothing selected", std::nullopt, a.id},
        {"after A", a.id, b.id},
        {"after B", b.id, c.id},
        {"after C wraps", c.id, a.id},
        {"selection not under the point", QUuid::createUuid(), a.id},
    };
    for (const auto& step : cases)
        EXPECT_EQ(page.nextElementID(p, step.current), std::optional<QUuid>(step.expected)) << step.name;

    // With nothing under the point there is no next element, and the current selection is not
    // handed back.
    EXPECT_EQ(page.nextElementID({10, 10}, a.id), std::nullopt);
    // A single element follows itself, so repeated clicks keep it selected.
    page.elements = {c};
    EXPECT_EQ(page.nextElementID(p, c.id), std::optional<QUuid>(c.id));
}

TEST(ComicPageMovingSet, PanelsBringTheirDirectlyAttachedElements)
{
    ComicPage page = ComicPage::blank(1);
    ComicElement panel = elementAt(ComicElementKind::panel, {0, 0, 200, 200});
    ComicElement otherPanel = elementAt(ComicElementKind::panel, {300, 0, 200, 200});
    ComicElement balloon1 = elementAt(ComicElementKind::balloon, {10, 10, 50, 50});
    ComicElement balloon2 = elementAt(ComicElementKind::balloon, {60, 10, 50, 50});
    ComicElement elsewhere = elementAt(ComicElementKind::balloon, {310, 10, 50, 50});
    ComicElement caption = elementAt(ComicElementKind::caption, {10, 100, 50, 50});
    balloon1.attachedPanelID = panel.id;
    balloon2.attachedPanelID = panel.id;
    // Locked and fully transparent, this balloon must still move with its panel. The visibility
    // rule for clicks does not apply here.
    balloon2.isLocked = true;
    balloon2.opacity = 0;
    elsewhere.attachedPanelID = otherPanel.id;
    // Attached to the balloon: attachment is not followed further.
    caption.attachedPanelID = balloon1.id;
    page.elements = {panel, otherPanel, balloon1, balloon2, elsewhere, caption};

    const QUuid stranger = QUuid::createUuid();
    // The selected ids go into the result as they are, even one that is not on the page. The
    // caption hangs on balloon1 and is left out.
    EXPECT_EQ(page.elementIDsMovingWithSelection({panel.id, stranger}),
              (QSet<QUuid>{panel.id, stranger, balloon1.id, balloon2.id}));
    // Attachment works from panel to attached element: a balloon brings neither its panel nor the
    // caption attached to it.
    EXPECT_EQ(page.elementIDsMovingWithSelection({balloon1.id}), QSet<QUuid>{balloon1.id});
    EXPECT_EQ(page.elementIDsMovingWithSelection({caption.id, stranger}),
              (QSet<QUuid>{caption.id, stranger}));
}
}
