/*
 * Pins down how ruler guides are added, moved and removed, and how an absent guide list differs
 * from an empty one. The page's guides are optional: tests start from pageWithoutGuideList and
 * read the outcome through positions. Adding clamps onto the page first and then tests the
 * distance to guides on the same axis, whereas moving clamps but skips the distance test. Calls
 * that are refused or find no guide must leave the page equal to its former state.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Model/ComicPage.h"
#include "Model/ComicProject.h"
#include "OvlinKit/TestSupport.h"

namespace {
using OvlinTest::kNaN;
using OvlinTest::kInf;

ComicPage pageWithoutGuideList()
{
    ComicPage page = ComicPage::blank(1); // 612 x 792
    // Makes the list absent whatever a blank page starts with, so a test can see which calls bring
    // it into being.
    page.guides.reset();
    return page;
}

// Reports an absent list as empty, so a test that cares about the difference must check
// page.guides itself. Positions come in list order, which is the order of adding.
QList<double> positions(const ComicPage& page)
{
    QList<double> result;
    for (const auto& guide : page.guides.value_or(QList<ComicGuide>()))
        result.append(guide.position);
    return result;
}

TEST(ComicGuides, AddClampsOntoThePageAndKeepsHalfAPointApart)
{
    ComicPage page = pageWithoutGuideList();
    // A vertical guide is limited by the page width, so 700 becomes 612.
    const auto first = page.addGuide(ComicGuideAxis::vertical, 700);
    ASSERT_TRUE(first);
    ASSERT_TRUE(page.guides) << "the first guide makes the list present";
    EXPECT_EQ(page.guides->first().id, *first);
    EXPECT_EQ(page.guides->first().axis, ComicGuideAxis::vertical);
    EXPECT_EQ(positions(page), QList<double>{612});
    EXPECT_TRUE(page.addGuide(ComicGuideAxis::horizontal, -5));
    EXPECT_EQ(positions(page), (QList<double>{612, 0}));

    // The cases run in order on the same page and build on each other. The first shows that
    // clamping precedes the distance test: 650 is far from 612, but becomes 612 and meets the
    // guide there. A gap of 0.4 is too small, and 0.5 is just enough.
    const struct {
        const char* name;
        ComicGuideAxis axis;
        double position;
        bool added;
    } cases[] = {
        {"clamped onto the guide at 612", ComicGuideAxis::vertical, 650, false},
        {"0.4 from a vertical guide", ComicGuideAxis::vertical, 612 - 0.4, false},
        {"exactly 0.5 is accepted", ComicGuideAxis::vertical, 611.5, true},
        {"the other axis does not matter", ComicGuideAxis::horizontal, 611.5, true},
        {"not a number", ComicGuideAxis::vertical, kNaN, false},
        {"infinite", ComicGuideAxis::horizontal, kInf, false},
    };
    for (const auto& c : cases) {
        const ComicPage before = page;
        const auto id = page.addGuide(c.axis, c.position);
        EXPECT_EQ(id.has_value(), c.added) << c.name;
        if (!c.added) {
            EXPECT_EQ(page, before) << c.name;
        }
    }
    // The two guides at 611.5 lie on different axes, so they do not collide.
    EXPECT_EQ(positions(page), (QList<double>{612, 0, 611.5, 611.5}));

    ComicPage untouched = pageWithoutGuideList();
    EXPECT_FALSE(untouched.addGuide(ComicGuideAxis::vertical, kNaN));
    EXPECT_FALSE(untouched.guides) << "a refused guide leaves an absent list absent";
}

TEST(ComicGuides, AddRefusesTheGuideLoadingWouldReject)
{
    ComicPage page = pageWithoutGuideList();
    // Alternating axes puts neighbours on one axis 2 points apart, clear of the half point
    // minimum, so the limit on the count is what the next call runs into.
    for (int i = 0; i < ComicProject::maximumGuideCountPerPage; ++i)
        ASSERT_TRUE(page.addGuide(i % 2 ? ComicGuideAxis::vertical : ComicGuideAxis::horizontal, i));
    const ComicPage full = page;
    EXPECT_FALSE(page.addGuide(ComicGuideAxis::vertical, 600));
    EXPECT_EQ(page, full);

    ComicProject project;
    project.pages = {page};
    EXPECT_NO_THROW(project.validateForLoading());
}

TEST(ComicGuides, MoveClampsOnItsOwnAxisWithoutSpacingTest)
{
    ComicPage page = pageWithoutGuideList();
    const QUuid a = *page.addGuide(ComicGuideAxis::horizontal, 100);
    const QUuid b = *page.addGuide(ComicGuideAxis::horizontal, 200);

    // The height of 792 is the limit here, not the width of 612.
    page.moveGuide(a, 1000);
    EXPECT_EQ(positions(page), (QList<double>{792, 200})) << "a horizontal guide stops at the height";
    page.moveGuide(a, 200);
    EXPECT_EQ(positions(page), (QList<double>{200, 200})) << "onto another guide, keeping its place";
    page.moveGuide(b, -3);
    EXPECT_EQ(positions(page), (QList<double>{200, 0}));

    const ComicPage before = page;
    page.moveGuide(a, kNaN);
    page.moveGuide(QUuid::createUuid(), 50);
    page.removeGuide(QUuid::createUuid());
    EXPECT_EQ(page, before) << "a position that is not a number or an unknown id changes nothing";

    // Moving or removing one guide must not create the list, in contrast to removeAllGuides.
    ComicPage absent = pageWithoutGuideList();
    absent.moveGuide(a, 50);
    absent.removeGuide(a);
    EXPECT_FALSE(absent.guides);
}

TEST(ComicGuides, RemoveOneOrAll)
{
    ComicPage page = pageWithoutGuideList();
    const QUuid a = *page.addGuide(ComicGuideAxis::vertical, 10);
    page.addGuide(ComicGuideAxis::vertical, 20);
    page.addGuide(ComicGuideAxis::horizontal, 30);
    // The remaining guides keep their relative order.
    page.removeGuide(a);
    EXPECT_EQ(positions(page), (QList<double>{20, 30}));
    page.removeAllGuides();
    ASSERT_TRUE(page.guides);
    EXPECT_TRUE(page.guides->isEmpty());

    ComicPage absent = pageWithoutGuideList();
    absent.removeAllGuides();
    ASSERT_TRUE(absent.guides) << "removing all leaves a present, empty list";
    EXPECT_TRUE(absent.guides->isEmpty());
}
}
