/*
 * Checks the arithmetic behind the thumbnails with numbers that can be followed by hand, without
 * painting. A page fit yields a scale and a page rectangle; element frames, text sizes, the
 * balloon tail and lettering offsets then take such a scale, while fill patterns work from the
 * size of the surface in thumbnail points. Stepped values underlie the evenly spaced patterns, and
 * the last test limits them to a visible window so that a vast surface stays cheap.
 */
#include <QLineF>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "Story/TemplatePreviewGeometry.h"

namespace G = TemplatePreviewGeometry;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// The tolerance absorbs rounding from scales such as 220 / 792, which have no exact binary value.
// Each part is checked on its own, so a failure names the one that is off.
void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

}

TEST(TemplatePreviewGeometry, FitsThePageByItsTighterSideAndCentresIt)
{
    const struct {
        QSizeF box;
        double width, height;
        double scale;
        QRectF pageRect;
    } cases[] = {
        // A letter page in a card-sized box fits by height: 170 x 220 with 65 free on each side.
        {{300, 220}, 612, 792, 220.0 / 792, {65, 0, 170, 220}},
        // A wide page fits by width and is centred vertically.
        {{200, 200}, 800, 400, 0.25, {0, 50, 200, 100}},
        {{100, 100}, 100, 100, 1, {0, 0, 100, 100}},
    };
    for (const auto& c : cases) {
        // The smaller of the two ratios wins. For 800 x 400 in 200 x 200 these are 0.25 and 0.5,
        // so the page becomes 200 x 100 with (200 - 100) / 2 = 50 above it.
        const auto fit = G::pageFit(c.box, c.width, c.height);
        // The fit is optional, so it must be present before it is dereferenced below.
        ASSERT_TRUE(fit);
        EXPECT_DOUBLE_EQ(fit->scale, c.scale);
        expectRect(fit->pageRect, c.pageRect);
    }
}

