/*
 * Checks lettering laid along a path: the path's points, how text splits into glyphs and spreads
 * over the line, which fonts are used, and how large the ink comes out. The tests build a view by
 * hand and query it without a window; one fills it from a ComicElement instead, to check defaults
 * and limits. The last test paints into an image and measures the dark rows, so it covers the
 * drawing as well as the numbers.
 */
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <numbers>
#include <gtest/gtest.h>

#include "Canvas/PathLetteringView.h"
#include "Editing/ComicTextLayout.h"
#include "Export/ComicShapeGeometry.h"

using namespace Qt::StringLiterals;

namespace {

// Leaves the warp and path at the view's defaults; the arch test counts on that default warp being
// 0.45. The size of 30 must match the one given to systemFont() in the unknown-font test.
PathLetteringView lettering(const QString& text, std::optional<QString> fontName = std::nullopt)
{
    PathLetteringView view;
    view.text = text;
    view.fontName = std::move(fontName);
    view.fontSize = 30;
    return view;
}

}

TEST(PathLetteringViewTest, PathOfOnePointFallsBackToTheArch)
{
    PathLetteringView view = lettering(u"VROSK!"_s);
    const QSizeF size(300, 120);
    const QList<QPointF> arch = ComicShapeGeometry::defaultLetteringArc(QRectF(QPointF(), size), 0.45);
    EXPECT_EQ(view.pathPoints(size), arch);
    // A single point gives no direction to set text along, so it has to yield the same arch as no
    // path at all.
    view.normalizedPath = QList<CanvasPoint>{{0.5, 0.5}};
    EXPECT_EQ(view.pathPoints(size), arch);
    // Path points are fractions of the view's size: (0, 1) becomes (0 * 300, 1 * 120) = (0, 120),
    // and (1, 0) becomes (300, 0).
    view.normalizedPath = QList<CanvasPoint>{{0, 1}, {1, 0}};
    EXPECT_EQ(view.pathPoints(size), (QList<QPointF>{{0, 120}, {300, 0}}));
}

TEST(PathLetteringViewTest, ZeroWarpIsStraightAcrossAtTwoThirdsOfTheHeight)
{
    PathLetteringView view = lettering(u"VROSK!"_s);
    view.warp = 0;
    const QList<QPointF> points = view.pathPoints(QSizeF(200, 100));
    // Stops the test here on a wrong count, since first() and last() below need a list that is not
    // empty.
    ASSERT_EQ(points.size(), 25);
    for (const QPointF& p : points)
        EXPECT_NEAR(p.y(), 64, 1e-9);
    // The line is inset by 8% of the width at both ends: 16 and 200 - 16 = 184.
    EXPECT_NEAR(points.first().x(), 16, 1e-9);
    EXPECT_NEAR(points.last().x(), 184, 1e-9);
}

TEST(PathLetteringViewTest, GlyphFractionsSpreadOverTheMiddleOfTheLine)
{
    const PathLetteringView view = lettering(u"VROSK!"_s);
    EXPECT_TRUE(view.glyphFractions({}).isEmpty());
    // A lone glyph sits at the centre of the line, whatever its width.
    EXPECT_DOUBLE_EQ(view.glyphFractions({u"W"_s}).first(), 0.5);
    const QList<double> fractions = view.glyphFractions(view.characters());
    ASSERT_EQ(fractions.size(), 6);
    EXPECT_GT(fractions.first(), 0.06);
    EXPECT_LT(fractions.last(), 0.94);
    // Strictly rising fractions mean that no two glyphs share a place and that reading order is
    // kept.
    for (int i = 1; i < fractions.size(); ++i)
        EXPECT_GT(fractions[i], fractions[i - 1]);
}

TEST(PathLetteringViewTest, CharactersAreGraphemeClusters)
{
    // "e" with a combining acute accent, then a flag of two regional indicators.
    const PathLetteringView view = lettering(u"e\u0301\U0001F1EB\U0001F1F7a"_s);
    // The string holds seven UTF-16 units and five code points but three clusters. Splitting by
    // either smaller unit would part the accent from its letter or the flag into two halves.
    EXPECT_EQ(view.characters(), (QStringList{u"e\u0301"_s, u"\U0001F1EB\U0001F1F7"_s, u"a"_s}));
}

TEST(PathLetteringViewTest, SamplingClampsAndSurvivesRepeatedPoints)
{
    // Two legs of 10 with a right-angle turn. Fractions below 0 or above 1 are held at the ends,
    // and the angle at the end is that of the last leg, pi / 2, as y grows downwards.
    const QList<QPointF> line{{0, 0}, {10, 0}, {10, 10}};
    EXPECT_EQ(PathLetteringView::samplePath(line, -1).first, QPointF(0, 0));
    EXPECT_EQ(PathLetteringView::samplePath(line, 2).first, QPointF(10, 10));
    EXPECT_DOUBLE_EQ(PathLetteringView::samplePath(line, 2).second, std::numbers::pi / 2);
    EXPECT_EQ(PathLetteringView::samplePath({}, 0.5), std::make_pair(QPointF(0, 0), 0.0));

    // The path has no length, so a share of it cannot be divided out; the result must still be the
    // point itself with angle 0.
    const QList<QPointF> repeated{{5, 5}, {5, 5}, {5, 5}};
    const auto [point, angle] = PathLetteringView::samplePath(repeated, 0.5);
    EXPECT_EQ(point, QPointF(5, 5));
    EXPECT_EQ(angle, 0);
}

