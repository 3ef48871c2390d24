/*
 * Pins down how page elements are copied, pasted and removed, and which links survive. A test
 * builds a page with pageWith, calls duplicateElements or insertCopies, and gets back the set of
 * new ids, which elementsIn or byID turns into elements again. Copies are appended behind the
 * existing list, so tests also find them by index after the originals. Links between elements
 * (panel attachment, group, caption thread) survive when enough of the linked elements are copied
 * together, and are then renewed. The later tests tie the result to
 * ComicProject::validateForLoading, to the element cap and to the check made before a paste.
 */
#include <gtest/gtest.h>

#include "Editing/ComicElementCopies.h"
#include "Model/ComicPage.h"
#include "Model/ComicProject.h"
#include "OvlinKit/TestSupport.h"

namespace {
using OvlinTest::elementAt;

ComicPage pageWith(ComicElementList elements)
{
    ComicPage page = ComicPage::blank(1); // 612 x 792
    page.elements = std::move(elements);
    return page;
}

// The elements of the page whose ids are in `ids`, in drawing order.
ComicElementList elementsIn(const ComicPage& page, const QSet<QUuid>& ids)
{
    // Walks the page and not the set, because QSet has no defined order and the tests index into
    // the result. Ids that are not on the page are skipped silently, which is why callers assert
    // the size before indexing.
    ComicElementList found;
    for (const auto& e : page.elements) {
        if (ids.contains(e.id))
            found.append(e);
    }
    return found;
}

// Returns a reference into the page's own list, so it must not be kept across a call that changes
// the page. A missing id throws, which fails the test at once instead of handing back some other
// element.
const ComicElement& byID(const ComicPage& page, const QUuid& id)
{
    for (const auto& e : page.elements) {
        if (e.id == id)
            return e;
    }
    throw std::runtime_error("no element with that id");
}

TEST(ComicElementCopies, AttachmentsFollowOnlyACopiedPanel)
{
    const ComicElement panel = elementAt(ComicElementKind::panel, {100, 100, 200, 150});
    ComicElement balloon = elementAt(ComicElementKind::balloon, {120, 120, 80, 40});
    balloon.attachedPanelID = panel.id;
    balloon.scriptElementID = QUuid::createUuid();
    ComicPage page = pageWith({panel, balloon});

    const QSet<QUuid> both = page.duplicateElements({panel.id, balloon.id}, {12, 12});
    ASSERT_EQ(page.elements.size(), 4);
    // Copies come after the two originals in source order, so copies[0] is the panel and copies[1]
    // the balloon. The returned set has no such order.
    const ComicElementList copies = page.elements.mid(2);
    EXPECT_EQ(both, (QSet<QUuid>{copies[0].id, copies[1].id}));
    EXPECT_NE(copies[0].id, panel.id);
    EXPECT_NE(copies[1].id, balloon.id);
    // The attachment is redirected to the new panel. Had the old id been kept, moving the original
    // panel would drag the copied balloon along.
    EXPECT_EQ(copies[1].attachedPanelID, copies[0].id);
    EXPECT_EQ(copies[1].scriptElementID, std::nullopt) << "a copy is never linked to a script line";
    EXPECT_EQ(copies[0].frame, CanvasRect(112, 112, 200, 150));

    // The original panel is still on the page, yet the copied balloon must not attach to it: what
    // counts is whether the panel is part of the same copy.
    const QSet<QUuid> alone = page.duplicateElements({balloon.id}, {12, 12});
    ASSERT_EQ(alone.size(), 1);
    EXPECT_EQ(byID(page, *alone.begin()).attachedPanelID, std::nullopt);
    EXPECT_EQ(byID(page, balloon.id).attachedPanelID, panel.id) << "the source stays attached";

    // The page now holds five elements, two attached balloons with their panels and one loose
    // balloon, and must still pass the rules for loading.
    ComicProject project;
    project.pages = {page};
    EXPECT_NO_THROW(project.validateForLoading());
}

TEST(ComicElementCopies, GroupsCarryOverOnlyWithTwoCopiedMembers)
{
    const QUuid g1 = QUuid::createUuid();
    const QUuid g2 = QUuid::createUuid();
    ComicElementList elements;
    // Indexes 0 to 2 belong to g1, 3 and 4 to g2. The local list keeps the source ids, so it can
    // go on naming originals while copies pile up on the page.
    for (const QUuid& group : {g1, g1, g1, g2, g2}) {
        ComicElement e = elementAt(ComicElementKind::sticker, {10, 10, 50, 50});
        e.groupID = group;
        elements.append(e);
    }
    ComicPage page = pageWith(elements);
    // Captures the page by reference, so it sees the copies: the duplicateElements call in its
    // argument finishes before the body runs.
    const auto groupsOf = [&](const QSet<QUuid>& ids) {
        QList<std::optional<QUuid>> groups;
        for (const auto& e : elementsIn(page, ids))
            groups.append(e.groupID);
        return groups;
    };

    const auto twoOfThree = groupsOf(page.duplicateElements({elements[0].id, elements[1].id}, {}));
    ASSERT_EQ(twoOfThree.size(), 2);
    // Checked ahead of the comparison with g1, since an empty optional would also differ from g1
    // and hide a lost group.
    EXPECT_TRUE(twoOfThree[0]);
    EXPECT_NE(twoOfThree[0], g1);
    EXPECT_EQ(twoOfThree[0], twoOfThree[1]);

    EXPECT_EQ(groupsOf(page.duplicateElements({elements[2].id}, {})),
              QList<std::optional<QUuid>>{std::nullopt})
        << "one member alone loses its group";

    // The copies keep page order, so positions 0 and 1 come from g1 and positions 2 and 3 from g2.
    // Two source groups must become two new groups and not be merged into one.
    const auto twoGroups = groupsOf(page.duplicateElements(
        {elements[0].id, elements[1].id, elements[3].id, elements[4].id}, {}));
    ASSERT_EQ(twoGroups.size(), 4);
    EXPECT_EQ(twoGroups[0], twoGroups[1]);
    EXPECT_EQ(twoGroups[2], twoGroups[3]);
    EXPECT_NE(twoGroups[0], twoGroups[2]);
    // g1's first two members were copied before. The mapping from old to new group lasts for one
    // call, so this second copy must not join the group made by the first.
    EXPECT_NE(twoGroups[0], twoOfThree[0]) << "each copy makes groups of its own";
    for (const auto& group : twoGroups)
        EXPECT_TRUE(group && *group != g1 && *group != g2);
}

TEST(ComicElementCopies, CaptionThreadsCarryOverWithTheirOrders)
{
    const QUuid thread = QUuid::createUuid();
    ComicElementList captions;
    for (int order = 1; order <= 3; ++order) {
        ComicElement c = elementAt(ComicElementKind::caption, {10, 10.0 * order, 100, 40});
        c.captionThreadID = thread;
        c.captionThreadOrder = order;
        // Just the last caption of the thread carries the overflow flag, so the loop further down
        // can tell whether the flag travelled with the right caption.
        c.captionHasOverflow = order == 3;
        captions.append(c);
    }
    ComicPage page = pageWith(captions);

    // The page is passed by reference and read inside elementsIn, after the copy has been made, so
    // the order in which the two arguments are evaluated does not matter.
    const auto all = elementsIn(page, page.duplicateElements(
                                          {captions[0].id, captions[1].id, captions[2].id}, {}));
    ASSERT_EQ(all.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(all[i].captionThreadID && *all[i].captionThreadID != thread);
        EXPECT_EQ(all[i].captionThreadID, all[0].captionThreadID);
        EXPECT_EQ(all[i].captionThreadOrder, i + 1);
        EXPECT_EQ(all[i].captionHasOverflow, i == 2);
    }

    // Copying captions 1 and 3 leaves a hole at 2. Two members are enough to keep a thread, and
    // the hole is accepted.
    const auto gap = elementsIn(page, page.duplicateElements({captions[0].id, captions[2].id}, {}));
    ASSERT_EQ(gap.size(), 2);
    EXPECT_EQ(gap[0].captionThreadOrder, 1);
    EXPECT_EQ(gap[1].captionThreadOrder, 3) << "orders are not renumbered";

    // A lone caption is no thread, so id, order and overflow flag are all cleared together. The
    // source had order 3 and the flag set, which makes the reset visible.
    const auto one = elementsIn(page, page.duplicateElements({captions[2].id}, {}));
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].captionThreadID, std::nullopt);
    EXPECT_EQ(one[0].captionThreadOrder, std::nullopt);
    EXPECT_EQ(one[0].captionHasOverflow, false);
}

