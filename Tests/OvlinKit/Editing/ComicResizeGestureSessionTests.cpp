/*
 * Drags the edges of a frame through a session that holds the frame as it was at the start and the
 * edges in hand. frame() works out the rectangle for a translation and page size, while step()
 * puts that rectangle into a copy of an element. Because the session keeps the origin,
 * translations are totals since the start and not increments.
 */
#include <gtest/gtest.h>

#include "Editing/ComicResizeGestureSession.h"
#include "Model/ComicElement.h"

namespace {

using Edges = ComicResizeEdges;

const CanvasSize letter{612, 792};

// A corner handle is simply two edges, each of which follows its own axis.
const Edges topLeft{Edges::left, Edges::top};
const Edges topRight{Edges::right, Edges::top};
const Edges bottomRight{Edges::right, Edges::bottom};
const Edges bottomLeft{Edges::left, Edges::bottom};

}

// Every handle's edges, once held by the 40-point minimum and once by the page.
TEST(ComicResizeGestureSession, EachHandleStopsAtTheMinimumSizeAndThePage)
{
    // The right edge is at 110 and the bottom at 90. The minimum thus stops the left edge at 70
    // and the top at 50, while the page allows a width of up to 602 and a height of up to 782.
    const CanvasRect start{10, 10, 100, 80};
    const struct {
        const char* name;
        Edges edges;
        CanvasPoint translation;
        CanvasRect expected;
    } cases[] = {
        {"top left past the bottom right", topLeft, {80, 60}, {70, 50, 40, 40}},
        {"top left off the page", topLeft, {-30, -30}, {0, 0, 110, 90}},
        {"top past the bottom; x is ignored", Edges::top, {50, 70}, {10, 50, 100, 40}},
        {"top off the page", Edges::top, {0, -100}, {10, 0, 100, 90}},
        {"top right past the bottom left", topRight, {-200, 100}, {10, 50, 40, 40}},
        {"top right off the page", topRight, {600, -50}, {10, 0, 602, 90}},
        {"right past the left", Edges::right, {-95, 0}, {10, 10, 40, 80}},
        {"right cut at the page", Edges::right, {600, 0}, {10, 10, 602, 80}},
        {"bottom right past the left", bottomRight, {-90, 0}, {10, 10, 40, 80}},
        {"bottom right off the page", bottomRight, {600, 800}, {10, 10, 602, 782}},
        {"bottom past the top", Edges::bottom, {0, -70}, {10, 10, 100, 40}},
        {"bottom cut at the page", Edges::bottom, {0, 800}, {10, 10, 100, 782}},
        {"bottom left past the top right", bottomLeft, {95, -60}, {70, 10, 40, 40}},
        {"bottom left off the page", bottomLeft, {-50, 800}, {0, 10, 110, 782}},
        {"left past the right", Edges::left, {95, 0}, {70, 10, 40, 80}},
        {"left off the page", Edges::left, {-50, 0}, {0, 10, 110, 80}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComicResizeGestureSession(start, c.edges).frame(c.translation, letter), c.expected) << c.name;
}

// The whole frame, not only the dragged edges, ends on the page and at least 40 x 40.
TEST(ComicResizeGestureSession, AFrameOffThePageOrUnderTheMinimumIsBroughtBack)
{
    // In the second case the right edge goes from 40 to 50 and the left is brought from -20 to 0,
    // leaving a width of 50. In the third the fixed corner is (120, 120), so the dragged one is
    // pushed out to 80. In the last the minimum outranks the page: 40 x 40 on a page of 30 x 30.
    const struct {
        const char* name;
        CanvasRect start;
        Edges edges;
        CanvasPoint translation;
        CanvasSize page;
        CanvasRect expected;
    } cases[] = {
        {"past the right edge and 30 high, by its left edge", {580, 0, 50, 30}, Edges::left, {0, 0}, letter,
         {580, 0, 40, 40}},
        {"left of the page, by its right edge", {-20, 100, 60, 60}, Edges::right, {10, 0}, letter,
         {0, 100, 50, 60}},
        {"20 x 20, by its top-left corner", {100, 100, 20, 20}, topLeft, {5, 5}, letter, {80, 80, 40, 40}},
        {"a page smaller than the minimum", {0, 0, 30, 30}, bottomRight, {5, 5}, {30, 30}, {0, 0, 40, 40}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComicResizeGestureSession(c.start, c.edges).frame(c.translation, c.page), c.expected) << c.name;
}

TEST(ComicResizeGestureSession, EveryStepStartsFromTheOriginAndChangesOnlyTheFrame)
{
    ComicElement element = ComicElement::make(ComicElementKind::caption, {60, 50});
    element.frame = {10, 10, 100, 80};
    element.rotationDegrees = 30;
    const ComicResizeGestureSession session(element.frame, bottomRight);
    const ComicElement first = session.step(element, {50, 50}, letter);
    // The page of the first step has a frame of 150 x 130, yet this gives 100 + 20 by 80 - 10. The
    // translation is applied as it comes, not turned by the element's 30 degrees.
    const ComicElement second = session.step(first, {20, -10}, letter);
    EXPECT_EQ(second.frame, CanvasRect(10, 10, 120, 70));
    EXPECT_EQ(session.origin(), CanvasRect(10, 10, 100, 80));
    // With the old frame put back, comparing whole elements shows that nothing else changed, the
    // rotation included.
    ComicElement unchanged = second;
    unchanged.frame = element.frame;
    EXPECT_EQ(unchanged, element);
}
