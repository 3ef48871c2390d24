/*
 * Pins down grouping, ungrouping and locking on a page of five stickers in two groups. GroupedPage
 * builds that page afresh for a test, and its id and group helpers read the page by index, so a
 * check after a call sees the current state. The calls are expected to leave the element order
 * alone, which keeps those indexes valid, and to leave the page equal to its former state when
 * they have nothing to do.
 */
#include <gtest/gtest.h>

#include "Model/ComicPage.h"

namespace {
// Five stickers: members 0-2 of group G1, members 3-4 of group G2.
struct GroupedPage {
    QUuid g1 = QUuid::createUuid();
    QUuid g2 = QUuid::createUuid();
    ComicPage page = ComicPage::blank(1);

    GroupedPage()
    {
        for (const QUuid& group : {g1, g1, g1, g2, g2}) {
            ComicElement e = ComicElement::make(ComicElementKind::sticker, {100, 100});
            e.groupID = group;
            page.elements.append(e);
        }
    }
    QUuid id(int i) const { return page.elements[i].id; }
    std::optional<QUuid> group(int i) const { return page.elements[i].groupID; }
};

TEST(ComicGrouping, GroupingNeedsTwoElementsAndRegroupsThem)
{
    GroupedPage f;
    const ComicPage before = f.page;
    EXPECT_EQ(f.page.groupElements({f.id(0)}), std::nullopt);
    // An id that is not on the page does not count towards the two elements needed, so this is
    // still a group of one and is refused.
    EXPECT_EQ(f.page.groupElements({f.id(0), QUuid::createUuid()}), std::nullopt);
    EXPECT_EQ(f.page, before);

    // One member of each group: both move to a new group; the others stay behind.
    const auto group = f.page.groupElements({f.id(2), f.id(3)});
    ASSERT_TRUE(group);
    EXPECT_NE(*group, f.g1);
    EXPECT_NE(*group, f.g2);
    EXPECT_EQ(f.group(2), group);
    EXPECT_EQ(f.group(3), group);
    EXPECT_EQ(f.group(0), f.g1);
    EXPECT_EQ(f.group(4), f.g2) << "a group may be left with a single member";

    f.page.elements.writable(0).isLocked = true;
    f.page.elements.writable(1).isLocked = true;
    // Both stickers are back in one new group although locked: a lock does not stand in the way of
    // grouping.
    EXPECT_TRUE(f.page.groupElements({f.id(0), f.id(1)})) << "locked elements group alike";
}

TEST(ComicGrouping, AnElementsGroupMembersShareItsGroup)
{
    GroupedPage f;
    f.page.elements.append(ComicElement::make(ComicElementKind::caption, {50, 50}));
    const QUuid loose = f.page.elements.last().id;
    const QUuid absent = QUuid::createUuid();
    // The queried element is part of its own result, so a caller can use the set directly as a
    // selection.
    EXPECT_EQ(f.page.groupMemberIDs(f.id(1)), (QSet<QUuid>{f.id(0), f.id(1), f.id(2)}));
    EXPECT_EQ(f.page.groupMemberIDs(f.id(4)), (QSet<QUuid>{f.id(3), f.id(4)}));
    EXPECT_EQ(f.page.groupMemberIDs(loose), QSet<QUuid>{loose});
    EXPECT_EQ(f.page.groupMemberIDs(absent), QSet<QUuid>{absent}) << "an id not on the page stands alone";
}

TEST(ComicGrouping, UngroupingDissolvesEveryGroupTouched)
{
    GroupedPage f;
    f.page.ungroupElements({f.id(1)});
    for (int i : {0, 1, 2})
        EXPECT_EQ(f.group(i), std::nullopt) << i;
    EXPECT_EQ(f.group(3), f.g2);

    GroupedPage both;
    // One member from each group is enough to clear all five, including members that were not
    // listed.
    both.page.ungroupElements({both.id(0), both.id(4)});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(both.group(i), std::nullopt) << i;

    GroupedPage untouched;
    ComicElement loose = ComicElement::make(ComicElementKind::sticker, {100, 100});
    untouched.page.elements.append(loose);
    const ComicPage before = untouched.page;
    // Neither id leads to a group: the sticker has none and the other is not on the page. Nothing
    // may change.
    untouched.page.ungroupElements({loose.id, QUuid::createUuid()});
    EXPECT_EQ(untouched.page, before);
}

TEST(ComicGrouping, LockingLeavesPinsAlone)
{
    GroupedPage f;
    f.page.elements.writable(0).isPinned = true;
    f.page.elements.writable(1).isLocked = true;
    // Element 1 is locked already and the last id is unknown. Setting the lock again is harmless,
    // and the unknown id is skipped.
    f.page.setLocked(true, {f.id(0), f.id(1), QUuid::createUuid()});
    EXPECT_TRUE(f.page.elements[0].isLocked);
    EXPECT_TRUE(f.page.elements[1].isLocked);
    EXPECT_FALSE(f.page.elements[2].isLocked);

    f.page.setLocked(false, {f.id(0), f.id(1)});
    EXPECT_FALSE(f.page.elements[0].isLocked);
    EXPECT_FALSE(f.page.elements[1].isLocked);
    EXPECT_EQ(f.page.elements[0].isPinned, true);
}
}