TEST(ComicElementCopies, CopiesLandOnThePageInFrontOfEverything)
{
    // Moved by 12 its right edge would be 602 + 20 = 622 on a page 612 wide, so x is pulled back
    // to 612 - 20 = 592. The y of 112 needs no correction.
    const ComicElement nearEdge = elementAt(ComicElementKind::sticker, {590, 100, 20, 20});
    // At 700 points it cannot fit a width of 612, and -30 + 12 = -18 is still off the page, so the
    // copy is set against the left edge at x = 0.
    const ComicElement tooWide = elementAt(ComicElementKind::panel, {-30, 100, 700, 20});
    ComicElement locked = elementAt(ComicElementKind::image, {10, 10, 20, 20});
    locked.isLocked = true;
    locked.isPinned = true;
    ComicPage page = pageWith({nearEdge, tooWide, locked});

    // The random id matches nothing and is ignored, so three originals and three copies make six.
    // Being locked or pinned does not stop an element from being copied, and both flags go with
    // the copy.
    page.duplicateElements({nearEdge.id, tooWide.id, locked.id, QUuid::createUuid()}, {12, 12});
    ASSERT_EQ(page.elements.size(), 6);
    EXPECT_EQ(page.elements[3].frame, CanvasRect(592, 112, 20, 20));
    EXPECT_EQ(page.elements[4].frame.origin.x, 0);
    EXPECT_TRUE(page.elements[5].isLocked);
    EXPECT_EQ(page.elements[5].isPinned, true);

    // With no known id in the set the call returns an empty set and leaves the page equal to its
    // former state.
    const ComicPage before = page;
    EXPECT_TRUE(page.duplicateElements({QUuid::createUuid()}, {12, 12}).isEmpty());
    EXPECT_EQ(page, before);
}