TEST(TemplatePreviewGeometry, APageWithoutAPositiveFiniteSizeOrAnEmptyBoxHasNoFit)
{
    // NaN compares false with everything, so a plain "not positive" test would let it through.
    // Infinity is positive and would lead to a scale of 0, so it needs refusing as well.
    const struct {
        QSizeF box;
        double width, height;
    } cases[] = {
        {{300, 220}, 0, 0}, {{300, 220}, -612, 792}, {{300, 220}, 612, notANumber}, {{300, 220}, infinity, 792},
        {{0, 220}, 612, 792},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(G::pageFit(c.box, c.width, c.height)) << c.width << " x " << c.height;
}

TEST(TemplatePreviewGeometry, ElementFramesScaleAboutTheirCentre)
{
    // The frame's centre (200, 80) moves to (100, 40) and the size halves to 100 x 40, which puts
    // the corner at (50, 20).
    expectRect(G::elementRect({{100, 40}, {200, 80}}, 0.5), {50, 20, 100, 40});
    // Negative origins and frames past the page keep their place: nothing is clipped.
    expectRect(G::elementRect({{-20, 700}, {40, 200}}, 0.25), {-5, 175, 10, 50});
}

TEST(TemplatePreviewGeometry, TextSizesScaleTheKindsDefaultButNeverGoBelowSeven)
{
    const struct {
        ComicElementKind kind;
        std::optional<double> fontSize;
        double scale;
        double size;
    } cases[] = {
        {ComicElementKind::balloon, 24, 0.25, 7},          // 6 raised to the minimum
        {ComicElementKind::balloon, std::nullopt, 1, 11},
        {ComicElementKind::balloon, 40, 0.5, 20},
        {ComicElementKind::caption, std::nullopt, 1, 10},
        {ComicElementKind::caption, std::nullopt, 0.5, 7},
        {ComicElementKind::lettering, std::nullopt, 1, 18},
        {ComicElementKind::lettering, 60, 0.25, 15},
        {ComicElementKind::lettering, notANumber, 1, 7},
    };
    // The expected size is the element's own size, or the kind's default, times the scale, with 7
    // as the floor. A caption at 0.5 gives 10 x 0.5 = 5 and is raised to 7; a size that is not a
    // number ends at 7 too.
    for (const auto& c : cases) {
        const auto look = G::textLook(c.kind);
        ASSERT_TRUE(look);
        EXPECT_DOUBLE_EQ(G::textSize(c.fontSize, look->defaultSize, c.scale), c.size)
            << int(c.kind) << " " << c.fontSize.value_or(-1) << " at " << c.scale;
    }
    // Kinds that show no text have no look, so callers must check the result before using its
    // default size.
    EXPECT_FALSE(G::textLook(ComicElementKind::panel));
    EXPECT_FALSE(G::textLook(ComicElementKind::sticker));
}

TEST(TemplatePreviewGeometry, TheBalloonTailIsAFixedTriangleScaledFromTheFramesCorner)
{
    // The tail depends on the scale alone: no frame is passed, so balloons of any size get the
    // same triangle at a given scale.
    EXPECT_EQ(G::balloonTail(0.5), QPolygonF({QPointF(9, 11.5), QPointF(2, 17), QPointF(14, 13.5)}));
}

TEST(TemplatePreviewGeometry, LetteringLayersRunDepthThenFourOutlinesThenTheFill)
{
    ComicElement lettering = ComicElement::make(ComicElementKind::lettering, {100, 100});
    lettering.strokeWidth = 0;
    lettering.letteringDepth = 0;
    // A stroke of 0 still offsets the outline by 0.6; a depth of 0 puts the depth layer exactly
    // under the fill.
    const QList<G::LetteringLayer> flat = G::letteringLayers(lettering, 0.5);
    ASSERT_EQ(flat.size(), 6);
    // In list order: depth, left, up, right, down, fill. The order matters when painting, since a
    // later layer covers the earlier ones.
    const QPointF expected[] = {{0, 0}, {-0.6, 0}, {0, -0.6}, {0.6, 0}, {0, 0.6}, {0, 0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(flat[i].offset.x(), expected[i].x(), 1e-12) << i;
        EXPECT_NEAR(flat[i].offset.y(), expected[i].y(), 1e-12) << i;
        // Depth and outlines, indexes 0 to 4, take the stroke colour; only the last layer does
        // not.
        EXPECT_EQ(flat[i].strokeColor, i < 5) << i;
    }

    lettering.strokeWidth = 4;
    lettering.letteringDepth.reset();
    const QList<G::LetteringLayer> deep = G::letteringLayers(lettering, 0.5);
    EXPECT_EQ(deep[0].offset, QPointF(1, 1)); // the default depth 2, scaled
    EXPECT_EQ(deep[3].offset, QPointF(2, 0));  // 4 x 0.5 beats the 0.6 minimum
}

TEST(TemplatePreviewGeometry, SteppedValuesIncludeAnExactLimitAndComputeEachValueFromItsIndex)
{
    EXPECT_EQ(G::steppedValues(3, 7, 17, -infinity, infinity), QList<double>({3, 10, 17}));
    // The next value would be 44, past the limit of 40, so the list ends at 36.
    EXPECT_EQ(G::steppedValues(4, 8, 40, -infinity, infinity), QList<double>({4, 12, 20, 28, 36}));
    EXPECT_TRUE(G::steppedValues(4, 8, 3, -infinity, infinity).isEmpty());
    // Limited to a window, the values keep their places: the k-th is still start + k x step.
    EXPECT_EQ(G::steppedValues(4, 8, 1000, 501, 530), QList<double>({508, 516, 524}));
    // Summing 0.1 twenty-five times overshoots 2.5 and would lose the last value.
    const QList<double> tenths = G::steppedValues(0, 0.1, 2.5, -infinity, infinity);
    // Indexes 0 to 25 make 26 values, both ends included.
    ASSERT_EQ(tenths.size(), 26);
    EXPECT_EQ(tenths.last(), 2.5);
}

TEST(TemplatePreviewGeometry, PatternsDrawInThumbnailPointsWithTheirOwnLinesAndOpacities)
{
    // Halftone in a 40 x 40 frame: 25 dots centred at 4, 12, 20, 28 and 36 each way.
    const QList<QPointF> dots = G::halftoneDotCentres({40, 40}, {0, 0, 40, 40});
    ASSERT_EQ(dots.size(), 25);
    EXPECT_EQ(dots.first(), QPointF(4, 4));
    EXPECT_EQ(dots.last(), QPointF(36, 36));

    const struct {
        ComicFillPattern pattern;
        bool filled;
        double lineWidth;
        double opacity;
        int subpaths;
    } cases[] = {
        {ComicFillPattern::halftone, true, 0, 0.2, 25},
        {ComicFillPattern::speedlines, false, 1, 0.22, 28},
        // x = -40, -30, ... 40: nine starts, two lines each.
        {ComicFillPattern::crosshatch, false, 0.7, 0.13, 18},
        // y = 3, 10, 17, 24, 31, 38.
        {ComicFillPattern::paper, false, 0.6, 0.08, 6},
    };
    for (const auto& c : cases) {
        const G::PatternStrokes strokes = G::patternStrokes(c.pattern, {40, 40});
        EXPECT_EQ(strokes.filled, c.filled) << int(c.pattern);
        EXPECT_DOUBLE_EQ(strokes.lineWidth, c.lineWidth) << int(c.pattern);
        EXPECT_DOUBLE_EQ(strokes.opacity, c.opacity) << int(c.pattern);
        int moves = 0;
        // Each dot or line begins with its own move, so counting moves counts the shapes whatever
        // number of elements a shape takes.
        for (int i = 0; i < strokes.path.elementCount(); ++i)
            moves += strokes.path.elementAt(i).isMoveTo() ? 1 : 0;
        EXPECT_EQ(moves, c.subpaths) << int(c.pattern);
    }
    EXPECT_TRUE(G::patternStrokes(ComicFillPattern::none, {40, 40}).path.isEmpty());
    // A surface without width yields an empty path, just like the pattern none.
    EXPECT_TRUE(G::patternStrokes(ComicFillPattern::halftone, {0, 40}).path.isEmpty());
}

TEST(TemplatePreviewGeometry, SpeedLinesRunFromAFifthOfTheDiagonalToTheDiagonal)
{
    const G::PatternStrokes rays = G::patternStrokes(ComicFillPattern::speedlines, {60, 80});
    // Ray 0 points right from the centre (30, 40); the diagonal is 100.
    EXPECT_EQ(QPointF(rays.path.elementAt(0)), QPointF(50, 40));
    // The inner end lies 100 / 5 = 20 from the centre, at x = 50, and the outer end lies 100 from
    // it, at x = 130.
    EXPECT_EQ(QPointF(rays.path.elementAt(1)), QPointF(130, 40));
    // Ray 7 (a quarter turn) points down.
    EXPECT_NEAR(rays.path.elementAt(14).x, 30, 1e-9);
    // A ray takes two elements, a move and a line, so ray 7 begins at element 14. With 28 rays it
    // is a quarter turn, and its start is 40 + 20 = 60 down.
    EXPECT_NEAR(rays.path.elementAt(14).y, 60, 1e-9);
}

TEST(TemplatePreviewGeometry, AHugeSurfaceBuildsOnlyTheVisiblePartOfItsPattern)
{
    const QRectF visible(1000, 1000, 40, 40);
    const QList<QPointF> dots = G::halftoneDotCentres({1e7, 1e7}, visible);
    // Unlimited, this surface would need 1,250,000 dots each way. The window holds only 1004,
    // 1012, 1020, 1028 and 1036 on either axis.
    EXPECT_EQ(dots.size(), 25);
    EXPECT_EQ(dots.first(), QPointF(1004, 1004));
    const G::PatternStrokes paper = G::patternStrokes(ComicFillPattern::paper, {1e7, 1e7}, visible);
    // Lines at 3 + 7k fall on 1004 to 1039 in this window, six lines of two elements each; the
    // bound leaves room for one more.
    EXPECT_LE(paper.path.elementCount(), 14);
}
