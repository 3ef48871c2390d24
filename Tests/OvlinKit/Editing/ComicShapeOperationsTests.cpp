/*
 * Combines the panels of one group on a page and checks the single panel that takes their place,
 * or that the page is untouched when the operation is refused. GroupPage builds the group and
 * applies the operation; the stored outline is turned back into page points and compared loop by
 * loop, with the sign of a loop's area telling outlines from holes. Further tests follow the
 * combined panel's look, its place in the element order, balloons attached to its sources, and a
 * save and reload. The last test compares random groups with a plain rule over the input
 * rectangles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>

#include "Editing/ComicShapeOperations.h"
#include "Model/ComicPage.h"
#include "Model/ComicProject.h"
#include "Model/ComicProjectPackage.h"

namespace {
using Loop = QList<CanvasPoint>;
using Op = ComicShapeOperation;

// A null group gives a panel that stands outside the group and must not be touched by the
// operation.
ComicElement panel(CanvasRect frame, const std::optional<QUuid>& group)
{
    ComicElement e = ComicElement::make(ComicElementKind::panel, frame.center());
    e.frame = frame;
    e.groupID = group;
    return e;
}

// A page whose panels (all in one group) have the given frames.
struct GroupPage {
    QUuid group = QUuid::createUuid();
    ComicPage page = ComicPage::blank(1);

    // The panels are appended in the order of the frames. That order matters for a subtraction,
    // where the first panel is the one cut from, and for the look of the result.
    explicit GroupPage(const QList<CanvasRect>& frames)
    {
        for (const auto& frame : frames)
            page.elements.append(panel(frame, group));
    }
    // Changes the page in place and returns the id of the combined panel, or nothing if the
    // operation was refused.
    std::optional<QUuid> apply(Op operation) { return page.applyShapeOperation(group, operation); }
};

// The outlines of a combined panel in page points.
QList<Loop> pageLoops(const ComicElement& e)
{
    QList<Loop> loops;
    // Outlines are stored as fractions of the frame: with a frame of 50 x 50 at (50, 50), the
    // point (1, 0) is (100, 50) on the page. An element without outlines gives no loops, so a
    // comparison fails on the count.
    for (const Loop& normalised : e.compoundPaths.value_or(QList<Loop>())) {
        Loop loop;
        for (const CanvasPoint& p : normalised)
            loop.append({e.frame.origin.x + p.x * e.frame.size.width,
                         e.frame.origin.y + p.y * e.frame.size.height});
        loops.append(loop);
    }
    return loops;
}

bool cyclicallyEqual(const Loop& a, const Loop& b)
{
    if (a.size() != b.size())
        return false;
    // Tries each point of the first loop as the start and wraps round at the end: a, b, c equals
    // b, c, a at a shift of 2. Two empty loops count as different, because there is no shift to
    // try.
    for (qsizetype shift = 0; shift < a.size(); ++shift) {
        bool same = true;
        for (qsizetype i = 0; i < a.size() && same; ++i)
            same = a[(i + shift) % a.size()] == b[i];
        if (same)
            return true;
    }
    return false;
}

// The same loops in any order, each with any starting point (but the same direction).
testing::AssertionResult sameLoops(const QList<Loop>& actual, const QList<Loop>& expected)
{
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << actual.size() << " loops, expected " << expected.size();
    // Each loop found is taken out of this copy, so one actual loop cannot stand for two expected
    // ones. As the counts are equal, nothing is left over at the end.
    QList<Loop> left = actual;
    for (const Loop& want : expected) {
        const auto it = std::find_if(left.begin(), left.end(),
                                     [&](const Loop& l) { return cyclicallyEqual(l, want); });
        if (it == left.end())
            return testing::AssertionFailure() << "a loop of " << want.size() << " points is missing";
        left.erase(it);
    }
    return testing::AssertionSuccess();
}

// Twice the shoelace area: positive for a clockwise loop on the y-down page.
double signedArea(const Loop& loop)
{
    double sum = 0;
    for (qsizetype i = 0; i < loop.size(); ++i) {
        const CanvasPoint& a = loop[i];
        // The index wraps so that the side from the last point back to the first is counted too.
        const CanvasPoint& b = loop[(i + 1) % loop.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    // The unit square (0, 0), (1, 0), (1, 1), (0, 1) sums to 2 and so returns 1, its area. The
    // same points in reverse return -1.
    return sum / 2;
}

TEST(ComicShapeOperations, CombinesTwoOverlappingSquares)
{
    // The squares cover 0 to 100 and 50 to 150 on both axes, so their overlap runs from 50 to 100.
    // For exclude, the pieces meet only at (100, 50) and (50, 100), and the outline must stay two
    // loops there and not run through the corners as one.
    const struct {
        const char* name;
        Op operation;
        CanvasRect frame;
        QList<Loop> loops;
    } cases[] = {
        {"union: an L of eight corners", Op::union_, {0, 0, 150, 150},
         {{{0, 0}, {100, 0}, {100, 50}, {150, 50}, {150, 150}, {50, 150}, {50, 100}, {0, 100}}}},
        {"subtract: six corners", Op::subtract, {0, 0, 100, 100},
         {{{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, 100}, {0, 100}}}},
        {"intersect: the overlap", Op::intersect, {50, 50, 50, 50},
         {{{50, 50}, {100, 50}, {100, 100}, {50, 100}}}},
        {"exclude: two loops touching at two corners", Op::exclude, {0, 0, 150, 150},
         {{{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, 100}, {0, 100}},
          {{100, 50}, {150, 50}, {150, 150}, {50, 150}, {50, 100}, {100, 100}}}},
    };
    for (const auto& c : cases) {
        // The operation replaces the panels, so each case needs a fresh page.
        GroupPage f({{0, 0, 100, 100}, {50, 50, 100, 100}});
        const auto id = f.apply(c.operation);
        ASSERT_TRUE(id) << c.name;
        ASSERT_EQ(f.page.elements.size(), 1) << c.name;
        const ComicElement& result = f.page.elements.last();
        EXPECT_EQ(result.frame, c.frame) << c.name;
        EXPECT_TRUE(sameLoops(pageLoops(result), c.loops)) << c.name;
        EXPECT_EQ(result.shapeOperation, c.operation) << c.name;
    }

    // The overlap from 50 to 100 becomes 0 to 1 on both axes. The lists are compared directly here
    // and not through sameLoops(), so the starting corner counts.
    GroupPage f({{0, 0, 100, 100}, {50, 50, 100, 100}});
    f.apply(Op::intersect);
    EXPECT_EQ(f.page.elements.last().compoundPaths,
              (QList<Loop>{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}))
        << "stored normalised to the frame, starting at the top-left";
}

TEST(ComicShapeOperations, HolesRunCounterClockwiseAndStayEmpty)
{
    // The second panel lies wholly inside the first, so the result is an outer loop of 200 x 200 =
    // 40000 and a hole of 50 x 50 = 2500.
    GroupPage f({{100, 100, 200, 200}, {150, 150, 50, 50}});
    ASSERT_TRUE(f.apply(Op::subtract));
    const ComicElement& result = f.page.elements.last();
    EXPECT_TRUE(sameLoops(pageLoops(result),
                          {{{100, 100}, {300, 100}, {300, 300}, {100, 300}},
                           {{150, 150}, {150, 200}, {200, 200}, {200, 150}}}));
    QList<double> areas;
    for (const Loop& loop : pageLoops(result))
        areas.append(signedArea(loop));
    // Sorted because the order of the loops is not part of what is checked; the negative area
    // comes first.
    std::sort(areas.begin(), areas.end());
    EXPECT_EQ(areas, (QList<double>{-2500, 40000})) << "the hole turns the other way";

    EXPECT_FALSE(result.containsCanvasPoint({175, 175})) << "inside the hole";
    EXPECT_TRUE(result.containsCanvasPoint({120, 120})) << "on the ring";
    EXPECT_TRUE(result.containsCanvasPoint({250, 175})) << "on the ring beside the hole";
    // The page's own lookup must agree with the element: a point in the hole belongs to no panel.
    EXPECT_EQ(f.page.panelID({175, 175}), std::nullopt);
}

TEST(ComicShapeOperations, SharedEdgesAndCollinearRunsDisappear)
{
    // The squares share the side at x = 100. It lies inside the union, and its ends at (100, 0)
    // and (100, 100) fall in the middle of straight sides, so four corners remain.
    GroupPage f({{0, 0, 100, 100}, {100, 0, 100, 100}});
    ASSERT_TRUE(f.apply(Op::union_));
    EXPECT_EQ(f.page.elements.last().frame, CanvasRect(0, 0, 200, 100));
    EXPECT_TRUE(sameLoops(pageLoops(f.page.elements.last()),
                          {{{0, 0}, {200, 0}, {200, 100}, {0, 100}}}));

    using V = RectilinearBooleanPath::Vertex;
    // (1, 0) and (2, 0) lie on the line from (0, 0) to (3, 0) and go; the real corners stay in
    // order.
    const QList<V> run{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {0, 1}};
    EXPECT_EQ(RectilinearBooleanPath::removingCollinearVertices(run),
              (QList<V>{{0, 0}, {3, 0}, {3, 1}, {0, 1}}));
    // The first point, (1, 0), lies between the last one, (0, 0), and the second, (2, 0). It is
    // found only if the ends of the list count as neighbours.
    const QList<V> wrapped{{1, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}};
    EXPECT_EQ(RectilinearBooleanPath::removingCollinearVertices(wrapped),
              (QList<V>{{2, 0}, {2, 1}, {0, 1}, {0, 0}}))
        << "neighbours are taken cyclically";
    // Three points come back as they are, even on one line, so a loop is not reduced to two
    // points.
    const QList<V> three{{0, 0}, {1, 0}, {2, 0}};
    EXPECT_EQ(RectilinearBooleanPath::removingCollinearVertices(three), three);
}

// A comb: `teeth` teeth one point wide standing on a bar; its outline has 4 x teeth corners.
QList<CanvasRect> comb(int teeth)
{
    // The teeth start at x = 0, 2, 4 and so on, and the bar is 2 x teeth - 1 wide, which makes it
    // end flush with the last tooth. The corners are 2 for each tooth top, 2 for each gap and 2
    // under the bar: 2n + 2(n - 1) + 2 = 4n.
    QList<CanvasRect> frames;
    for (int i = 0; i < teeth; ++i)
        frames.append({2.0 * i, 0, 1, 10});
    frames.append({0, 10, 2.0 * teeth - 1, 5});
    return frames;
}

TEST(ComicShapeOperations, RefusalsLeaveThePageAsItWas)
{
    // Holes for a subtraction: more outlines than a panel may hold.
    QList<CanvasRect> sieve{{0, 0, 500, 500}};
    // Twelve columns of eleven small squares, set apart from each other and from the rim, make 132
    // holes. With the outer outline that is 133 loops.
    for (int i = 0; i < 12; ++i) {
        for (int j = 0; j < 11; ++j)
            sieve.append({10.0 + 40 * i, 10.0 + 40 * j, 5, 5});
    }
    QList<CanvasRect> diagonal;
    // No two squares share a coordinate, so 1100 of them give 2200 different x values and as many
    // y values. A grid over those has 2199 x 2199 cells, more than 4.8 million.
    for (int i = 0; i < 1100; ++i)
        diagonal.append({2.0 * i, 2.0 * i, 1, 1});

    const struct {
        const char* name;
        QList<CanvasRect> frames;
        Op operation;
        std::function<void(ComicPage&)> prepare;
    } cases[] = {
        {"operation none", {{0, 0, 100, 100}, {50, 50, 100, 100}}, Op::none, {}},
        {"one panel", {{0, 0, 100, 100}}, Op::union_, {}},
        {"disjoint intersect", {{0, 0, 100, 100}, {200, 0, 100, 100}}, Op::intersect, {}},
        {"first panel wholly covered", {{10, 10, 50, 50}, {0, 0, 100, 100}}, Op::subtract, {}},
        {"everything cancelled", {{0, 0, 100, 100}, {0, 0, 100, 100}}, Op::exclude, {}},
        {"a panel turned 90 degrees", {{0, 0, 100, 100}, {50, 50, 100, 100}}, Op::union_,
         [](ComicPage& p) { p.elements.writable(1).rotationDegrees = 90; }},
        {"a panel turned 359.9995 degrees", {{0, 0, 100, 100}, {50, 50, 100, 100}}, Op::union_,
         [](ComicPage& p) { p.elements.writable(0).rotationDegrees = 359.9995; }},
        {"a freeform panel, even with no points", {{0, 0, 100, 100}, {50, 50, 100, 100}}, Op::union_,
         [](ComicPage& p) { p.elements.writable(1).freeformPoints = QList<CanvasPoint>(); }},
        {"an already combined panel", {{0, 0, 100, 100}, {50, 50, 100, 100}}, Op::union_,
         [](ComicPage& p) { p.elements.writable(0).compoundPaths = QList<Loop>{{{0, 0}, {1, 0}, {1, 1}}}; }},
        {"a panel and a balloon only", {{0, 0, 100, 100}, {50, 50, 100, 100}}, Op::union_,
         [](ComicPage& p) { p.elements.writable(1).kind = ComicElementKind::balloon; }},
        {"a result half a point wide", {{0, 0, 100, 100}, {99.5, 0, 100, 100}}, Op::intersect, {}},
        {"a result wider than a page may be", {{-5000, 0, 6000, 100}, {900, 0, 6000, 100}}, Op::union_, {}},
        {"133 outlines", sieve, Op::subtract, {}},
        {"an outline of 4100 points", comb(1025), Op::union_, {}},
        {"a grid too large to hold", diagonal, Op::union_, {}},
    };
    for (const auto& c : cases) {
        GroupPage f(c.frames);
        // A panel outside the group. It keeps the case with one panel honest: the page then has
        // two panels, but the group still has one.
        f.page.elements.append(panel({0, 0, 10, 10}, std::nullopt));
        // Most cases have no preparation, and calling an empty std::function would throw.
        if (c.prepare)
            c.prepare(f.page);
        // Copied after the preparation, so the comparison covers exactly what the operation itself
        // does to the page.
        const ComicPage before = f.page;
        EXPECT_EQ(f.apply(c.operation), std::nullopt) << c.name;
        EXPECT_EQ(f.page, before) << c.name;
    }

    GroupPage whole({{0, 0, 100, 100}, {50, 50, 100, 100}});
    // -720 and 360 are accepted, while 359.9995 is refused above: being 0.0005 degrees short of a
    // whole turn is already too much.
    whole.page.elements.writable(0).rotationDegrees = -720;
    whole.page.elements.writable(1).rotationDegrees = 360;
    EXPECT_TRUE(whole.apply(Op::union_)) << "whole turns count as upright";

    // 1024 teeth give exactly 4096 points, which is still accepted; one tooth more gives the 4100
    // refused above.
    GroupPage longest(comb(1024));
    ASSERT_TRUE(longest.apply(Op::union_));
    EXPECT_EQ(longest.page.elements.last().compoundPaths->first().size(), 4096);
}

TEST(ComicShapeOperations, ResultTakesTheFirstPanelsLookAndThePlaceOnTop)
{
    GroupPage f({{0, 0, 100, 100}, {50, 50, 100, 100}});
    ComicElement& first = f.page.elements.writable(0);
    first.fillHex = QStringLiteral("#123456");
    first.imageData = QByteArray("picture");
    // A lock on a source panel does not stop the operation; it is carried over to the result.
    first.isLocked = true;
    f.page.elements.writable(1).fillHex = QStringLiteral("#FEDCBA");
    // The ids are saved now because the inserts below may move the elements, which ends the use of
    // the reference, and the operation then removes both panels.
    const QUuid firstID = first.id;
    const QUuid secondID = f.page.elements[1].id;

    ComicElement groupBalloon = ComicElement::make(ComicElementKind::balloon, {60, 60});
    groupBalloon.groupID = f.group;
    ComicElement attached = ComicElement::make(ComicElementKind::balloon, {120, 120});
    attached.attachedPanelID = secondID;
    ComicElement unrelated = panel({300, 300, 50, 50}, std::nullopt);
    // The balloon goes between the two panels, so the order is panel, balloon, panel, attached
    // balloon, unrelated panel. This shows that the elements left over keep their order when the
    // sources around them disappear.
    f.page.elements.insert(1, groupBalloon);
    f.page.elements.append(attached);
    f.page.elements.append(unrelated);

    const auto id = f.apply(Op::union_);
    ASSERT_TRUE(id);
    // Five elements less two panels plus one result make four, with the result last and therefore
    // on top.
    ASSERT_EQ(f.page.elements.size(), 4);
    const ComicElement& result = f.page.elements.last();
    EXPECT_EQ(result.id, *id);
    // The result has an id of its own, so anything that pointed to a source panel has to be
    // redirected.
    EXPECT_NE(*id, firstID);
    EXPECT_NE(*id, secondID);
    // The combined panel leaves the group, although the balloon that was in the group with it
    // stays there.
    EXPECT_EQ(result.groupID, std::nullopt);
    EXPECT_EQ(result.fillHex, QStringLiteral("#123456"));
    EXPECT_EQ(result.imageData, QByteArray("picture"));
    EXPECT_TRUE(result.isLocked);
    EXPECT_EQ(result.freeformPoints, std::nullopt);

    EXPECT_EQ(f.page.elements[0].id, groupBalloon.id);
    EXPECT_EQ(f.page.elements[0].groupID, f.group) << "other kinds keep their group";
    EXPECT_EQ(f.page.elements[1].id, attached.id);
    EXPECT_EQ(f.page.elements[1].attachedPanelID, *id) << "attachments follow the combined panel";
    EXPECT_EQ(f.page.elements[2].id, unrelated.id);
}

TEST(ComicShapeOperations, CombinedPageSavesAndOpensAgain)
{
    // The squares overlap from 200 to 300, so exclude gives an outline of two touching loops, a
    // harder one to store than a plain rectangle.
    GroupPage f({{100, 100, 200, 200}, {200, 200, 200, 200}});
    ComicElement balloon = ComicElement::make(ComicElementKind::balloon, {150, 150});
    // Attached to the second panel, whose id disappears from the page. If the attachment were not
    // moved on, the saved page would name a panel it does not hold.
    balloon.attachedPanelID = f.page.elements[1].id;
    f.page.elements.append(balloon);
    const auto id = f.apply(Op::exclude);
    ASSERT_TRUE(id);

    ComicProject project;
    project.id = QUuid::createUuid();
    project.title = QStringLiteral("Combined");
    project.createdAt = project.modifiedAt = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    project.pages = {f.page};
    // Opening validates for loading and throws on anything it refuses.
    const ComicProject reopened = ComicProjectPackage::decode(ComicProjectPackage::encode(project));
    // Both panels were removed from in front of the balloon and the result was added behind it, so
    // the balloon is first and the combined panel second.
    const ComicElement& reopenedBalloon = reopened.pages[0].elements[0];
    EXPECT_EQ(reopenedBalloon.attachedPanelID, *id);
    // The outlines are compared without a tolerance: the fractions must survive the save
    // unchanged.
    EXPECT_EQ(reopened.pages[0].elements[1].compoundPaths, f.page.elements[1].compoundPaths);
}

// Random groups of panels on whole points: wherever the combined outline says a point is inside
// (sampled at the centre of every unit square, away from any edge), the operation's own rule on
// the input rectangles must agree; the loops' signed areas must add up to the filled area; and
// the page must save and open again with a balloon that was attached to one of the panels.
TEST(ComicShapeOperations, RandomGroupsMatchTheRuleOnEveryUnitSquare)
{
    // The fixed seed gives the same groups in each run of one build, so the trial number in a
    // message is enough to find a failing group again.
    std::mt19937 random(20240611);
    // Gives a whole number from 0 to n - 1; n must be at least 1.
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const QList<Op> operations{Op::union_, Op::subtract, Op::intersect, Op::exclude};
    constexpr int extent = 40;

    for (int trial = 0; trial < 300; ++trial) {
        QList<CanvasRect> frames;
        // Two to five panels, so the rules are also tried where three or more overlap.
        const int count = 2 + below(4);
        for (int i = 0; i < count; ++i) {
            // The corner is at most 38, and the size is at least 1 and at most what is left up to
            // 40. A panel at x = 38 is thus 1 or 2 wide, and none is empty or leaves the sampled
            // square.
            const int x = below(extent - 1), y = below(extent - 1);
            frames.append(CanvasRect(x, y, 1 + below(extent - x), 1 + below(extent - y)));
        }
        const Op operation = operations[below(operations.size())];
        // Counts the rectangles over a point and decides from that number alone. Subtract needs
        // the first panel and no other, hence a count of 1. Exclude fills odd counts, so a point
        // under three panels is filled and one under two is not.
        const auto ruleFills = [&](CanvasPoint p) {
            int inside = 0;
            for (const CanvasRect& r : frames)
                inside += r.contains(p) ? 1 : 0;
            switch (operation) {
            case Op::union_: return inside > 0;
            case Op::subtract: return frames.first().contains(p) && inside == 1;
            case Op::intersect: return inside == count;
            default: return inside % 2 == 1;
            }
        };

        GroupPage f(frames);
        ComicElement balloon = ComicElement::make(ComicElementKind::balloon, {20, 20});
        // Any of the sources may hold the attachment, so moving it on must work for each of them
        // and not just for the first.
        balloon.attachedPanelID = f.page.elements[below(count)].id;
        f.page.elements.append(balloon);
        const auto id = f.apply(operation);

        std::ostringstream name;
        name << "trial " << trial << " operation " << int(operation);
        double filledArea = 0;
        for (int y = 0; y < extent; ++y) {
            for (int x = 0; x < extent; ++x) {
                const CanvasPoint centre{x + 0.5, y + 0.5};
                const bool expected = ruleFills(centre);
                filledArea += expected ? 1 : 0;
                // After a refusal the last element is the balloon, so there is no outline to ask.
                // The loop still goes on, since the filled area is needed below.
                if (id) {
                    ASSERT_EQ(f.page.elements.last().containsCanvasPoint(centre), expected)
                        << name.str() << " at " << centre.x << "," << centre.y;
                }
            }
        }
        // Refusal and an empty result must go together. With whole-point panels the smallest
        // filled area is 1, and so few panels come nowhere near the refused sizes in the test
        // above.
        ASSERT_EQ(id.has_value(), filledArea > 0) << name.str();
        if (!id)
            continue;

        // Outer loops add their area and holes take theirs away, so the sum must equal the number
        // of filled unit squares. This catches a loop running the wrong way, which the sampled
        // points might not show.
        double loopArea = 0;
        for (const Loop& loop : pageLoops(f.page.elements.last()))
            loopArea += signedArea(loop);
        // The loops come back from the normalised outline, so allow for rounding.
        ASSERT_NEAR(loopArea, filledArea, 1e-6) << name.str();

        ComicProject project;
        project.id = QUuid::createUuid();
        project.createdAt = project.modifiedAt = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
        project.pages = {f.page};
        const ComicProject reopened = ComicProjectPackage::decode(ComicProjectPackage::encode(project));
        // The balloon was appended behind the sources; with those removed it is the first element,
        // and it must name the new panel after loading.
        ASSERT_EQ(reopened.pages[0].elements.first().attachedPanelID, *id) << name.str();
    }
}
}
