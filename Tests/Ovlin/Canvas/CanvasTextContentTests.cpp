/*
 * Pins down the numbers behind lettering and caption text, then checks how they look when painted.
 * Most tests set a stored value on an element, ask the drawing code for the resulting style,
 * transform or layout, and compare it with a worked figure. The painting test instead renders an
 * element view into an image and counts pixels of exact colours. Font names and sizes are cleared
 * by the element helpers, so a test sees the defaults unless it stores a value itself.
 */
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "Canvas/CanvasElementView.h"
#include "Export/ComicTextDrawing.h"
#include "Canvas/PathLetteringView.h"
#include "Editing/ComicTextLayout.h"

using namespace Qt::StringLiterals;

namespace {

ComicElement lettering(CanvasRect frame)
{
    ComicElement made = ComicElement::make(ComicElementKind::lettering, frame.center());
    made.frame = frame;
    made.fontName.reset();
    made.fontSize.reset();
    return made;
}

ComicElement caption(const QString& text, bool decorativeCap)
{
    // The point is the centre of the frame set below: 20 + 360 / 2 = 200 and 40 + 120 / 2 = 100.
    ComicElement made = ComicElement::make(ComicElementKind::caption, {200, 100});
    made.frame = {20, 40, 360, 120};
    made.text = text;
    made.fontName.reset();
    made.fontSize.reset();
    made.decorativeCapEnabled = decorativeCap;
    return made;
}

ComicTextRun run(bool bold, bool italic)
{
    ComicTextRun made;
    made.id = QUuid::createUuid();
    made.rangeLength = 1;
    made.isBold = bold;
    made.isItalic = italic;
    return made;
}

// A slant can come from an italic font or from a shear applied to the glyphs, so a test on the
// font alone could miss it.
bool leans(const ComicTextStyle& style)
{
    return style.font.italic() || style.obliqueness > 0;
}

// Matches the colour exactly. Antialiased edge pixels are blends and are not counted, so the
// results are lower bounds for the area covered, and the tests compare them with loose limits.
int pixelsOf(const QImage& image, QColor color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == color ? 1 : 0;
    return count;
}

// The painter is not moved to the element, so its frame has to lie within width x height for the
// drawing to be seen whole.
QImage painted(const ComicElement& drawn, int width, int height)
{
    CanvasElementView view(drawn);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.paint(painter);
    return image;
}

}

// ---- Lettering values ----

TEST(CanvasLetteringValues, OutlineWidthIsTheStrokeWidthHeldToTwelve)
{
    // Negative and NaN widths both come out as 0. NaN needs its own row because it compares false
    // with everything, which an ordinary range check can let through.
    const struct {
        double stored;
        double width;
    } rows[] = {{0, 0}, {-3, 0}, {std::nan(""), 0}, {5.5, 5.5}, {20, 12}};
    ComicElement element = lettering({0, 0, 260, 110});
    for (const auto& row : rows) {
        element.strokeWidth = row.stored;
        EXPECT_EQ(ComicTextDrawing::outlineWidth(element), row.width) << row.stored;
    }
}

TEST(CanvasLetteringValues, DepthDefaultsToFourAndStaysWithinForty)
{
    const struct {
        std::optional<double> stored;
        double depth;
    } rows[] = {{std::nullopt, 4}, {100, 40}, {-5, 0}, {0, 0}, {12.5, 12.5}};
    // One element is reused for all rows, which works because each row overwrites the single value
    // under test.
    ComicElement element = lettering({0, 0, 260, 110});
    for (const auto& row : rows) {
        element.letteringDepth = row.stored;
        EXPECT_EQ(ComicTextDrawing::depth(element), row.depth);
        // The path view is given the same depth.
        EXPECT_EQ(PathLetteringView::forElement(element, {260, 110}).depth, row.depth);
    }
}

