/*
 * Drives a marquee drag by feeding start and current points to one session and reading back a
 * normalised rectangle. The first update after construction or finish() settles whether the drag
 * selects or is blocked; later updates move only the far corner, and finish() returns the session
 * to its fresh state.
 */
#include <gtest/gtest.h>

#include "Editing/ComicMarqueeGestureSession.h"

namespace {
TEST(ComicMarqueeGestureSession, LatchesTheFirstStartUntilFinished)
{
    ComicMarqueeGestureSession session;
    EXPECT_EQ(session.update({10, 10}, {50, 30}, false), CanvasRect(10, 10, 40, 20));
    EXPECT_EQ(session.start(), (CanvasPoint{10, 10}));
    // Later starts and element flags are ignored once a start is latched.
    EXPECT_EQ(session.update({99, 99}, {0, 0}, true), CanvasRect(0, 0, 10, 10));
    EXPECT_FALSE(session.isBlocked());

    session.finish();
    EXPECT_EQ(session, ComicMarqueeGestureSession());
    EXPECT_EQ(session.update({5, 5}, {6, 8}, false), CanvasRect(5, 5, 1, 3));
}

TEST(ComicMarqueeGestureSession, StartingOnAnElementBlocksUntilFinished)
{
    ComicMarqueeGestureSession session;
    EXPECT_EQ(session.update({10, 10}, {50, 30}, true), std::nullopt);
    EXPECT_TRUE(session.isBlocked());
    // The flag is false by now, yet the answer from the first update still stands.
    EXPECT_EQ(session.update({10, 10}, {60, 40}, false), std::nullopt);
    EXPECT_EQ(session.start(), std::nullopt);

    session.finish();
    EXPECT_FALSE(session.isBlocked());
    EXPECT_EQ(session.update({10, 10}, {60, 40}, false), CanvasRect(10, 10, 50, 30));
}
}