TEST(PathLetteringViewTest, UnknownFontMeasuresAsTheBlackSystemFont)
{
    const PathLetteringView unknown = lettering(u"VROSK!"_s, u"NoSuchFace-Heavy"_s);
    const PathLetteringView unnamed = lettering(u"VROSK!"_s);
    const QFont system = ComicTextLayout::systemFont(30, QFont::Black);
    EXPECT_EQ(unknown.measuringFont().family(), system.family());
    EXPECT_EQ(unknown.measuringFont().weight(), system.weight());
    EXPECT_EQ(unknown.glyphFractions(unknown.characters()), unnamed.glyphFractions(unnamed.characters()));
}

TEST(PathLetteringViewTest, NamedFaceIsMeasuredAtItsWeightAndDrawnInItsHeaviestMember)
{
    // The faces come from the machine's installed fonts, so without them the test is skipped, not
    // failed.
    const FontRegistry& registry = FontRegistry::shared();
    if (!registry.contains(u"DejaVuSans"_s) || !registry.contains(u"DejaVuSans-Bold"_s))
        GTEST_SKIP() << "DejaVu Sans and its bold are not installed";
    const PathLetteringView view = lettering(u"VROSK!"_s, u"DejaVuSans"_s);
    // QFontInfo tells which font Qt really matched, where QFont would just repeat what was asked
    // for.
    EXPECT_EQ(QFontInfo(view.measuringFont()).weight(), QFont::Normal);
    const QFontInfo drawn(view.glyphFont());
    EXPECT_EQ(drawn.family(), u"DejaVu Sans"_s);
    EXPECT_EQ(drawn.weight(), QFont::Bold);
    EXPECT_EQ(drawn.styleName(), u"Bold"_s);
}

TEST(PathLetteringViewTest, ElementValuesFillTheView)
{
    ComicElement element;
    element.text = u"POW"_s;
    // An unset size is 45% of the frame's height held between 4 and 72: 100 gives 45, 400 gives
    // 180 and so 72, 4 gives 1.8 and so 4. A set size of 600 is cut to 512, while 13.5 passes
    // unchanged.
    const struct {
        std::optional<double> fontSize;
        double frameHeight;
        double expected;
    } sizes[] = {{std::nullopt, 100, 45}, {std::nullopt, 400, 72}, {std::nullopt, 4, 4},
                 {600, 100, 512}, {13.5, 100, 13.5}};
    for (const auto& row : sizes) {
        element.fontSize = row.fontSize;
        EXPECT_DOUBLE_EQ(PathLetteringView::forElement(element, {200, row.frameHeight}).fontSize, row.expected);
    }
    // An unset depth is 4; a set one is held between 0 and 40.
    const struct {
        std::optional<double> depth;
        double expected;
    } depths[] = {{std::nullopt, 4}, {50, 40}, {-3, 0}, {6, 6}};
    for (const auto& row : depths) {
        element.letteringDepth = row.depth;
        EXPECT_DOUBLE_EQ(PathLetteringView::forElement(element, {200, 100}).depth, row.expected);
    }
    const PathLetteringView view = PathLetteringView::forElement(element, {200, 100});
    EXPECT_EQ(view.warp, 0.45);
    EXPECT_EQ(view.glyphTilt, 0);
}

// Canvas geometry is in page points: a 100-point capital is about 73 points tall (the face's cap
// height), at any screen resolution, and a fractional size stays fractional.
TEST(PathLetteringViewTest, GlyphsAreSizedInPagePoints)
{
    // Measures the rows covered by a flat "H". Depth and warp are 0 because an extrusion or a
    // curve would add rows that are not part of the letter's height.
    const auto inkHeight = [](double fontSize) {
        PathLetteringView view = lettering(u"H"_s);
        view.fontSize = fontSize;
        view.depth = 0;
        view.fill = Qt::black;
        view.stroke = Qt::black;
        view.warp = 0;
        QImage image(1600, 1200, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(16, 16); // a sixteenth of a point per pixel
        view.paint(painter, QSizeF(100, 75));
        painter.end();
        // Both bounds start outside the image so that the first dark pixel replaces them. With no
        // ink the result is (-1 - 1200 + 1) / 16 = -75, which fails the lower bound below.
        int top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return (bottom - top + 1) / 16.0;
    };
    // The bounds are 24 and 34 points. Half a point more in size should add about 0.36 points of
    // height; the tolerance of 0.15 tells that from no growth and from a whole point's 0.73.
    const double height = inkHeight(40);
    EXPECT_GT(height, 0.6 * 40);
    EXPECT_LT(height, 0.85 * 40);
    // Half a point more is half a point's share more, not a whole point (nor nothing).
    EXPECT_NEAR(inkHeight(40.5) - height, 0.5 * height / 40, 0.15);
}