TEST(CanvasLetteringValues, BlockTextStartsAtTheFrameSizeAndAlwaysLeans)
{
    // Without a stored size, a height of 100 gives 58 while 200 gives 72 and not 116, so the size
    // stops growing with the frame. A stored size replaces that rule, but 2 is still raised to 4.
    const struct {
        double height;
        std::optional<double> fontSize;
        double size;
    } rows[] = {{200, std::nullopt, 72}, {100, std::nullopt, 58}, {100, 30, 30}, {100, 2, 4}};
    for (const auto& row : rows) {
        ComicElement element = lettering({0, 0, 400, row.height});
        element.fontSize = row.fontSize;
        const ComicTextBlock block = ComicTextDrawing::letteringTextBlock(element, Qt::red);
        EXPECT_NEAR(block.style.font.pointSizeF(), row.size, 1e-9) << row.height;
        EXPECT_EQ(block.minimumScaleFactor, 0.3);
        EXPECT_EQ(block.style.lineSpacing, 2);
        EXPECT_EQ(block.style.alignment, ComicTextAlignment::center);
        EXPECT_TRUE(leans(block.style)) << "italic trait off, still leaning";
    }
    ComicElement spaced = lettering({0, 0, 400, 100});
    spaced.letteringLineSpacing = 9;
    // The run covers one character, yet its strikethrough is expected in the style of the whole
    // block.
    spaced.textRuns = QList<ComicTextRun>{run(false, false)};
    spaced.textRuns->first().isStrikethrough = true;
    const ComicTextBlock block = ComicTextDrawing::letteringTextBlock(spaced, Qt::red);
    EXPECT_EQ(block.style.lineSpacing, 9);
    EXPECT_TRUE(block.style.strikethrough);
}

// Text that does not fit shrinks, down to 30 % of its size.
TEST(CanvasLetteringValues, TextThatDoesNotFitShrinksToThirtyPercentAtMost)
{
    ComicElement element = lettering({0, 0, 300, 100});
    element.text = u"KA"_s;
    EXPECT_EQ(ComicTextDrawing::letteringTextBlock(element, Qt::red).fittingScale({300, 100}), 1);
    element.text = u"KABOOOOOOOOOOOM"_s;
    const double squeezed = ComicTextDrawing::letteringTextBlock(element, Qt::red).fittingScale({300, 100});
    EXPECT_LT(squeezed, 1);
    EXPECT_GE(squeezed, 0.3);
    // 200 wide letters would need a far smaller scale than 0.3, so the result rests exactly on the
    // lower limit. The text before it is only known to land between the limit and 1.
    element.text = QString(200, u'W');
    EXPECT_EQ(ComicTextDrawing::letteringTextBlock(element, Qt::red).fittingScale({300, 100}), 0.3);
}

// Bold never makes heavy text lighter; on a regular face it makes the text heavier.
TEST(CanvasLetteringValues, BoldThickensRegularTextButLeavesBlackText)
{
    ComicTextStyle regular;
    regular.font = ComicTextLayout::systemFont(40, QFont::Normal);
    ComicTextDrawing::applyTextTraits(regular, true, false, false);
    // Which faces exist depends on the machine: bold may find a heavier face or, lacking one,
    // thicken the glyphs with an outline. Either counts.
    EXPECT_TRUE(QFontInfo(regular.font).weight() >= QFont::DemiBold || regular.outline);

    ComicTextStyle black;
    black.font = ComicTextLayout::systemFont(40, QFont::Black);
    // QFontInfo tells the weight of the face really in use, which may differ from the Black that
    // was requested. Comparing before and after therefore holds on machines without such a face.
    const int before = QFontInfo(black.font).weight();
    ComicTextDrawing::applyTextTraits(black, true, false, false);
    EXPECT_EQ(QFontInfo(black.font).weight(), before);
    EXPECT_FALSE(black.outline);
}

