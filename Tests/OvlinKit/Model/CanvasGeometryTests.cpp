/*
 * Pins down the edge rules of the canvas geometry: rectangles are closed, so points and rectangles
 * that merely touch an edge count, while NaN and negative sizes contain nothing. Tables of named
 * cases drive the plain tests, and the rotated tests reuse one long bar whose turned outline is
 * easy to work out. The last tests cover derived values of a negative size and the agreement of
 * equality and hashing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Model/CanvasGeometry.h"

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct ContainsCase {
    const char* name;
    CanvasRect rect;
    CanvasPoint point;
    bool expected;
};

TEST(CanvasRect, ContainsIsInclusiveAndRejectsNaN)
{
    // Covers x from 10 to 110 and y from 20 to 70, both ends included.
    const CanvasRect r(10, 20, 100, 50);
    // In the negative-size cases the point does lie between the two edges: a width of -10 from x =
    // 5 spans -5 to 5, and x = 0 is inside that span. It is still refused, so sizes are not
    // normalised first.
    const ContainsCase cases[] = {
        {"inside", r, {50, 40}, true},
        {"left edge", r, {10, 40}, true},
        {"right edge", r, {110, 40}, true},
        {"top-left corner", r, {10, 20}, true},
        {"bottom-right corner", r, {110, 70}, true},
        {"just outside right", r, {110 + 1e-9, 40}, false},
        {"just above", r, {50, 20 - 1e-9}, false},
        {"zero width on segment", CanvasRect(5, 5, 0, 10), {5, 9}, true},
        {"zero width off segment", CanvasRect(5, 5, 0, 10), {5.0001, 9}, false},
        {"negative width", CanvasRect(5, 5, -10, 10), {0, 9}, false},
        {"negative height", CanvasRect(5, 5, 10, -10), {6, 0}, false},
        {"NaN x", r, {kNaN, 40}, false},
        {"NaN y", r, {50, kNaN}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rect.contains(c.point), c.expected) << c.name;
}

TEST(CanvasRect, IntersectsClosedRectangles)
{
    const CanvasRect a(0, 0, 10, 10);
    struct Case {
        const char* name;
        CanvasRect other;
        bool expected;
    } cases[] = {
        {"overlap", {5, 5, 10, 10}, true},
        {"shared edge", {10, 0, 10, 10}, true},
        {"shared corner", {10, 10, 5, 5}, true},
        {"gap", {10.000001, 0, 5, 5}, false},
        {"below", {0, 10.5, 5, 5}, false},
        {"contained", {2, 2, 1, 1}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(a.intersects(c.other), c.expected) << c.name;
        EXPECT_EQ(c.other.intersects(a), c.expected) << c.name << " (swapped)";
    }
}

TEST(CanvasRect, ContainsRotated)
{
    // The centre is (50, 10). A quarter turn about it covers x from 40 to 60 and y from -40 to 60,
    // which takes in (50, 50) and leaves out (95, 10).
    const CanvasRect bar(0, 0, 100, 20);
    // Whole turns use the plain test exactly.
    for (double degrees : {0.0, -0.0, 360.0, -720.0}) {
        EXPECT_TRUE(bar.contains({95, 10}, degrees)) << degrees;
        EXPECT_FALSE(bar.contains({50, 50}, degrees)) << degrees;
        // The far corner lies exactly on the edge, where the smallest rounding error from a sine
        // or cosine could push it out.
        EXPECT_TRUE(bar.contains({100, 20}, degrees)) << degrees;
    }
    EXPECT_TRUE(bar.contains({50, 50}, 90));
    EXPECT_FALSE(bar.contains({95, 10}, 90));
    EXPECT_TRUE(bar.contains({50, 50}, -90));
    // The point is the bar's own centre, which every real rotation leaves in place, so a false
    // result can come only from the angle.
    for (double degrees : {kNaN, kInf, -kInf})
        EXPECT_FALSE(bar.contains({50, 10}, degrees)) << degrees;
    EXPECT_FALSE(bar.contains({kNaN, 10}, 45));
}

TEST(CanvasRect, CenterAndExtentsOfNegativeSize)
{
    const CanvasRect r(-10, 4, 20, -8);
    EXPECT_EQ(r.center(), (CanvasPoint{0, 0}));
    // maxY is origin plus height, 4 - 8 = -4, and so lies below the origin's y when the height is
    // negative.
    EXPECT_EQ(r.maxY(), -4);
}

TEST(CanvasGeometry, NegativeZeroEqualsAndHashesAlike)
{
    // Zero and negative zero compare equal but have different bits. Equal keys need equal hashes,
    // or a QSet or QHash could miss one it holds.
    const CanvasPoint a{0.0, -0.0};
    const CanvasPoint b{-0.0, 0.0};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_EQ(qHash(CanvasRect(0, -0.0, 1, 1)), qHash(CanvasRect(-0.0, 0, 1, 1)));
}
}
