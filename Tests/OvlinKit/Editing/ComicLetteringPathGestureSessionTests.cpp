#include <gtest/gtest.h>

#include "Editing/ComicLetteringPathGestureSession.h"

namespace {

ComicElement pathLettering(std::optional<QList<CanvasPoint>> path, double rotation = 0)
{
    ComicElement element = ComicElement::make(ComicElementKind::lettering, {200, 150});
    element.frame = {100, 100, 200, 100};
    element.letteringMode = ComicLetteringMode::path;
    element.letteringPath = std::move(path);
    element.rotationDegrees = rotation;
    return element;
}

void expectPath(const QList<CanvasPoint>& actual, const QList<CanvasPoint>& expected, const char* name)
{
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (qsizetype i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << name << " point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9) << name << " point " << i;
    }
}

}

// Drags on a 200 x 100 frame: the point moves by the translation over the frame's size, held to
// the frame; fewer than two stored points store the four default ones with the dragged one moved.
TEST(ComicLetteringPathGestureSession, APointMovesFromItsOriginWithinTheFrame)
{
    const QList<CanvasPoint> two{{0.34, 0.34}, {0.5, 0.5}};
    const struct {
        const char* name;
        std::optional<QList<CanvasPoint>> stored;
        double rotation;
        int index;
        CanvasPoint translation;
        QList<CanvasPoint> expected;
    } cases[] = {
        {"no stored path", std::nullopt, 0, 1, {50, 0},
         {{0.08, 0.68}, {0.59, 0.34}, {0.66, 0.34}, {0.92, 0.68}}},
        {"one stored point", QList<CanvasPoint>{{0.5, 0.5}}, 0, 3, {-20, 10},
         {{0.08, 0.68}, {0.34, 0.34}, {0.66, 0.34}, {0.82, 0.78}}},
        {"past the top left", two, 0, 0, {-1000, -1000}, {{0, 0}, {0.5, 0.5}}},
        {"past the bottom right", two, 0, 0, {1000, 1000}, {{1, 1}, {0.5, 0.5}}},
        {"past the left only", two, 0, 0, {-1000, 20}, {{0, 0.54}, {0.5, 0.5}}},
        {"past the top only", two, 0, 0, {100, -500}, {{0.84, 0}, {0.5, 0.5}}},
        // Turned a quarter clockwise, down the page is along the frame's own x axis.
        {"a quarter turn", two, 90, 1, {0, 50}, {{0.34, 0.34}, {0.75, 0.5}}},
    };
    for (const auto& c : cases) {
        const ComicElement element = pathLettering(c.stored, c.rotation);
        const std::optional<ComicLetteringPathGestureSession> session
            = ComicLetteringPathGestureSession::begin(element, c.index);
        ASSERT_TRUE(session) << c.name;
        // A change in between counts for nothing: each starts from the origin.
        ComicElement moved = element;
        moved.letteringPath = session->path(element, {7, 7});
        ASSERT_TRUE(moved.letteringPath) << c.name;
        const std::optional<QList<CanvasPoint>> path = session->path(moved, c.translation);
        ASSERT_TRUE(path) << c.name;
        expectPath(*path, c.expected, c.name);
    }
}

TEST(ComicLetteringPathGestureSession, NoPointOrNoFrameGivesNothing)
{
    const ComicElement element = pathLettering(std::nullopt);
    EXPECT_FALSE(ComicLetteringPathGestureSession::begin(element, 4));
    EXPECT_FALSE(ComicLetteringPathGestureSession::begin(element, -1));

    const auto session = ComicLetteringPathGestureSession::begin(element, 2);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->origin(), (CanvasPoint{0.66, 0.34}));
    ComicElement flat = element;
    flat.frame.size.height = 0;
    EXPECT_FALSE(session->path(flat, {10, 10}));
    // A stored path that no longer reaches the dragged point.
    ComicElement shorter = element;
    shorter.letteringPath = QList<CanvasPoint>{{0, 0}, {1, 1}};
    EXPECT_FALSE(session->path(shorter, {10, 10}));
}