TEST(CanvasLetteringValues, ShearLeansFromTheTopLeftAndTiltTurnsAboutTheCentre)
{
    ComicElement element = lettering({0, 0, 400, 200});
    const QRectF text(100, 50, 200, 100);
    QTransform transform = ComicTextDrawing::letteringTransform(element, text);
    // The corner lies on the line where the shear is zero; a point 100 lower moves 0.12 x 100 = 12
    // to the right, from 100 to 112.
    EXPECT_EQ(transform.map(QPointF(100, 50)), QPointF(100, 50));
    EXPECT_NEAR(transform.map(QPointF(100, 150)).x(), 112, 1e-9); // 0.12 x 100 further right

    // With the shear off only the turn is left, so the centre (200, 100) must stay put and the
    // point 100 to its right must end up 100 below it.
    element.letteringShear = 0;
    element.glyphTiltDegrees = 90;
    transform = ComicTextDrawing::letteringTransform(element, text);
    const QPointF centre = transform.map(QPointF(200, 100));
    EXPECT_NEAR(centre.x(), 200, 1e-9);
    EXPECT_NEAR(centre.y(), 100, 1e-9);
    // Clockwise on the y-down page: the right end of the text points down.
    const QPointF right = transform.map(QPointF(300, 100));
    EXPECT_NEAR(right.x(), 200, 1e-9);
    EXPECT_NEAR(right.y(), 200, 1e-9);
}

TEST(CanvasLetteringValues, PathModePassesThePathSizeRuleAndTheDefaults)
{
    ComicElement element = lettering({0, 0, 400, 100});
    element.letteringMode = ComicLetteringMode::path;
    element.letteringWarp.reset();
    PathLetteringView view = PathLetteringView::forElement(element, {400, 100});
    EXPECT_FALSE(view.normalizedPath.has_value());
    // Path lettering is smaller than block lettering in the same frame: 45 at height 100, where
    // the block text has 58. Both stop at 72, which the frame of 400 reaches.
    EXPECT_NEAR(view.fontSize, 45, 1e-9);
    EXPECT_EQ(view.warp, 0.45);
    EXPECT_EQ(view.glyphTilt, 0);
    EXPECT_EQ(view.depth, 4);
    // The height is changed in the element and in the size passed along, so the two agree.
    element.frame.size.height = 400;
    EXPECT_NEAR(PathLetteringView::forElement(element, {400, 400}).fontSize, 72, 1e-9);
}

// The outline copies and the extrusion are drawn in the stroke colour only when they exist; the
// fill sits on top, and the element's opacity fades the finished stack as one.
TEST(CanvasLetteringPainting, CopiesShowOnlyWithOutlineOrDepthAndFadeAsOne)
{
    ComicElement element = lettering({20, 20, 360, 160});
    element.text = u"HI"_s;
    element.fillHex = u"#FF0000"_s;
    element.strokeHex = u"#0000FF"_s;
    // Shear, outline and depth are all turned off, so the first picture has no cause for blue; the
    // steps after it switch on one cause at a time.
    element.letteringShear = 0;
    element.strokeWidth = 0;
    element.letteringDepth = 0;
    const QImage bare = painted(element, 400, 200);
    EXPECT_GT(pixelsOf(bare, Qt::red), 500);
    EXPECT_EQ(pixelsOf(bare, Qt::blue), 0);

    element.letteringDepth = 8;
    EXPECT_GT(pixelsOf(painted(element, 400, 200), Qt::blue), 100);
    // Depth goes back to 0 so that the blue counted next can come from the outline alone.
    element.letteringDepth = 0;
    element.strokeWidth = 4;
    const QImage outlined = painted(element, 400, 200);
    EXPECT_GT(pixelsOf(outlined, Qt::blue), 100);
    EXPECT_GT(pixelsOf(outlined, Qt::red), 200);

    // Half opacity over white: the fill shows as faded red, not mixed with the copies beneath it.
    element.opacity = 0.5;
    const QImage faded = painted(element, 400, 200);
    // The opaque picture serves as a mask for pixels that are pure fill. Faded as one, red over
    // white gives about (255, 127, 127). Faded layer by layer, a blue copy would first leave (127,
    // 127, 255) and the red on top about (191, 63, 127), so the red channel is what tells the two
    // apart.
    int fadedRed = 0;
    for (int y = 0; y < faded.height(); ++y)
        for (int x = 0; x < faded.width(); ++x)
            if (outlined.pixelColor(x, y) == Qt::red) {
                const QColor c = faded.pixelColor(x, y);
                EXPECT_NEAR(c.red(), 255, 2);
                EXPECT_NEAR(c.blue(), 127, 2);
                ++fadedRed;
            }
    // Makes sure the loop met fill pixels at all; with none, its checks would pass unseen.
    EXPECT_GT(fadedRed, 200);
}

