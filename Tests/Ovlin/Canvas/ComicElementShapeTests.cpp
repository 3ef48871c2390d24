#include <gtest/gtest.h>

#include "Canvas/ComicElementShape.h"
#include "Ovlin/Canvas/CanvasTestSupport.h"

using namespace CanvasTestSupport;

namespace {

const QRectF shapeFrame(10, 20, 200, 100);
const QList<CanvasPoint> triangle{{0, 0}, {1, 0}, {0.5, 1}};

ComicElementShape shapeOf(std::optional<QList<QList<CanvasPoint>>> compound,
                          std::optional<QList<CanvasPoint>> freeform, double radius = 0)
{
    ComicElement element;
    element.compoundPaths = std::move(compound);
    element.freeformPoints = std::move(freeform);
    element.cornerRadius = radius;
    return {element};
}

// The extent of a continuous corner along each edge, in radii.
constexpr double extent = 1.528665;

}

TEST(ComicElementShapeTest, CompoundContoursWinEvenWhenNoneIsDrawn)
{
    const QList<QList<CanvasPoint>> shortOnes{{{0, 0}, {1, 1}}, {{0.5, 0.5}}, {}};
    EXPECT_TRUE(shapeOf(shortOnes, triangle, 12).path(shapeFrame).isEmpty());

    QList<QList<CanvasPoint>> mixed = shortOnes;
    mixed.append(triangle);
    mixed.append({{0, 0}, {0.2, 0}, {0.2, 0.2}, {0, 0.2}});
    const QPainterPath path = shapeOf(mixed, std::nullopt).path(shapeFrame);
    EXPECT_EQ(subpathCount(path), 2);
    EXPECT_TRUE(hasVertex(path, {110, 120}));
    EXPECT_TRUE(hasVertex(path, {50, 40}));
}

TEST(ComicElementShapeTest, EmptyCompoundListFallsThroughToFreeformThenFrame)
{
    const QPainterPath polygon = shapeOf(QList<QList<CanvasPoint>>(), triangle, 12).path(shapeFrame);
    EXPECT_EQ(subpathCount(polygon), 1);
    EXPECT_TRUE(hasVertex(polygon, {10, 20}));
    EXPECT_TRUE(hasVertex(polygon, {110, 120}));

    // Two freeform points are no polygon: the rounded frame is drawn.
    for (const auto& freeform : {std::optional<QList<CanvasPoint>>(), std::optional(QList<CanvasPoint>{{0, 0}, {1, 1}})}) {
        const QPainterPath framed = shapeOf(QList<QList<CanvasPoint>>(), freeform, 12).path(shapeFrame);
        EXPECT_EQ(framed.boundingRect(), shapeFrame);
        EXPECT_TRUE(hasVertex(framed, {10 + extent * 12, 20}));
    }
}

TEST(ComicElementShapeTest, NegativeOrZeroRadiusGivesSquareCorners)
{
    for (const double radius : {-8.0, 0.0}) {
        const QPainterPath path = shapeOf(std::nullopt, std::nullopt, radius).path(shapeFrame);
        for (const QPointF corner : {shapeFrame.topLeft(), shapeFrame.topRight(), shapeFrame.bottomRight(), shapeFrame.bottomLeft()})
            EXPECT_TRUE(hasVertex(path, corner)) << radius;
    }
}

// A continuous corner leaves the straight edge farther from the corner than an arc of the same
// radius would, and the curve starts along the edge (its first control point on it), so the
// bend eases in; it never reaches past half the shorter side.
TEST(ComicElementShapeTest, CornersAreContinuousAndHeldToHalfTheShorterSide)
{
    const QPainterPath path = shapeOf(std::nullopt, std::nullopt, 20).path(shapeFrame);
    EXPECT_EQ(path.boundingRect(), shapeFrame);
    EXPECT_FALSE(path.contains(QPointF(11, 21)));
    EXPECT_TRUE(path.contains(QPointF(30, 40)));
    bool easesIn = false;
    for (int i = 0; i + 1 < path.elementCount(); ++i) {
        const QPainterPath::Element end = path.elementAt(i);
        const QPainterPath::Element control = path.elementAt(i + 1);
        if (std::abs(end.x - (shapeFrame.right() - extent * 20)) < 1e-9 && std::abs(end.y - shapeFrame.top()) < 1e-9
            && control.type == QPainterPath::CurveToElement)
            easesIn = std::abs(control.y - shapeFrame.top()) < 1e-9;
    }
    EXPECT_TRUE(easesIn);

    const QPainterPath capsule = shapeOf(std::nullopt, std::nullopt, 500).path(shapeFrame);
    EXPECT_EQ(capsule.boundingRect(), shapeFrame);
    EXPECT_TRUE(hasVertex(capsule, {shapeFrame.left() + 50, shapeFrame.top()}));
    EXPECT_TRUE(capsule.contains(shapeFrame.center()));
}
