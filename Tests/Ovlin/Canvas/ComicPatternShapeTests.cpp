/*
 * Measures the geometry of the fill patterns and page textures, and the opacity, width and colour
 * their overlays paint with. Patterns are checked through their paths: bounding box, number of
 * subpaths and start points. Texture lines follow from a fixed seed, so the tests work out the
 * expected start, spacing and tilt from that seed with the same remainders.
 */
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

#include "Ovlin/Canvas/CanvasTestSupport.h"
#include "Canvas/ComicPatternShape.h"
#include "Canvas/PageTextureOverlay.h"
#include "Model/EnumTable.h"

using namespace CanvasTestSupport;

TEST(ComicPatternShapeTest, HalftoneRowsEndExactlyOnTheBottomEdge)
{
    // The heights are 4, 15, 26 and 37: the first row of dots lies 4 below the top and the rows
    // are 11 apart. For 15 the rectangle ends at 25, the rows lie at 14 and 25, and the dots reach
    // 26.7.
    for (int k = 0; k < 4; ++k) {
        const double height = 4 + 11 * k;
        const QRectF onEdge(0, 10, 50, height);
        const QPainterPath path = ComicPatternShape{ComicFillPattern::halftone}.path(onEdge);
        // Dots are 3.4 across: the last row's centre lies on the bottom edge.
        EXPECT_NEAR(path.boundingRect().bottom(), onEdge.bottom() + 1.7, 1e-9) << height;
        // A hundredth less height drops the last row, so the path ends 11 higher. With the
        // smallest height the only row goes and nothing is left.
        const QRectF justShort(0, 10, 50, height - 0.01);
        const QPainterPath shorter = ComicPatternShape{ComicFillPattern::halftone}.path(justShort);
        if (k == 0) {
            EXPECT_TRUE(shorter.isEmpty());
        } else {
            EXPECT_NEAR(shorter.boundingRect().bottom(), onEdge.bottom() - 11 + 1.7, 1e-9) << height;
        }
    }
}

TEST(ComicPatternShapeTest, SpeedLinesAreThirtyEightRaysThirteenOfThemLonger)
{
    const QRectF rect(0, 0, 300, 400);
    const QPainterPath path = ComicPatternShape{ComicFillPattern::speedlines}.path(rect);
    // A ray is a subpath of its own, so counting subpaths counts rays.
    ASSERT_EQ(subpathCount(path), 38);
    int nearCentre = 0;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // A move starts a ray. The centre is (150, 200) and the diagonal of 300 x 400 is 500, so
        // the longer rays start 0.13 x 500 = 65 from the centre.
        if (e.isMoveTo())
            nearCentre += std::abs(std::hypot(e.x - 150, e.y - 200) - 0.13 * 500) < 1e-9 ? 1 : 0;
    }
    EXPECT_EQ(nearCentre, 13);
}

TEST(ComicPatternShapeTest, NoneIsEmptyAndPaintsNothing)
{
    EXPECT_TRUE(ComicPatternShape{ComicFillPattern::none}.path(QRectF(0, 0, 100, 100)).isEmpty());
    const QImage image = render(50, 50, 1, [](QPainter& painter) {
        ComicPatternOverlay{ComicFillPattern::none, Qt::black}.paint(painter, QRectF(0, 0, 50, 50));
    });
    QImage white(50, 50, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    EXPECT_EQ(image, white);
}

TEST(ComicPatternShapeTest, OverlayPaintsEachPatternAtItsOwnOpacityAndWidth)
{
    const struct {
        ComicFillPattern pattern;
        bool filled;
        double opacity;
        double width;
    } rows[] = {
        {ComicFillPattern::halftone, true, 0.2, 0},
        {ComicFillPattern::speedlines, false, 0.22, 1.4},
        {ComicFillPattern::crosshatch, false, 0.14, 1.0},
        {ComicFillPattern::paper, false, 0.09, 0.8},
    };
    for (const auto& row : rows) {
        const auto strokes = ComicPatternOverlay{row.pattern, Qt::red}.strokes(QRectF(0, 0, 80, 60));
        EXPECT_FALSE(strokes.path.isEmpty());
        EXPECT_EQ(strokes.filled, row.filled);
        EXPECT_DOUBLE_EQ(strokes.opacity, row.opacity);
        // A filled pattern has no line to measure, so the width 0 in the halftone row is a filler
        // and is not compared.
        if (!row.filled) {
            EXPECT_DOUBLE_EQ(strokes.lineWidth, row.width);
        }
    }
}

TEST(PageTextureOverlayTest, SeedIsTheSameInEveryProcess)
{
    // A fixed hash of "grunge": a hash keyed per process would give another value next launch.
    EXPECT_EQ(PageTextureOverlay::seed(ComicPageTexture::grunge), 5249294803124911511ull);
    // Its spacing 16, start 0 and tilt pattern follow from it.
    const QList<QLineF> lines = PageTextureOverlay{ComicPageTexture::grunge}.lines(QSizeF(100, 48));
    // Lines at 0, 16, 32 and 48: one that falls exactly on the bottom edge still counts.
    ASSERT_EQ(lines.size(), 4);
    const double tilts[] = {1, -1, 0, 1}; // (seed + y) mod 3 - 1 for y = 0, 16, 32, 48
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i], QLineF(0, 16 * i, 100, 16 * i + tilts[i]));
    }
}

TEST(PageTextureOverlayTest, EveryTextureButNoneDrawsHairlinesWithinThePage)
{
    EXPECT_TRUE(PageTextureOverlay{ComicPageTexture::none}.lines(QSizeF(500, 700)).isEmpty());
    for (const auto& row : EnumTraits<ComicPageTexture>::rows) {
        if (row.value == ComicPageTexture::none)
            continue;
        const PageTextureOverlay overlay{row.value};
        const quint64 seed = PageTextureOverlay::seed(row.value);
        const QList<QLineF> lines = overlay.lines(QSizeF(500, 700));
        ASSERT_FALSE(lines.isEmpty()) << row.raw;
        // The first line lies 0 to 6 below the top, and the spacing checked below runs from 5 to
        // 16, both taken from the seed by remainder.
        EXPECT_EQ(lines.first().y1(), double(seed % 7)) << row.raw;
        EXPECT_LE(lines.last().y1(), 700);
        for (int i = 1; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].y1() - lines[i - 1].y1(), double(seed % 12 + 5)) << row.raw;
        for (const QLineF& line : lines)
            EXPECT_LE(std::abs(line.y2() - line.y1()), 1) << row.raw;
        // A canvas shorter than the first line's offset has none.
        if (seed % 7 > 0) {
            // Half a unit less than the first offset leaves no room for a line. With offset 0 no
            // such height exists, hence the condition.
            EXPECT_TRUE(overlay.lines(QSizeF(500, double(seed % 7) - 0.5)).isEmpty()) << row.raw;
        }
        // These two textures are drawn at twice the opacity of the others.
        const bool dark = row.value == ComicPageTexture::grunge || row.value == ComicPageTexture::photocopy;
        EXPECT_NEAR(overlay.color().alphaF(), dark ? 0.07 : 0.035, 1e-4) << row.raw; // 16-bit alpha
    }
}