TEST(ComicElementCopies, PastingTwiceMakesIndependentCopies)
{
    const QUuid group = QUuid::createUuid();
    ComicElementList clipboard;
    for (int i = 0; i < 2; ++i) {
        ComicElement e = elementAt(ComicElementKind::caption, {10, 10, 100, 40});
        e.groupID = group;
        // Group and thread share one id on purpose of the comparison below: both fields must be
        // renewed, whatever the value they start from.
        e.captionThreadID = group;
        e.captionThreadOrder = i + 1;
        clipboard.append(e);
    }
    ComicPage page = pageWith({});
    // The clipboard list is passed twice unchanged, so its ids repeat. New ids have to be made
    // inside each call, or the second paste would put duplicate ids on the page.
    const QSet<QUuid> first = page.insertCopies(clipboard, {12, 12});
    const QSet<QUuid> second = page.insertCopies(clipboard, {12, 12});
    EXPECT_EQ(first.size(), 2);
    EXPECT_EQ(second.size(), 2);
    EXPECT_FALSE(first.intersects(second));
    ASSERT_EQ(page.elements.size(), 4);
    // Indexes 0 and 1 hold the first paste, 2 and 3 the second.
    EXPECT_NE(page.elements[0].groupID, page.elements[2].groupID);
    EXPECT_NE(page.elements[0].captionThreadID, page.elements[2].captionThreadID);
}

TEST(ComicElementCopies, RemovalKeepsLockedAndPinnedAndSweepsAttachments)
{
    ComicElement locked = elementAt(ComicElementKind::sticker, {0, 0, 10, 10});
    locked.isLocked = true;
    ComicElement pinned = elementAt(ComicElementKind::sticker, {0, 0, 10, 10});
    pinned.isPinned = true;
    ComicElement unpinned = elementAt(ComicElementKind::sticker, {0, 0, 10, 10});
    // An explicit false must count as not pinned, just like a flag that was never set.
    unpinned.isPinned = false;
    const ComicElement panel = elementAt(ComicElementKind::panel, {100, 100, 200, 150});
    ComicElement attached = elementAt(ComicElementKind::balloon, {120, 120, 80, 40});
    attached.attachedPanelID = panel.id;
    ComicPage page = pageWith({locked, pinned, unpinned, panel, attached});

    // Four ids are passed, but the locked and the pinned sticker are protected. The unpinned
    // sticker and the panel go, and the balloon, which was not listed, stays and loses its
    // attachment because its panel is gone.
    page.removeElements({locked.id, pinned.id, unpinned.id, panel.id});
    ASSERT_EQ(page.elements.size(), 3);
    EXPECT_EQ(page.elements[0].id, locked.id);
    EXPECT_EQ(page.elements[1].id, pinned.id);
    EXPECT_EQ(page.elements[2].id, attached.id);
    EXPECT_EQ(page.elements[2].attachedPanelID, std::nullopt);
    EXPECT_EQ(page.elements[2].frame, attached.frame) << "it keeps its frame";

    // The sweep runs on every call: broken attachments, and attachments to something that is
    // not a panel, are cleared even when nothing is removed.
    ComicElement dangling = elementAt(ComicElementKind::balloon, {0, 0, 10, 10});
    dangling.attachedPanelID = QUuid::createUuid();
    ComicElement ontoSticker = elementAt(ComicElementKind::balloon, {0, 0, 10, 10});
    // This id does exist on the page but belongs to a sticker, so a sweep that looked just for
    // missing ids would leave it in place.
    ontoSticker.attachedPanelID = locked.id;
    ComicElement kept = attached;
    kept.attachedPanelID = panel.id;
    page = pageWith({panel, locked, dangling, ontoSticker, kept});
    page.removeElements({});
    EXPECT_EQ(page.elements.size(), 5);
    EXPECT_EQ(page.elements[2].attachedPanelID, std::nullopt);
    EXPECT_EQ(page.elements[3].attachedPanelID, std::nullopt);
    EXPECT_EQ(page.elements[4].attachedPanelID, panel.id);
}

