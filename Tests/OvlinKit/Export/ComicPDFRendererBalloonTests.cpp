#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>

#include "Export/ComicPDFRenderer.h"
#include "Export/ComicShapeGeometry.h"
#include "OvlinKit/TestSupport.h"

namespace {

using ComicShapeGeometry::BalloonShape;

const QRectF rect(10, 20, 200, 100);

ComicBalloonTail tail(double anchor, double length, double width = 0.28, bool reversed = false,
                      double bend = 0)
{
    return {QUuid::createUuid(), anchor, length, width, reversed, bend};
}

ComicElement balloon(std::optional<QList<ComicBalloonTail>> tails, std::optional<qint64> bubbles = std::nullopt)
{
    ComicElement element = OvlinTest::elementAt(ComicElementKind::balloon, CanvasRect(10, 20, 200, 100));
    element.balloonTails = std::move(tails);
    element.balloonTailAnchor.reset();
    element.balloonTailLength.reset();
    element.balloonTailWidth.reset();
    element.balloonTailReversed.reset();
    element.balloonBubbleCount = bubbles;
    return element;
}

BalloonShape shapeOf(const ComicElement& element)
{
    return ComicShapeGeometry::balloonShape(rect, element.effectiveBalloonTails(), element.balloonBubbleCount);
}

void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.left(), expected.left(), 1e-9);
    EXPECT_NEAR(actual.top(), expected.top(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

TEST(ComicPDFRendererBalloonTest, TailsReserveTheBottomOfTheRectangle)
{
    // No tails: the body is the rectangle inset by 2, and the path is that ellipse alone.
    const ComicElement plain = balloon(QList<ComicBalloonTail>());
    expectRect(shapeOf(plain).body, rect.adjusted(2, 2, -2, -2));
    EXPECT_TRUE(shapeOf(plain).tails.isEmpty());
    expectRect(ComicPDFRenderer::balloonPath(rect, plain).boundingRect(), rect.adjusted(2, 2, -2, -2));

    // No list and no single-tail fields: one tail of length 0.22.
    const BalloonShape older = shapeOf(balloon(std::nullopt));
    ASSERT_EQ(older.tails.size(), 1);
    EXPECT_NEAR(older.body.height(), (1 - 0.22) * 100 - 4, 1e-9);
    EXPECT_NEAR(older.tails.first().baseStart.x() + older.tails.first().baseEnd.x(),
                2 * (12 + 196 * 0.38), 1e-9);

    const struct {
        double longest;
        double reserve;
    } reserves[] = {{0.9, 0.48}, {0.01, 0.08}, {0.3, 0.3}, {qQNaN(), 0.08}, {1e300, 0.48}};
    for (const auto& row : reserves) {
        const BalloonShape shape = shapeOf(balloon(QList{tail(0.5, 0.005), tail(0.3, row.longest)}));
        EXPECT_NEAR(shape.body.height(), (1 - row.reserve) * 100 - 4, 1e-9) << row.longest;
    }
}

TEST(ComicPDFRendererBalloonTest, AllTailsSetTheReserveButTwelveAreDrawn)
{
    QList<ComicBalloonTail> tails;
    for (int i = 0; i < 14; ++i)
        tails.append(tail(0.5, 0.1));
    tails.append(tail(0.5, 0.4)); // the fifteenth, longest
    const BalloonShape shape = shapeOf(balloon(tails));
    EXPECT_EQ(shape.tails.size(), 12);
    EXPECT_NEAR(shape.body.height(), 0.6 * 100 - 4, 1e-9);

    // Ten thousand tails stay cheap.
    const QList<ComicBalloonTail> many(10'000, tail(0.5, 0.2));
    EXPECT_EQ(shapeOf(balloon(many)).tails.size(), 12);
}

TEST(ComicPDFRendererBalloonTest, BubblesTrailAlongTheBottomOfTheBody)
{
    const struct {
        std::optional<qint64> count;
        qsizetype circles;
    } rows[] = {{std::nullopt, 0}, {1, 0}, {2, 1}, {3, 2}, {20, 11}, {qint64(1) << 62, 11}, {-5, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(shapeOf(balloon(QList<ComicBalloonTail>(), row.count)).bubbles.size(), row.circles);

    const BalloonShape three = shapeOf(balloon(QList<ComicBalloonTail>(), 3));
    const QRectF& body = three.body;
    // t = 1: the last circle centred at 88 % of the body's width, 0.10 of its height across.
    const QRectF last = three.bubbles.last();
    EXPECT_NEAR(last.center().x(), body.left() + body.width() * 0.88, 1e-9);
    EXPECT_NEAR(last.width(), std::max(0.10 * body.height(), 7.0), 1e-9);
    EXPECT_NEAR(last.top(), body.bottom() - 0.42 * last.height(), 1e-9);

    // A short body never makes a bubble smaller than 7 points.
    ComicElement flat = balloon(QList<ComicBalloonTail>(), 12);
    const BalloonShape small = ComicShapeGeometry::balloonShape(QRectF(0, 0, 100, 20),
                                                                flat.effectiveBalloonTails(), 12);
    for (const QRectF& bubble : small.bubbles)
        EXPECT_GE(bubble.width(), 7);
}

TEST(ComicPDFRendererBalloonTest, TailBaseAndTipFollowTheirClampedValues)
{
    // Anchor 0.05 is drawn at 0.12 of the body; width 0.9 at 0.6 (a half base of 0.15 body widths).
    const BalloonShape shape = shapeOf(balloon(QList{tail(0.05, 0.2, 0.9)}));
    const auto& t = shape.tails.first();
    const double bodyWidth = shape.body.width();
    EXPECT_NEAR((t.baseStart.x() + t.baseEnd.x()) / 2, shape.body.left() + 0.12 * bodyWidth, 1e-9);
    EXPECT_NEAR(t.baseEnd.x() - t.baseStart.x(), 2 * 0.15 * bodyWidth, 1e-9);
    EXPECT_NEAR(t.baseStart.y(), shape.body.bottom() - 5, 1e-9);
    EXPECT_NEAR(t.baseEnd.y(), shape.body.bottom() - 7, 1e-9);
    EXPECT_NEAR(t.tip.y(), rect.bottom() - 2, 1e-9);

    // Reversed at 0.3: the base stays at 0.3, the tip starts from 0.7 and leans right.
    const auto reversed = shapeOf(balloon(QList{tail(0.3, 0.2, 0.28, true)})).tails.first();
    EXPECT_NEAR((reversed.baseStart.x() + reversed.baseEnd.x()) / 2, shape.body.left() + 0.3 * bodyWidth, 1e-9);
    EXPECT_NEAR(reversed.tip.x(), rect.left() + rect.width() * (0.7 + 0.65 * 0.2), 1e-9);
    const auto plain = shapeOf(balloon(QList{tail(0.3, 0.2)})).tails.first();
    EXPECT_NEAR(plain.tip.x(), rect.left() + rect.width() * (0.3 - 0.65 * 0.2), 1e-9);

    // Bend moves the tip by 0.15 and the control point by 0.2 of the width.
    const auto bent = shapeOf(balloon(QList{tail(0.6, 0.2, 0.28, false, 0.5)})).tails.first();
    EXPECT_NEAR(bent.tip.x(), rect.left() + rect.width() * (0.6 + 0.13 + 0.075), 1e-9);
    EXPECT_NEAR(bent.control.x(), ((bent.baseStart.x() + bent.baseEnd.x()) / 2 + bent.tip.x()) / 2 + 20, 1e-9);

    // Tips that would leave the rectangle stop 2 points inside it.
    const auto right = shapeOf(balloon(QList{tail(0.88, 1)})).tails.first();
    EXPECT_NEAR(right.tip.x(), rect.right() - 2, 1e-9);
    const auto left = shapeOf(balloon(QList{tail(0.12, 1)})).tails.first();
    EXPECT_NEAR(left.tip.x(), rect.left() + 2, 1e-9);
}

TEST(ComicPDFRendererBalloonTest, OutsideValuesGiveFiniteShapes)
{
    const double nan = qQNaN();
    const double huge = std::numeric_limits<double>::max();
    for (const ComicBalloonTail& odd : {tail(nan, nan, nan, false, nan), tail(huge, huge, huge, true, huge),
                                        tail(-huge, -huge, -huge, false, -huge)}) {
        const QPainterPath path = ComicPDFRenderer::balloonPath(rect, balloon(QList{odd}, qint64(1) << 62));
        const QRectF bounds = path.boundingRect();
        EXPECT_TRUE(std::isfinite(bounds.width()) && std::isfinite(bounds.height()));
        EXPECT_LE(bounds.bottom(), rect.bottom() + 1e-9);
    }
}

// The tail winds with the body, so the body's fill runs on into the tail: the pixel in the tail
// base, inside the ellipse, is filled, not cut out.
TEST(ComicPDFRendererBalloonTest, TailBaseIsFilledUnderTheNonzeroRule)
{
    // Tails leaning left and right wind opposite ways as built; both must end up with the body.
    for (double anchor : {0.3, 0.5, 0.7}) {
        const ComicElement element = balloon(QList{tail(anchor, 0.3, 0.4)});
        const QPainterPath path = ComicPDFRenderer::balloonPath(rect, element);
        QImage image(240, 140, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.fillPath(path, Qt::black);
        }
        const BalloonShape shape = shapeOf(element);
        const QPointF base((shape.tails.first().baseStart.x() + shape.tails.first().baseEnd.x()) / 2,
                           shape.body.bottom() - 4.5);
        EXPECT_EQ(image.pixelColor(base.toPoint()).alpha(), 255) << anchor;
        // Halfway between the curved side's middle and the straight side's middle lies in the tail.
        const auto& t = shape.tails.first();
        const QPointF curveMiddle = 0.25 * t.baseStart + 0.5 * t.control + 0.25 * t.tip;
        const QPointF inTail = (curveMiddle + (t.tip + t.baseEnd) / 2) / 2;
        EXPECT_EQ(image.pixelColor(inTail.toPoint()).alpha(), 255) << anchor;
    }
}

}
