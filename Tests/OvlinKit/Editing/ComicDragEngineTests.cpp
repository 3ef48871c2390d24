/*
 * Checks how a drag's delta is limited so that the box around all moving frames stays on the page.
 * One delta is returned for the whole group, so the frames keep their distances from each other.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Editing/ComicDragEngine.h"
#include "OvlinKit/TestSupport.h"

namespace {
using OvlinTest::kInf;
using OvlinTest::kNaN;

TEST(ComicDragEngine, KeepsTheBoxOfAllMovingFramesOnThePage)
{
    const CanvasSize page{612, 792};
    // A box from 600 to 620 on a page 612 wide may move by -600 to -8, so 30 becomes -8. The same
    // range turns a zero delta into 10 for a frame at -10.
    const struct {
        const char* name;
        CanvasPoint delta;
        QList<CanvasRect> frames;
        CanvasPoint expected;
    } cases[] = {
        {"sticks out on the right: pulled back", {30, 0}, {{600, 10, 20, 20}}, {-8, 0}},
        {"box of two starts at 10", {-50, 0}, {{10, 10, 100, 100}, {400, 10, 100, 100}}, {-10, 0}},
        {"box wider than the page: x frozen, y limited", {50, -100}, {{-40, 20, 700, 50}}, {0, -20}},
        {"partly off the left edge, zero delta", {0, 0}, {{-10, 10, 20, 20}}, {10, 0}},
        {"free move", {5, 7}, {{100, 100, 20, 20}}, {5, 7}},
        {"no frames", {5, 7}, {}, {0, 0}},
        {"infinite delta", {kInf, 0}, {{100, 100, 20, 20}}, {0, 0}},
        {"NaN delta", {0, kNaN}, {{100, 100, 20, 20}}, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComicDragEngine::constrainedDelta(c.delta, c.frames, page), c.expected) << c.name;
    // An unusable page width stops both axes, whereas a bad frame coordinate stops only its own.
    EXPECT_EQ(ComicDragEngine::constrainedDelta({5, 5}, {{100, 100, 20, 20}}, {kNaN, 792}),
              (CanvasPoint{0, 0}));
    // A frame that is not a number freezes its axes instead of producing NaN.
    EXPECT_EQ(ComicDragEngine::constrainedDelta({5, 5}, {{kNaN, 100, 20, 20}}, page),
              (CanvasPoint{0, 5}));
}
}
