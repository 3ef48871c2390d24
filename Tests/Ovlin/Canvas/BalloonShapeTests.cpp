/*
 * Checks the outline a balloon is drawn with through the path's vertices, subpath count and
 * bounds, and in the last test through filled pixels. The expected positions are worked out from
 * the frame: the body is inset two points, and tails reserve a share of the frame's height below
 * it. Body, tails and puffs are separate subpaths, which is why counting subpaths tells how many
 * of them were added.
 */
#include <QPainter>
#include <gtest/gtest.h>

#include "Canvas/BalloonShape.h"
#include "Ovlin/Canvas/CanvasTestSupport.h"

using namespace CanvasTestSupport;

namespace {

ComicBalloonTail tail(double anchor, double length, double width = 0.28, bool reversed = false, double bend = 0)
{
    return {QUuid::createUuid(), anchor, length, width, reversed, bend};
}

// Its origin is not zero, so a path that lost the frame's offset would fail the position checks.
const QRectF frame(10, 20, 200, 100);

}

TEST(BalloonShapeTest, WithoutTailsOrBubblesIsOneEllipseInsetTwoPoints)
{
    const QPainterPath path = BalloonShape{{}, 1}.path(frame);
    EXPECT_EQ(subpathCount(path), 1);
    const QRectF bounds = path.boundingRect();
    EXPECT_NEAR(bounds.left(), 12, 1e-9);
    EXPECT_NEAR(bounds.top(), 22, 1e-9);
    EXPECT_NEAR(bounds.width(), 196, 1e-9);
    EXPECT_NEAR(bounds.height(), 96, 1e-9);
}

TEST(BalloonShapeTest, TailTipLeansAwayFromTheNearerSideAndMirrorsWhenReversed)
{
    // A length of 0.3 leaves the body 0.7 of the height: 20 + 2 + 70 - 4 = 88. The base reaches
    // 13.72 either side of 12 + 58.8 = 70.8.
    const double bodyBottom = frame.top() + 2 + (1 - 0.3) * frame.height() - 4;
    const double baseCentre = frame.left() + 2 + 196 * 0.3;
    const double halfBase = 196 * 0.28 * 0.25;
    for (const bool reversed : {false, true}) {
        const QPainterPath path = BalloonShape{{tail(0.3, 0.3, 0.28, reversed)}, 1}.path(frame);
        // The tip is at 10 + 21 = 31, or at 10 + 179 = 189 when reversed: mirrored about the
        // frame's middle at 110.
        const double tipX = frame.left() + frame.width() * (reversed ? 0.895 : 0.105);
        EXPECT_TRUE(hasVertex(path, {tipX, frame.bottom() - 2}, 1e-9)) << "reversed " << reversed;
        // The base stays at the anchor either way.
        EXPECT_TRUE(hasVertex(path, {baseCentre - halfBase, bodyBottom - 5}));
        EXPECT_TRUE(hasVertex(path, {baseCentre + halfBase, bodyBottom - 7}));
    }
}

TEST(BalloonShapeTest, LongTailReservesAtMostHalfTheHeightAndStopsInsideTheFrame)
{
    const QPainterPath path = BalloonShape{{tail(0.3, 2)}, 1}.path(frame);
    // A length of 2 would ask for twice the frame's height. The reserve is held at 0.48, so the
    // bottom is 20 + 2 + 52 - 4 = 70.
    const double bodyBottom = frame.top() + 2 + (1 - 0.48) * frame.height() - 4;
    EXPECT_TRUE(hasVertex(path, {frame.left() + 2, frame.bottom() - 2}));
    const double halfBase = 196 * 0.28 * 0.25;
    EXPECT_TRUE(hasVertex(path, {frame.left() + 2 + 196 * 0.3 - halfBase, bodyBottom - 5}));
}

TEST(BalloonShapeTest, ThirteenthTailIsNotDrawnButSetsTheReserve)
{
    QList<ComicBalloonTail> tails;
    for (int i = 0; i < 12; ++i)
        tails.append(tail(0.12 + 0.06 * i, 0.1));
    // Its 0.4 counts for the reserve although it is not drawn: the bottom is 20 + 2 + 60 - 4 = 78,
    // where the others' 0.1 would give 108.
    tails.append(tail(0.5, 0.4));
    const QPainterPath path = BalloonShape{tails, 1}.path(frame);
    EXPECT_EQ(subpathCount(path), 1 + 12);
    const double bodyBottom = frame.top() + 2 + (1 - 0.4) * frame.height() - 4;
    const double halfBase = 196 * 0.28 * 0.25;
    EXPECT_TRUE(hasVertex(path, {frame.left() + 2 + 196 * 0.12 - halfBase, bodyBottom - 5}));
}

TEST(BalloonShapeTest, BubbleCountGivesOneFewerPuffsUpToEleven)
{
    const struct {
        qint64 bubbles;
        int puffs;
    } rows[] = {{-3, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {12, 11}, {20, 11}};
    // The body is one subpath; taking it off leaves the puffs.
    for (const auto& row : rows)
        EXPECT_EQ(subpathCount(BalloonShape{{}, row.bubbles}.path(frame)) - 1, row.puffs) << row.bubbles;
}

TEST(BalloonShapeTest, ElementWithoutTailListGetsOneDefaultTailAndOneBubble)
{
    ComicElement balloon;
    const BalloonShape shape = BalloonShape::forElement(balloon);
    ASSERT_EQ(shape.tails.size(), 1);
    EXPECT_EQ(shape.tails[0].anchor, 0.38);
    EXPECT_EQ(shape.tails[0].length, 0.22);
    EXPECT_EQ(shape.tails[0].width, 0.28);
    EXPECT_EQ(shape.bubbleCount, 1);
    // A list that is present but empty means no tails, so the default is not added.
    balloon.balloonTails = QList<ComicBalloonTail>();
    balloon.balloonBubbleCount = 4;
    EXPECT_TRUE(BalloonShape::forElement(balloon).tails.isEmpty());
    EXPECT_EQ(BalloonShape::forElement(balloon).bubbleCount, 4);
}

// Where a tail's base overlaps the body, both fill: a tail wound against the ellipse would
// cancel it there under the nonzero rule and punch a notch into the balloon.
TEST(BalloonShapeTest, TailBaseOverlappingTheBodyIsFilled)
{
    for (const bool reversed : {false, true}) {
        for (const double anchor : {0.3, 0.5, 0.7}) {
            const QRectF rect(0, 0, 200, 100);
            const QPainterPath path = BalloonShape{{tail(anchor, 0.3, 0.6, reversed)}, 3}.path(rect);
            const QImage image = render(200, 100, 1, [&](QPainter& painter) {
                // Without antialiasing a pixel is either filled or not, so a notch cannot pass as
                // a partly blended edge.
                painter.setRenderHint(QPainter::Antialiasing, false);
                painter.fillPath(path, Qt::black);
            });
            const double bodyBottom = 2 + 0.7 * 100 - 4;
            const double baseCentre = 2 + 196 * anchor;
            // Inside the body above its bottom and inside the tail just below its base.
            const QPoint overlap(int(baseCentre), int(bodyBottom - 5));
            ASSERT_TRUE(path.contains(QPointF(overlap) + QPointF(0.5, 0.5)));
            EXPECT_EQ(image.pixelColor(overlap), QColor(Qt::black)) << anchor << " reversed " << reversed;
        }
    }
}
