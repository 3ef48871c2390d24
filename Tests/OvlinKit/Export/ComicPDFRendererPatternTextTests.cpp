/*
 * Checks the finer drawing steps below the page level: fill patterns, font choice, caption
 * capitals, lettering along a path and the reading of hex colours. Geometry is compared as exact
 * numbers where ComicShapeGeometry returns it, and the drawn result is then read back from the
 * pixels of a bitmap. Where a bitmap and a PDF could differ, the same drawing function is run for
 * both and the results are compared. Tests that draw or measure text share a fixture that needs
 * the bundled fonts, so their results do not hang on the fonts of the machine.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <numbers>

#include "Catalogs/ComicFontResources.h"
#include "Editing/ComicTextLayout.h"
#include "Export/ComicPDFDevice.h"
#include "Export/ComicPDFRenderer.h"
#include "Export/ComicShapeGeometry.h"
#include "Export/ComicTextDrawing.h"
#include "OvlinKit/Support/BundledFonts.h"
#include "OvlinKit/Support/PageComparison.h"
#include "OvlinKit/Support/PdfCheck.h"
#include "OvlinKit/TestSupport.h"

namespace {

using namespace Qt::StringLiterals;

// Starts transparent, so a pixel with any alpha was drawn by the code under test and its alpha
// gives the opacity directly.
QImage blankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QPainterPath rectPath(const QRectF& rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

// ---- Patterns ----

TEST(ComicPDFRendererPatternTest, HalftoneOverTenByTenIsOneDot)
{
    // The rectangle is away from the origin to show that the grid belongs to its corner: the first
    // dot sits 4 points in and down, at (34, 44). The next column would be 11 further, at 45, past
    // the right edge at 40.
    const QRectF q(30, 40, 10, 10);
    EXPECT_EQ(ComicShapeGeometry::halftoneDotCentres(q, q), QList{QPointF(34, 44)});

    QImage image = blankImage(60, 60);
    {
        // The inner block ends the painter before the pixels are read; the other drawing tests
        // here do the same.
        QPainter painter(&image);
        ComicPDFRenderer::drawPattern(ComicFillPattern::halftone, rectPath(q), q, Qt::black, painter);
    }
    int inked = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 60; ++x) {
            if (image.pixelColor(x, y).alpha() > 0) {
                ++inked;
                // Adding 0.5 measures from the middle of the pixel, not its corner, to the dot's
                // centre.
                EXPECT_LE(std::hypot(x + 0.5 - 34, y + 0.5 - 44), 2.5) << x << "," << y;
            }
        }
    }
    EXPECT_GT(inked, 4);
    // The dot's middle has the halftone's opacity, 0.2.
    EXPECT_NEAR(image.pixelColor(34, 44).alphaF(), 0.2, 0.01);
}

TEST(ComicPDFRendererPatternTest, HalftoneRowsAlternateAndStayOnTheirGridWhenClipped)
{
    const QRectF q(0, 0, 40, 30);
    const QList<QPointF> all = ComicShapeGeometry::halftoneDotCentres(q, q);
    // Columns and rows are 11 points apart, and every second row is shifted by half a step: 4 +
    // 5.5 = 9.5. The shifted row has three dots, as a fourth at 42.5 would lie past the width of
    // 40.
    const QList<QPointF> expected = {{4, 4}, {15, 4}, {26, 4}, {37, 4},
                                     {9.5, 15}, {20.5, 15}, {31.5, 15},
                                     {4, 26}, {15, 26}, {26, 26}, {37, 26}};
    EXPECT_EQ(all, expected);
    // A visible part keeps the same grid.
    for (const QPointF& dot : ComicShapeGeometry::halftoneDotCentres(q, QRectF(14, 14, 10, 10)))
        EXPECT_TRUE(all.contains(dot));
    // A page-sized pattern on a huge rectangle does as much work as its visible part.
    const QRectF huge(-1e7, -1e7, 2e7, 2e7);
    // The visible part holds about 612 / 11 by 792 / 11, or some 56 x 72 = 4000 dots. The whole
    // rectangle would need more than 10^12, so the loops have to start near the visible area and
    // not at the rectangle's corner.
    EXPECT_LT(ComicShapeGeometry::halftoneDotCentres(huge, QRectF(0, 0, 612, 792)).size(), 5000);
    // An infinite width gives no dots; a walk across it in steps of 11 would have no end.
    EXPECT_TRUE(ComicShapeGeometry::halftoneDotCentres(QRectF(0, 0, qInf(), 10), q).isEmpty());
}

TEST(ComicPDFRendererPatternTest, ThirtyEightRaysReachTheDiagonal)
{
    // A 3-4-5 rectangle, so the diagonal is exactly 500 and the expected lengths are round
    // numbers.
    const QRectF q(0, 0, 300, 400);
    const QList<QLineF> rays = ComicShapeGeometry::speedLineRays(q);
    ASSERT_EQ(rays.size(), 38);
    for (int i = 0; i < 38; ++i) {
        const QLineF& ray = rays.at(i);
        EXPECT_NEAR(QLineF(q.center(), ray.p2()).length(), 500, 1e-9);
        // Every third ray, beginning with the first, starts closer to the centre: 0.13 x 500 = 65
        // points out, the others 0.25 x 500 = 125.
        EXPECT_NEAR(QLineF(q.center(), ray.p1()).length(), (i % 3 == 0 ? 0.13 : 0.25) * 500, 1e-9);
        // atan2 answers between -pi and pi, while i / 38 of a turn runs from 0 up to 2 pi, so
        // remainder() brings the expected angle into the same range. Ray 20 is at about 3.31,
        // which becomes -2.98.
        EXPECT_NEAR(std::atan2(ray.p2().y() - 200, ray.p2().x() - 150),
                    std::remainder(i / 38.0 * 2 * std::numbers::pi, 2 * std::numbers::pi), 1e-9);
    }
}

TEST(ComicPDFRendererPatternTest, EachPatternHasItsOpacityAndLineWidth)
{
    const QRectF q(0, 0, 100, 100);
    // The halftone is the one pattern filled as areas, so its line width is 0; the others are
    // strokes. The values are read from the geometry and not from pixels, which lets them be
    // compared exactly.
    const struct {
        ComicFillPattern pattern;
        double opacity;
        double lineWidth;
        bool filled;
    } rows[] = {
        {ComicFillPattern::halftone, 0.2, 0, true},
        {ComicFillPattern::speedlines, 0.18, 1.4, false},
        {ComicFillPattern::crosshatch, 0.18, 1, false},
        {ComicFillPattern::paper, 0.09, 0.8, false},
    };
    for (const auto& row : rows) {
        const auto strokes = ComicShapeGeometry::patternStrokes(row.pattern, q, q);
        EXPECT_FALSE(strokes.path.isEmpty());
        EXPECT_DOUBLE_EQ(strokes.opacity, row.opacity);
        EXPECT_DOUBLE_EQ(strokes.lineWidth, row.lineWidth);
        EXPECT_EQ(strokes.filled, row.filled);
    }
    // A fill without a pattern gives an empty path and not an error, so a caller can draw the
    // result without a special case.
    EXPECT_TRUE(ComicShapeGeometry::patternStrokes(ComicFillPattern::none, q, q).path.isEmpty());

    // Paper fibres: the first 3 points down, then every 9; each bows up through the middle.
    const auto paper = ComicShapeGeometry::patternStrokes(ComicFillPattern::paper, q, q);
    EXPECT_EQ(paper.path.elementAt(0).x, 0);
    EXPECT_EQ(paper.path.elementAt(0).y, 3);
    int curves = 0;
    for (int i = 0; i < paper.path.elementCount(); ++i) {
        // A curve adds several elements to a path, but each fibre opens with one move, so counting
        // the moves counts the fibres.
        if (paper.path.elementAt(i).isMoveTo()) {
            EXPECT_EQ(paper.path.elementAt(i).y, 3 + 9 * curves);
            ++curves;
        }
    }
    EXPECT_EQ(curves, 11); // y = 3, 12 ... 93; 102 is past the bottom
}

// Rays reach the full diagonal and the clip cuts them.
TEST(ComicPDFRendererPatternTest, PatternsAreClippedToThePath)
{
    QImage image = blankImage(100, 100);
    QPainterPath clip;
    // A circle of radius 30 around (50, 50), smaller than the pattern's rectangle, so the rays
    // have room to stray outside it.
    clip.addEllipse(QRectF(20, 20, 60, 60));
    {
        QPainter painter(&image);
        ComicPDFRenderer::drawPattern(ComicFillPattern::speedlines, clip, QRectF(0, 0, 100, 100), Qt::red, painter);
    }
    EXPECT_EQ(image.pixelColor(5, 5).alpha(), 0);
    // The first ray runs right along y = 50, from about x = 68 to far past the image. Without the
    // clip it would cross this very pixel.
    EXPECT_EQ(image.pixelColor(95, 50).alpha(), 0);
    int inside = 0;
    // Between x = 68 and the circle's edge at 80 the same ray must still show, so an image left
    // empty does not pass.
    for (int x = 21; x < 80; ++x)
        inside += image.pixelColor(x, 50).alpha() > 0;
    EXPECT_GT(inside, 0);
}

// Crossing lines of the crosshatch take the tint once, in a bitmap as in a PDF: black at 0.18
// over white reads 209 where two lines cross, not 171 (the tint laid twice).
TEST(ComicPDFRendererPatternTest, CrosshatchCrossingsReadTheSameInABitmapAndInThePDF)
{
    const QRectF area(0, 0, 100, 100);
    QPainterPath clip;
    clip.addRect(area);
    // One function draws for both targets, so a difference between them comes from the target and
    // not from the drawing. The white ground is part of it, because the expected greys are black
    // tint over white.
    const auto draw = [&](QPainter& painter) {
        painter.fillRect(area, Qt::white);
        ComicPDFRenderer::drawPattern(ComicFillPattern::crosshatch, clip, area, Qt::black, painter);
    };
    // 144 dpi: two pixels a point, so the one-point lines cover whole pixels where they cross.
    QImage bitmap(200, 200, QImage::Format_RGB32);
    {
        QPainter painter(&bitmap);
        painter.scale(2, 2);
        draw(painter);
    }
    ComicPDFDevice device;
    // A page has to be open before a painter can begin on the device, and that painter must have
    // ended before finish() closes the document.
    ASSERT_TRUE(device.newPage(area.size()));
    {
        QPainter painter(&device);
        draw(painter);
    }
    const std::optional<QByteArray> pdf = device.finish();
    ASSERT_TRUE(pdf);
    const QImage printed = PdfCheck::rasterise(*pdf, 144);
    ASSERT_EQ(printed.size(), bitmap.size());

    // Finds the darkest grey, leaving out 20 pixels along each edge. A tint laid twice at the
    // crossings would be the darkest value in the image, so one minimum checks them all without
    // knowing where they are.
    const auto darkest = [](const QImage& image) {
        int value = 255;
        for (int y = 20; y < 180; ++y)
            for (int x = 20; x < 180; ++x)
                value = std::min(value, qGray(image.pixel(x, y)));
        return value;
    };
    // 255 x (1 - 0.18) = 209.1, while two layers would give 255 x 0.82 x 0.82 = 171.5, far outside
    // the tolerance of 6.
    EXPECT_NEAR(darkest(printed), 209, 6);
    EXPECT_NEAR(darkest(bitmap), darkest(printed), 4);
}

// ---- Fonts and text ----

class ComicPDFRendererTextTest : public ::testing::Test {
protected:
    // A skip raised in SetUp keeps the test body from running, so the tests of this fixture need
    // no check of their own.
    void SetUp() override { SKIP_WITHOUT_BUNDLED_FONTS(); }
};

// Passing std::nullopt for the name or the size leaves the choice to the fallbacks of
// resolvedFont.
ComicElement textElement(ComicElementKind kind, std::optional<QString> fontName, std::optional<double> fontSize)
{
    ComicElement element = OvlinTest::elementAt(kind, CanvasRect(0, 0, 300, 200));
    element.fontName = std::move(fontName);
    element.fontSize = fontSize;
    return element;
}

TEST_F(ComicPDFRendererTextTest, ResolvedFontClampsSizesAndFallsBackToTheSystemFont)
{
    const FontRegistry& registry = BundledFonts::registry();
    // Sizes are held to 4 to 512 points. NaN is treated as a size that is given but unusable and
    // takes the lower limit, while a missing size takes the caller's default of 17.
    const struct {
        std::optional<double> size;
        double expected;
    } sizes[] = {{2, 4}, {900, 512}, {qQNaN(), 4}, {std::nullopt, 17}, {33.5, 33.5}};
    for (const auto& row : sizes) {
        const QFont font = ComicPDFRenderer::resolvedFont(
            textElement(ComicElementKind::caption, u"Bangers-Regular"_s, row.size), 17, QFont::DemiBold, registry);
        // The family is checked along with the size, so clamping the size must not lose the font
        // that was named.
        EXPECT_DOUBLE_EQ(font.pointSizeF(), row.expected);
        EXPECT_EQ(font.family(), u"Bangers"_s);
    }
    // No name, an empty name, and a name that resolves to nothing here give the system font at
    // the weight asked (its nearest real face).
    const QFont system = ComicTextLayout::systemFont(16, QFont::Black);
    for (const std::optional<QString>& name : {std::optional<QString>(), std::optional<QString>(u""_s)}) {
        const QFont font = ComicPDFRenderer::resolvedFont(textElement(ComicElementKind::balloon, name, std::nullopt),
                                                          16, QFont::Black, registry);
        EXPECT_EQ(font.family(), system.family());
        EXPECT_EQ(font.weight(), system.weight());
    }
    // A missing face takes its portable substitute (the serif class here).
    const QFont serif = ComicPDFRenderer::resolvedFont(
        textElement(ComicElementKind::caption, u"GeorgiaPro-Bold"_s, 20), 17, QFont::DemiBold, registry);
    EXPECT_EQ(serif.family(), u"Crimson Text"_s);
}

// The caption's decorative capital is 1.7 times the text; with an accent written as a second
// code point, both grow.
TEST_F(ComicPDFRendererTextTest, CaptionCapitalCoversALetterAndItsAccent)
{
    ComicElement caption = textElement(ComicElementKind::caption, u"ComicNeue-Regular"_s, 30);
    // A plain e followed by a combining acute: two code points but one letter to the reader. If
    // the first code point alone were enlarged, the accent would stay at the size of the text and
    // the ratio would be off.
    caption.text = u"e\u0301"_s;
    caption.decorativeCapEnabled = true;
    const QRectF box(10, 10, 280, 180);

    // Counts the rows from the topmost to the lowest bright pixel. If nothing is drawn the result
    // is -1 - 200 + 1 = -200; two such results give a ratio of 1, which fails the check as well.
    auto inkHeight = [&](const ComicElement& element) {
        QImage image = blankImage(300, 200);
        {
            QPainter painter(&image);
            painter.fillRect(image.rect(), Qt::black); // captions draw white
            ComicPDFRenderer::drawCaptionText(element, box, painter, BundledFonts::registry());
        }
        int top = 200;
        int bottom = -1;
        for (int y = 0; y < 200; ++y) {
            for (int x = 0; x < 300; ++x) {
                if (image.pixelColor(x, y).red() > 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return bottom - top + 1;
    };
    // The same text without the capital is the measure, so the font's own proportions cancel out
    // in the ratio.
    ComicElement plain = caption;
    plain.decorativeCapEnabled = false;
    // The heights are whole pixels, so the ratio cannot be exactly 1.7.
    EXPECT_NEAR(double(inkHeight(caption)) / inkHeight(plain), 1.7, 0.1);
}

TEST_F(ComicPDFRendererTextTest, PathLetteringPutsOneGlyphAtTheMiddleOfTheArc)
{
    ComicElement lettering = textElement(ComicElementKind::lettering, u"ComicNeue-Regular"_s, 40);
    lettering.text = u"I"_s;
    lettering.strokeWidth = 0;
    lettering.letteringWarp = 0; // a straight baseline at 64 % of the height
    // A path needs at least two points to have a direction, so this single one is passed over.
    lettering.letteringPath = QList{CanvasPoint{0.5, 0.5}}; // one point: the default arc
    lettering.letteringDepth = 0;
    lettering.fillHex = u"#000000"_s;
    const QRectF rect(0, 0, 300, 200);
    QImage image = blankImage(300, 200);
    {
        QPainter painter(&image);
        ComicPDFRenderer::drawPathLettering(lettering, rect, painter, BundledFonts::registry());
    }
    // Grows from an empty rectangle: uniting a null QRect with another gives the other, so the
    // first inked pixel sets the start.
    QRect ink;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            if (image.pixelColor(x, y).alpha() > 128)
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    // The glyph's measured box is centred on the middle of the arc, (150, 128).
    const QSizeF size = ComicTextDrawing::measure(u"I"_s, ComicPDFRenderer::resolvedFont(lettering, 40, QFont::Black, BundledFonts::registry()));
    EXPECT_NEAR(QRectF(ink).center().x(), 150, 1.5);
    EXPECT_LT(ink.top(), 128);
    EXPECT_GT(ink.bottom(), 128 - size.height() / 2);
    EXPECT_LT(ink.bottom(), 128 + size.height() / 2);
}

// Balloons, patterns, a caption and path lettering look the same through the PDF device.
TEST_F(ComicPDFRendererTextTest, DrawsAlikeThroughThePDFDevice)
{
    // Everything drawn is built inside the function, so it can be run on more than one painter and
    // give the same picture.
    const auto draw = [](QPainter& painter) {
        ComicElement balloon = OvlinTest::elementAt(ComicElementKind::balloon, CanvasRect(10, 10, 130, 90));
        balloon.balloonTails = QList{ComicBalloonTail{QUuid::createUuid(), 0.3, 0.3, 0.3, false, 0.4}};
        balloon.balloonBubbleCount = 4;
        const QPainterPath outline = ComicPDFRenderer::balloonPath(QRectF(10, 10, 130, 90), balloon);
        painter.fillPath(outline, Qt::white);
        // Beyond its limit, Qt's plain miter join cuts a corner in a different way from PDF, which
        // falls back to a bevel as SvgMiterJoin does. The sharp tip of the balloon's tail would
        // show that difference.
        QPen pen(Qt::black, 2, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
        pen.setMiterLimit(10);
        painter.strokePath(outline, pen);

        const ComicFillPattern patterns[] = {ComicFillPattern::halftone, ComicFillPattern::speedlines,
                                             ComicFillPattern::crosshatch, ComicFillPattern::paper};
        for (int i = 0; i < 4; ++i) {
            // Two columns and two rows to the right of the balloon: index 3 lands at (150 + 66, 10
            // + 46) = (216, 56) and ends at x = 276, inside the page width of 288.
            const QRectF q(150 + (i % 2) * 66, 10 + (i / 2) * 46, 60, 40);
            QPainterPath clip;
            clip.addRoundedRect(q, 6, 6);
            ComicPDFRenderer::drawPattern(patterns[i], clip, q, QColor(0x10, 0x20, 0x80), painter);
        }

        ComicElement caption = textElement(ComicElementKind::caption, u"ComicNeue-Regular"_s, 14);
        caption.text = u"\u00C9lan: a caption with its capital"_s;
        caption.decorativeCapEnabled = true;
        // The caption's letters are white and would not be seen on a white page, so a dark box
        // goes down first.
        painter.fillRect(QRectF(10, 110, 270, 40), QColor(0x1F, 0x23, 0x28));
        ComicPDFRenderer::drawCaptionText(caption, QRectF(16, 114, 258, 32), painter, BundledFonts::registry());

        ComicElement lettering = textElement(ComicElementKind::lettering, u"Bangers-Regular"_s, 30);
        lettering.text = u"WHOOSH"_s;
        lettering.strokeWidth = 2;
        lettering.letteringWarp = 0.45;
        lettering.fillHex = u"#F0C020"_s;
        lettering.strokeHex = u"#000000"_s;
        ComicPDFRenderer::drawPathLettering(lettering, QRectF(10, 150, 270, 60), painter, BundledFonts::registry());
    };
    PageComparison::expectAlike({288, 216}, draw);
}

TEST(ComicPDFRendererPathTest, DefaultArcAndSampling)
{
    const QRectF rect(10, 20, 100, 50);
    const QList<QPointF> straight = ComicShapeGeometry::defaultLetteringArc(rect, 0);
    // The loop and the lookup of point 12 below, the middle of 25, depend on this count.
    ASSERT_EQ(straight.size(), 25);
    for (const QPointF& p : straight)
        EXPECT_NEAR(p.y(), 20 + 0.64 * 50, 1e-9);
    // The baseline is inset by 8 % of the width on both sides: 10 + 8 = 18 and 110 - 8 = 102.
    EXPECT_NEAR(straight.first().x(), 18, 1e-9);
    EXPECT_NEAR(straight.last().x(), 102, 1e-9);
    const QList<QPointF> arc = ComicShapeGeometry::defaultLetteringArc(rect, 0.45);
    // A warp of 0.45 lifts the middle by 0.144 of the height, 7.2 points, from y = 52 to 44.8. Y
    // grows downwards, so a smaller value is higher up.
    EXPECT_NEAR(arc.at(12).y(), 20 + (0.64 - 0.144) * 50, 1e-9);

    // A right angle of two segments of 10, so a fraction is taken of a total length of 20: 0.25 is
    // 5 points along the first, and 0.75 is 15 points, which is 5 down the second. Down is +90
    // degrees because y grows downwards.
    const QList<QPointF> path = {{0, 0}, {10, 0}, {10, 10}};
    const struct {
        double fraction;
        QPointF point;
        double angle;
    } rows[] = {
        {-1, {0, 0}, 0},
        {2, {10, 10}, std::numbers::pi / 2},
        {qQNaN(), {0, 0}, 0},
        {0.25, {5, 0}, 0},
        {0.75, {10, 5}, std::numbers::pi / 2},
    };
    for (const auto& row : rows) {
        const auto [point, angle] = ComicPDFRenderer::samplePath(path, row.fraction);
        EXPECT_NEAR(point.x(), row.point.x(), 1e-9) << row.fraction;
        EXPECT_NEAR(point.y(), row.point.y(), 1e-9) << row.fraction;
        EXPECT_NEAR(angle, row.angle, 1e-9) << row.fraction;
    }
    // Zero-length segments: the first point, whatever the fraction.
    const QList<QPointF> still = {{3, 4}, {3, 4}, {3, 4}};
    // The total length is 0 here, so dividing by it would give NaN coordinates.
    for (double f : {0.0, 0.5, 1.0})
        EXPECT_EQ(ComicPDFRenderer::samplePath(still, f).first, QPointF(3, 4));
    // An empty path has no point to return and gives the origin; a single point gives itself.
    EXPECT_EQ(ComicPDFRenderer::samplePath({}, 0.5).first, QPointF(0, 0));
    EXPECT_EQ(ComicPDFRenderer::samplePath({{7, 8}}, 0.5).first, QPointF(7, 8));
}

// ---- Colours ----

TEST(ComicPDFRendererColorTest, PlatformColorReadsSixDigitsOrEightWithAlphaLast)
{
    // The answer to any text that cannot be read as a colour, so a bad value in a project still
    // draws.
    const QColor white(Qt::white);
    // Hash signs are dropped at both ends but not in the middle. Eight digits put alpha last,
    // while QColor's own parser expects it first and would read #FF000080 as an opaque dark blue.
    // A sign counts as one of the six characters: +12345 is 0x012345, and -12345 keeps the low 24
    // bits of the negative number, 0xFEDCBB. Spaces, a 0x prefix and digits outside ASCII are
    // refused.
    const struct {
        QString hex;
        QColor expected;
    } rows[] = {
        {u"#1F2328"_s, QColor(0x1F, 0x23, 0x28)},
        {u"1F2328"_s, QColor(0x1F, 0x23, 0x28)},
        {u"##1F2328##"_s, QColor(0x1F, 0x23, 0x28)},
        {u"#ff8000"_s, QColor(0xFF, 0x80, 0x00)},
        {u"#FF000080"_s, QColor(0xFF, 0, 0, 0x80)},
        {u"+12345"_s, QColor(0x01, 0x23, 0x45)},
        {u"-12345"_s, QColor(0xFE, 0xDC, 0xBB)}, // -0x12345 in two's complement
        {u"#FFF"_s, white},
        {u""_s, white},
        {u"#"_s, white},
        {u"0x1234"_s, white},
        {u" 12345"_s, white},
        {u"12345 "_s, white},
        {u"#1F2#328"_s, white},
        {u"+1234567"_s, white},
        {u"GGGGGG"_s, white},
        {u"12345\u0301"_s, white},
        {u"\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16"_s, white}, // full-width digits
    };
    for (const auto& row : rows) {
        const QColor color = ComicPDFRenderer::platformColor(row.hex);
        // Compares alpha along with the three channels, which the eight-digit row needs.
        EXPECT_EQ(color.rgba(), row.expected.rgba()) << row.hex.toStdString();
        // rgba() also returns a value for an invalid colour or one kept in another model, so the
        // kind of colour is checked separately.
        EXPECT_EQ(color.spec(), QColor::Rgb) << row.hex.toStdString();
    }
}

}
