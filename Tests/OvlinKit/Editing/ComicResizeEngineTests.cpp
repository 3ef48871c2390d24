/*
 * Checks the arithmetic that moves chosen edges of a frame by a translation, and the edge set that
 * names them. The engine holds moved edges to the page and to a minimum size, and gives the frame
 * back unchanged when a number is unusable or no known edge is set. The edge set keeps its raw
 * bits, including ones without a meaning, so its operations are checked on raw values.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Editing/ComicResizeEngine.h"
#include "OvlinKit/TestSupport.h"

namespace {
using OvlinTest::kInf;
using OvlinTest::kNaN;
using Edges = ComicResizeEdges;

TEST(ComicResizeEngine, DraggedEdgesStopAtThePageAndTheMinimumSize)
{
    // In the first case the left edge would go to 180, but the right edge at 150 less the minimum
    // of 20 stops it at 130. Where the two limits conflict, a right edge at 620 gives the width of
    // 20 although the page ends at 612.
    const CanvasSize page{612, 792};
    const struct {
        const char* name;
        CanvasRect frame;
        Edges edges;
        CanvasPoint translation;
        double minimum;
        CanvasRect expected;
    } cases[] = {
        {"left edge stops minimum size from the right", {100, 100, 50, 50}, Edges::left, {80, 0}, 20,
         {130, 100, 20, 50}},
        {"left edge stops at the page", {100, 100, 50, 50}, Edges::left, {-500, 0}, 20,
         {0, 100, 150, 50}},
        {"right edge stops at the page", {580, 0, 20, 20}, Edges::right, {100, 0}, 20,
         {580, 0, 32, 20}},
        {"minimum size wins over the page edge", {600, 0, 12, 20}, Edges::right, {-50, 0}, 20,
         {600, 0, 20, 20}},
        {"top and bottom together", {100, 100, 50, 50}, Edges{Edges::top, Edges::bottom}, {0, 10}, 20,
         {100, 110, 50, 50}},
        {"corner", {100, 100, 50, 50}, Edges{Edges::right, Edges::bottom}, {10, -40}, 20,
         {100, 100, 60, 20}},
        {"no edges", {100, 100, 50, 50}, Edges{}, {10, 10}, 20, {100, 100, 50, 50}},
        {"unknown bits are ignored", {100, 100, 50, 50}, Edges(16), {10, 10}, 20, {100, 100, 50, 50}},
        {"minimum size 0", {100, 100, 50, 50}, Edges::left, {10, 0}, 0, {100, 100, 50, 50}},
        {"negative minimum", {100, 100, 50, 50}, Edges::left, {10, 0}, -1, {100, 100, 50, 50}},
        {"NaN minimum", {100, 100, 50, 50}, Edges::left, {10, 0}, kNaN, {100, 100, 50, 50}},
        {"infinite minimum", {100, 100, 50, 50}, Edges::left, {10, 0}, kInf, {100, 100, 50, 50}},
        {"infinite translation", {100, 100, 50, 50}, Edges::left, {kInf, 0}, 20, {100, 100, 50, 50}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComicResizeEngine::resized(c.frame, c.edges, c.translation, page, c.minimum),
                  c.expected)
            << c.name;
}

TEST(ComicResizeEdges, SetAlgebraOverRawBits)
{
    // The bits are left 1, right 2, top 4 and bottom 8. So left and top make 5, and 5 ^ 12 is 9:
    // top cancels, left and bottom stay.
    const Edges leftTop{Edges::left, Edges::top};
    EXPECT_EQ(leftTop.rawValue, 5);
    EXPECT_EQ((leftTop | Edges::right).rawValue, 7);
    EXPECT_EQ((leftTop & Edges{Edges::top, Edges::bottom}), Edges::top);
    EXPECT_EQ((leftTop ^ Edges{Edges::top, Edges::bottom}).rawValue, 9);
    EXPECT_EQ(leftTop - Edges::top, Edges::left);
    EXPECT_TRUE(leftTop.contains(Edges::left));
    EXPECT_FALSE(leftTop.contains(Edges{Edges::left, Edges::right}));
    EXPECT_TRUE(Edges::left.isSubset(leftTop));
    EXPECT_TRUE(leftTop.isSuperset(Edges::top));
    EXPECT_TRUE(leftTop.isDisjoint(Edges{Edges::right, Edges::bottom}));
    EXPECT_TRUE(Edges().isEmpty());

    Edges edges(32 | 2);
    // insert() and remove() report whether the set changed, so repeating either gives false.
    EXPECT_FALSE(edges.insert(Edges::right));
    EXPECT_TRUE(edges.insert(Edges::bottom));
    EXPECT_TRUE(edges.remove(Edges::right));
    EXPECT_FALSE(edges.remove(Edges::right));
    EXPECT_EQ(edges.rawValue, 32 | 8) << "bits outside the four stay";

    // update() returns the edges that were already present: bottom was, left was not. With none
    // present it returns nothing.
    EXPECT_EQ(edges.update(Edges{Edges::bottom, Edges::left}), Edges::bottom);
    EXPECT_EQ(edges.update(Edges::top), std::nullopt);
    EXPECT_EQ(edges.rawValue, 32 | 8 | 1 | 4);
    edges.subtract(Edges{Edges::left, Edges::top});
    EXPECT_EQ(edges.rawValue, 32 | 8);
    // Bottom is set and goes out, right is not and comes in: 40 ^ 10 = 34.
    edges.formSymmetricDifference(Edges{Edges::bottom, Edges::right});
    EXPECT_EQ(edges.rawValue, 32 | 2);
    edges.formIntersection(Edges::right);
    EXPECT_EQ(edges, Edges::right);
}
}
