/*
 * Pins down how envelopLettering puts a balloon around a lettering element. The balloon goes into
 * the list right before the lettering, so it is drawn beneath it, and the two are joined in a new
 * group whose member ids are returned. The frame grows on all sides and is then fitted to the
 * page, and the result must still load. Other kinds of element and unknown ids are refused without
 * a change.
 */
#include <gtest/gtest.h>

#include "Model/ComicPage.h"
#include "Model/ComicProject.h"
#include "OvlinKit/TestSupport.h"

namespace {
using OvlinTest::elementAt;

TEST(ComicLetteringEnvelope, GrowsByEighteenAndStaysOnThePage)
{
    // Adding 18 on each side turns 260 x 110 into 296 x 146. Near the corner, 10 - 18 = -8 becomes
    // 0 with the size kept. At the bottom right x is 612 - 136 = 476 and y is 792 - 116 = 676. A
    // width of 736 does not fit, so x is 0, and 9990 + 36 is cut to 10000.
    const struct {
        const char* name;
        CanvasRect lettering;
        CanvasRect balloon;
    } cases[] = {
        {"room on every side", {100, 200, 260, 110}, {82, 182, 296, 146}},
        {"near the top-left corner", {10, 5, 260, 110}, {0, 0, 296, 146}},
        {"pushed back from the bottom-right", {500, 700, 100, 80}, {476, 676, 136, 116}},
        {"wider than the page", {-20, 100, 700, 50}, {0, 82, 736, 86}},
        {"never past the largest side a project may hold", {0, 0, 9990, 50}, {0, 0, 10000, 86}},
    };
    for (const auto& c : cases) {
        ComicPage page = ComicPage::blank(1); // 612 x 792
        const ComicElement below = elementAt(ComicElementKind::panel, {0, 0, 300, 300});
        ComicElement lettering = elementAt(ComicElementKind::lettering, c.lettering);
        // The lettering starts out in another group, to show that it leaves that group for the one
        // shared with the balloon.
        lettering.groupID = QUuid::createUuid();
        lettering.rotationDegrees = 15;
        const ComicElement above = elementAt(ComicElementKind::caption, {0, 0, 100, 40});
        page.elements = {below, lettering, above};

        const auto ids = page.envelopLettering(lettering.id);
        ASSERT_TRUE(ids) << c.name;
        ASSERT_EQ(page.elements.size(), 4) << c.name;
        // The list is now below, balloon, lettering, above.
        const ComicElement& balloon = page.elements[1];
        EXPECT_EQ(*ids, (QSet<QUuid>{balloon.id, lettering.id})) << c.name;
        EXPECT_EQ(page.elements[2].id, lettering.id) << "drawn just beneath the lettering";
        EXPECT_EQ(balloon.kind, ComicElementKind::balloon);
        EXPECT_EQ(balloon.frame, c.balloon) << c.name;
        EXPECT_TRUE(balloon.groupID && *balloon.groupID != lettering.groupID);
        EXPECT_EQ(page.elements[2].groupID, balloon.groupID);
        EXPECT_TRUE(balloon.text.isEmpty());
        EXPECT_EQ(balloon.balloonTails, QList<ComicBalloonTail>());
        EXPECT_EQ(balloon.balloonBubbleCount, 1);
        EXPECT_EQ(balloon.rotationDegrees, 0) << "the lettering's rotation is not copied";

        ComicProject project;
        project.pages = {page};
        EXPECT_NO_THROW(project.validateForLoading()) << c.name;
    }
}

TEST(ComicLetteringEnvelope, OnlyLetteringQualifies)
{
    ComicPage page = ComicPage::blank(1);
    const ComicElement caption = elementAt(ComicElementKind::caption, {10, 10, 100, 40});
    page.elements = {caption};
    const ComicPage before = page;
    EXPECT_EQ(page.envelopLettering(caption.id), std::nullopt);
    EXPECT_EQ(page.envelopLettering(QUuid::createUuid()), std::nullopt);
    EXPECT_EQ(page, before);
}
}