// ---- Captions ----

TEST(CanvasCaptionText, TheDecorativeCapitalSitsOnTheTextsBaselineThreePointsBefore)
{
    const ComicElement element = caption(u"Once upon a time"_s, true);
    const QRectF frame(20, 40, 360, 120);
    const ComicTextDrawing::CaptionLayout layout = ComicTextDrawing::captionLayout(element, frame);
    ASSERT_TRUE(layout.capitalFont.has_value());
    // The capital is 1.7 times the text size: 17 x 1.7 = 28.9.
    EXPECT_NEAR(layout.capitalFont->pointSizeF(), 28.9, 1e-9);
    EXPECT_NEAR(layout.textFont.pointSizeF(), 17, 1e-9);
    EXPECT_GE(QFontInfo(*layout.capitalFont).weight(), QFontInfo(layout.textFont).weight());
    // The left inset is 16 points: 20 + 16 = 36.
    EXPECT_EQ(layout.capitalBaseline.x(), 36);
    EXPECT_GT(layout.capitalWidth, 5);
    EXPECT_NEAR(layout.textBaseline.x(), 36 + layout.capitalWidth + 3, 1e-9);
    EXPECT_EQ(layout.textBaseline.y(), layout.capitalBaseline.y());
    // Centred vertically: the glyphs keep clear of the box's top and bottom alike.
    const QRectF inked = layout.glyphs.boundingRect();
    EXPECT_GT(inked.top(), 40);
    EXPECT_LT(inked.bottom(), 160);
    // One point of slack before 36, as a glyph's ink may reach slightly left of its origin.
    EXPECT_GE(inked.left(), 35);
}

TEST(CanvasCaptionText, SizesFollowTheStoredSizeAndAnEmptyTextIsPlain)
{
    ComicElement small = caption(u"Tiny"_s, true);
    // 2 is raised to the minimum of 4 before the capital is derived, hence 4 x 1.7 = 6.8 and not
    // 3.4.
    small.fontSize = 2;
    const ComicTextDrawing::CaptionLayout tiny = ComicTextDrawing::captionLayout(small, {20, 40, 360, 120});
    ASSERT_TRUE(tiny.capitalFont.has_value());
    EXPECT_NEAR(tiny.capitalFont->pointSizeF(), 6.8, 1e-9);
    EXPECT_NEAR(tiny.textFont.pointSizeF(), 4, 1e-9);

    // The decorative capital is switched on here, but an empty text has no character to enlarge.
    const ComicTextDrawing::CaptionLayout empty =
        ComicTextDrawing::captionLayout(caption(QString(), true), {20, 40, 360, 120});
    EXPECT_FALSE(empty.capitalFont.has_value());
    EXPECT_TRUE(empty.glyphs.isEmpty());

    // A plain caption starts at the left inset and wraps inside the right one.
    const ComicTextDrawing::CaptionLayout plain =
        ComicTextDrawing::captionLayout(caption(u"A new story begins in a town by the sea"_s, false), {20, 40, 360, 120});
    EXPECT_FALSE(plain.capitalFont.has_value());
    EXPECT_EQ(plain.textBaseline.x(), 36);
    EXPECT_GE(plain.glyphs.boundingRect().left(), 35);
    // The right inset mirrors the left one: 20 + 360 - 16 = 364.
    EXPECT_LE(plain.glyphs.boundingRect().right(), 364);
}

// The capital is one user-perceived character: an accented letter made of two code points
// stays whole, and the rest begins after it.
TEST(CanvasCaptionText, TheCapitalTakesAWholeCharacter)
{
    // E followed by a combining acute accent, two UTF-16 units for one visible character. Cutting
    // after the first unit would leave the accent at the head of the remaining text.
    const QString accented = u"E\u0301te"_s;
    const ComicTextDrawing::CaptionLayout layout =
        ComicTextDrawing::captionLayout(caption(accented, true), {20, 40, 360, 120});
    ASSERT_TRUE(layout.capitalFont.has_value());
    EXPECT_NEAR(layout.capitalWidth, ComicTextDrawing::measure(u"E\u0301"_s, *layout.capitalFont).width(), 0.5);
}
