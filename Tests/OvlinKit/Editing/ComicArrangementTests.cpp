/*
 * Checks the page operations that rearrange selected elements: nudging, aligning, distributing and
 * restacking. Each test builds a page of stickers from bare frames, hands an operation a set of
 * IDs and compares the frames or the list order afterwards. The IDs come in an unordered set, so
 * the order an operation works in has to come from the page itself. Locked elements hold still
 * under nudge and align, yet restacking moves them.
 */
#include <gtest/gtest.h>

#include "Editing/ComicArrangement.h"
#include "Model/ComicPage.h"

namespace {
ComicElement sticker(CanvasRect frame)
{
    ComicElement e = ComicElement::make(ComicElementKind::sticker, frame.center());
    // make() is given only a centre, so the exact frame, size included, is set afterwards.
    e.frame = frame;
    return e;
}

ComicPage pageWith(const QList<CanvasRect>& frames)
{
    ComicPage page = ComicPage::blank(1); // 612 x 792
    for (const auto& frame : frames)
        page.elements.append(sticker(frame));
    return page;
}

// Locked elements are included, which leaves it to the operation under test to pass over them.
QSet<QUuid> allIDs(const ComicPage& page)
{
    QSet<QUuid> ids;
    for (const auto& e : page.elements)
        ids.insert(e.id);
    return ids;
}

QList<double> originsX(const ComicPage& page)
{
    QList<double> xs;
    for (const auto& e : page.elements)
        xs.append(e.frame.origin.x);
    return xs;
}

QList<double> centresX(const ComicPage& page)
{
    QList<double> xs;
    for (const auto& e : page.elements)
        xs.append(e.frame.center().x);
    return xs;
}

TEST(ComicArrangement, NudgeClampsEachElementOnItsOwn)
{
    // The first x goes from 2 to -8 and is held at 0, while its y still moves the full 5. The
    // second would reach y 785 and stops at 772, the page height 792 less its own 20.
    ComicPage page = pageWith({{2, 100, 20, 20}, {50, 780, 20, 20}, {5, 10, 20, 20}});
    page.elements.writable(2).isLocked = true;
    page.nudge(allIDs(page), -10, 5);
    EXPECT_EQ(page.elements[0].frame, CanvasRect(0, 105, 20, 20));
    EXPECT_EQ(page.elements[1].frame, CanvasRect(40, 772, 20, 20)) << "held at the bottom edge";
    EXPECT_EQ(page.elements[2].frame, CanvasRect(5, 10, 20, 20)) << "locked";
}

TEST(ComicArrangement, AlignMovesUnlockedElementsOntoOneLine)
{
    // In the centre case the centres 100, 100 and 400 have the mean 200, so the origins become
    // 190; the box from 90 to 410 would have given 250. In the bottom case the lowest edge is 780
    // + 30 = 810, so the second element goes to 790 although the page ends at 792.
    const struct {
        const char* name;
        QList<CanvasRect> frames;
        ComicAlignment alignment;
        QList<CanvasRect> expected;
    } cases[] = {
        {"left: the smallest origin", {{30, 0, 10, 10}, {10, 50, 20, 10}}, ComicAlignment::left,
         {{10, 0, 10, 10}, {10, 50, 20, 10}}},
        {"right: the largest right edge", {{10, 0, 100, 10}, {200, 50, 50, 10}}, ComicAlignment::right,
         {{150, 0, 100, 10}, {200, 50, 50, 10}}},
        {"centre: the mean of the centres, not the middle of the box",
         {{90, 0, 20, 10}, {90, 20, 20, 10}, {390, 40, 20, 10}}, ComicAlignment::horizontalCenter,
         {{190, 0, 20, 10}, {190, 20, 20, 10}, {190, 40, 20, 10}}},
        {"top", {{0, 40, 10, 10}, {50, 30, 10, 20}}, ComicAlignment::top,
         {{0, 30, 10, 10}, {50, 30, 10, 20}}},
        {"bottom, not clamped", {{0, 780, 10, 30}, {50, 30, 10, 20}}, ComicAlignment::bottom,
         {{0, 780, 10, 30}, {50, 790, 10, 20}}},
        {"vertical centre", {{0, 0, 10, 10}, {50, 90, 10, 30}}, ComicAlignment::verticalCenter,
         {{0, 50, 10, 10}, {50, 40, 10, 30}}},
    };
    for (const auto& c : cases) {
        ComicPage page = pageWith(c.frames);
        page.align(allIDs(page), c.alignment);
        for (qsizetype i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(page.elements[i].frame, c.expected[i]) << c.name << " #" << i;
    }

    // The locked element has the smaller x, yet the other stays at 30: a locked element does not
    // serve as the line to align to.
    ComicPage oneUnlocked = pageWith({{30, 0, 10, 10}, {10, 0, 10, 10}});
    oneUnlocked.elements.writable(1).isLocked = true;
    const ComicPage before = oneUnlocked;
    oneUnlocked.align(allIDs(oneUnlocked), ComicAlignment::left);
    EXPECT_EQ(oneUnlocked, before);
}

TEST(ComicArrangement, DistributeSpacesCentresInOriginOrder)
{
    ComicPage two = pageWith({{0, 0, 10, 10}, {300, 0, 10, 10}});
    const ComicPage twoBefore = two;
    two.distribute(allIDs(two), ComicDistributionAxis::horizontal);
    EXPECT_EQ(two, twoBefore);

    // The outer centres 0 and 100 stay and the middle one goes from 10 to 50. The first frame
    // starts at -5 and is not pulled onto the page.
    ComicPage page = pageWith({{-5, 0, 10, 10}, {5, 0, 10, 10}, {95, 0, 10, 10}});
    page.distribute(allIDs(page), ComicDistributionAxis::horizontal);
    EXPECT_EQ(centresX(page), (QList<double>{0, 50, 100}));

    // The wide element starts leftmost, so it comes first although its centre lies to the right
    // of the narrow one's: it stays, and the narrow one moves to the middle.
    ComicPage wide = pageWith({{100, 0, 10, 10}, {0, 0, 400, 10}, {300, 0, 10, 10}});
    // The ends are the centres 200 and 305, which puts the middle at 252.5.
    wide.distribute(allIDs(wide), ComicDistributionAxis::horizontal);
    EXPECT_EQ(centresX(wide), (QList<double>{252.5, 200, 305}));

    // Equal origins keep their drawing order: the first drawn is first.
    ComicPage tie = pageWith({{0, 50, 10, 10}, {0, 50, 10, 30}, {0, 200, 10, 10}});
    // The centres start at 55, 65 and 205, so element 1 goes to (55 + 205) / 2 = 130.
    tie.distribute(allIDs(tie), ComicDistributionAxis::vertical);
    EXPECT_EQ(tie.elements[0].frame.origin.y, 50);
    EXPECT_EQ(tie.elements[1].frame.center().y, 130);
    EXPECT_EQ(originsX(tie), (QList<double>{0, 0, 0})) << "the other axis stays";
}

TEST(ComicArrangement, AlignAndDistributeNeverLeaveTheLoadableRange)
{
    // An element parked at the far edge of the coordinates a project may hold: aligning the
    // others to its right edge would move one beyond that range, so nothing moves.
    ComicPage page = pageWith({{100000, 0, 10000, 10}, {0, 0, 10, 10}});
    const ComicPage before = page;
    // The common right edge is 110000, which would put the small element's origin at 109990, past
    // 100000.
    page.align(allIDs(page), ComicAlignment::right);
    EXPECT_EQ(page, before);
    page.align(allIDs(page), ComicAlignment::left);
    EXPECT_EQ(originsX(page), (QList<double>{0, 0}));

    // The wide middle element's centre moves next to the narrow ones' and its origin beyond -100000.
    ComicPage spread = pageWith({{-100000, 0, 1, 10}, {-99999, 0, 10000, 10}, {-99998, 50, 1, 10}});
    const ComicPage spreadBefore = spread;
    // The middle centre would become -99998.5, and half the width of 10000 puts its origin at
    // -104998.5.
    spread.distribute(allIDs(spread), ComicDistributionAxis::horizontal);
    EXPECT_EQ(spread, spreadBefore);
}

TEST(ComicArrangement, StackingOrderMovesTheSelectionAsABlock)
{
    ComicPage page = pageWith({{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}, {3, 0, 1, 1}});
    const ComicElementList abcd = page.elements;
    // A lock holds an element's frame, not its place in the list: A moves with C below.
    page.elements.writable(0).isLocked = true;
    const QSet<QUuid> ac{abcd[0].id, abcd[2].id};

    // True moves the selection to the end of the list and false to its start; the selected and the
    // unselected elements each keep their own order.
    page.moveElements(ac, true);
    EXPECT_EQ(originsX(page), (QList<double>{1, 3, 0, 2})) << "[B, D, A, C]";
    page.moveElements(ac, false);
    EXPECT_EQ(originsX(page), (QList<double>{0, 2, 1, 3})) << "[A, C, B, D]";

    const ComicPage before = page;
    page.moveElements({QUuid::createUuid()}, true);
    EXPECT_EQ(page, before);
}

TEST(ComicArrangement, EnumerationsByRawValue)
{
    EXPECT_EQ(allCases<ComicAlignment>(),
              (QList<ComicAlignment>{ComicAlignment::left, ComicAlignment::horizontalCenter,
                                     ComicAlignment::right, ComicAlignment::top,
                                     ComicAlignment::verticalCenter, ComicAlignment::bottom}));
    EXPECT_EQ(enumFromRaw<ComicAlignment>(u"verticalCenter"), ComicAlignment::verticalCenter);
    EXPECT_EQ(enumFromRaw<ComicAlignment>(u"center"), std::nullopt);
    EXPECT_EQ(enumFromRaw<ComicDistributionAxis>(u"vertical"), ComicDistributionAxis::vertical);
    EXPECT_EQ(rawValue(ComicDistributionAxis::horizontal), QStringLiteral("horizontal"));
}
}