TEST(ComicElementCopies, ElementCapCountsPagesOnly)
{
    ComicProject project;
    ComicPage page = pageWith({});
    const ComicElement sticker = elementAt(ComicElementKind::sticker, {0, 0, 10, 10});
    // Fills the page to two below the cap. The stickers all share one id, which is harmless here
    // because these checks count elements and do not validate the project.
    page.elements.fill(sticker, ComicProject::maximumElementCount - 2);
    project.pages = {page};
    // Two more stickers on a master page would bring the total exactly to the cap. If they were
    // counted, adding two further elements would be refused.
    project.masterPages = QList<ComicMasterPage>{{QUuid::createUuid(), "Master", {sticker, sticker}}};

    EXPECT_EQ(project.elementCount(), ComicProject::maximumElementCount - 2);
    // The cap itself is allowed: max - 2 + 2 reaches it and passes, while adding three goes one
    // over. The list overload and canPaste must draw the same line.
    EXPECT_TRUE(project.canAddElements(2));
    EXPECT_FALSE(project.canAddElements(3));
    EXPECT_TRUE(project.canAddElements(ComicElementList{sticker, sticker}));
    EXPECT_FALSE(project.canAddElements(ComicElementList{sticker, sticker, sticker}));
    EXPECT_FALSE(ComicElementCopies::canPaste(project, {sticker, sticker, sticker}));
}

TEST(ComicElementCopies, PastedElementsMustPassTheLoadRules)
{
    ComicProject project;
    project.pages = {pageWith({})};
    const ComicElement panel = elementAt(ComicElementKind::panel, {100, 100, 200, 150});
    const auto attachedTo = [](ComicElementKind kind, const QUuid& panelID) {
        ComicElement e = elementAt(kind, {120, 120, 80, 40});
        e.attachedPanelID = panelID;
        return e;
    };
    ComicElement tiny = elementAt(ComicElementKind::sticker, {0, 0, 0.5, 10});
    ComicElement pathOnly = elementAt(ComicElementKind::image, {0, 0, 10, 10});
    pathOnly.imageStoragePath = QStringLiteral("missing.png");
    ComicElement bigImage = elementAt(ComicElementKind::image, {0, 0, 10, 10});
    // One byte above the limit, the smallest size that has to be refused.
    bigImage.imageData = QByteArray(ComicProject::maximumEmbeddedImageBytes + 1, 'x');

    // The first and third case differ just in the kind of the attached element: with its panel in
    // the same set a balloon may be attached, a caption may not. The second passes because its
    // attachment is dropped while copying.
    const struct {
        const char* name;
        ComicElementList elements;
        bool accepted;
    } cases[] = {
        {"balloon attached to a pasted panel", {panel, attachedTo(ComicElementKind::balloon, panel.id)}, true},
        {"attachment outside the pasted set is dropped",
         {attachedTo(ComicElementKind::balloon, QUuid::createUuid())}, true},
        {"caption attached to a pasted panel", {panel, attachedTo(ComicElementKind::caption, panel.id)}, false},
        {"half a point wide", {tiny}, false},
        {"storage path without bytes", {pathOnly}, false},
        {"image over 64 MB", {bigImage}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComicElementCopies::canPaste(project, c.elements), c.accepted) << c.name;
        if (!c.accepted)
            continue;
        // Pastes into a fresh copy of the project so that no case sees the elements of an earlier
        // one. What canPaste accepts must then also load, which ties the two rule sets together.
        ComicProject pasted = project;
        pasted.pages[0].insertCopies(c.elements, {12, 12});
        EXPECT_NO_THROW(pasted.validateForLoading()) << c.name;
    }
}
}
