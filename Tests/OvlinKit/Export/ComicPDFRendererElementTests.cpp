/*
 * Draws single comic elements through ComicPDFRenderer and checks the result, mostly by painting
 * onto a white bitmap with rendered() and probing pixels whose expected colour is worked out from
 * the frame. The builders panel(), pictured() and balloonOf() pin the fields that affect the
 * drawing, so a test changes just the ones it is about. Other tests ask the renderer directly for
 * a rectangle, path, pen or font size. A third group runs one drawing function on a bitmap and
 * through the PDF device, then compares the two pictures. Every test builds its own element, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <numbers>

#include "Catalogs/ComicResourceLocator.h"
#include "Export/ComicImageMemo.h"
#include "Export/ComicImageProcessor.h"
#include "Export/ComicPDFRenderer.h"
#include "OvlinKit/Support/ContactSheet.h"
#include "OvlinKit/Support/PageComparison.h"
#include "OvlinKit/TestSupport.h"

namespace {

using namespace Qt::StringLiterals;

// The element drawn on a white bitmap of `size` points at `scale` pixels a point.
QImage rendered(const ComicElement& element, QSize size, double scale = 1,
                const std::function<void(QPainter&)>& before = {})
{
    // The format has no alpha channel, so a half transparent element is already blended with the
    // white page when its pixels are read.
    QImage image(qRound(size.width() * scale), qRound(size.height() * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Scaled before the callback runs, so a backdrop painted there is given in points, like the
    // element. Probes on the returned image are in pixels: a point position has to be multiplied
    // by the scale.
    painter.scale(scale, scale);
    if (before)
        before(painter);
    ComicPDFRenderer::render(element, painter);
    // Ended by hand so that the image is returned with no painter still active on it.
    painter.end();
    return image;
}

bool isDark(const QImage& image, int x, int y)
{
    // Greys from 80 to 240 are neither dark nor white, so a half covered edge pixel fails both
    // tests; probes therefore stand clear of edges. Colours count by their qGray: pure blue gives
    // 39 and is dark, pure red gives 87 and is not.
    return qGray(image.pixel(x, y)) < 80;
}

bool isWhite(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) > 240;
}

bool isRed(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}

ComicElement panel(CanvasRect frame, const QString& fill = u"#000000"_s)
{
    // A plain filled rectangle: stroke width 0 leaves out the outline, and pattern, rotation,
    // blending and corner radius are all neutral. A test that sets one of these sees that effect
    // alone.
    ComicElement element = OvlinTest::elementAt(ComicElementKind::panel, frame);
    element.fillHex = fill;
    element.strokeHex = u"#000000"_s;
    element.strokeWidth = 0;
    element.cornerRadius = 0;
    element.rotationDegrees = 0;
    element.opacity = 1;
    element.fillPattern = ComicFillPattern::none;
    element.blendMode = ComicBlendMode::normal;
    element.strokeStyle = ComicStrokeStyle::clean;
    return element;
}

QByteArray pngOf(const QImage& image)
{
    // PNG is lossless, so a decoded test picture has exactly the colours it was filled with.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray solidPicture(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return pngOf(image);
}

// The bounding box of the pixels `test` accepts.
QRect inkBounds(const QImage& image, const std::function<bool(QRgb)>& test)
{
    // Starts as a null rectangle; uniting it with a pixel gives just that pixel. With no accepted
    // pixel it stays null, which callers detect with isValid().
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// ---- Prologue ----

TEST(ComicPDFRendererElementTest, ZeroWidthFrameIsDrawnOneWide)
{
    const ComicElement thin = panel(CanvasRect(10, 10, 0, 50));
    // A width of 0 is raised to 1 while position and height stay. Pixel column 10 is then covered
    // and column 12 is clear of the bar.
    EXPECT_EQ(ComicPDFRenderer::drawingRect(thin), QRectF(10, 10, 1, 50));
    const QImage upright = rendered(thin, {100, 100});
    EXPECT_TRUE(isDark(upright, 10, 35));
    EXPECT_TRUE(isWhite(upright, 12, 35));

    // Turned a quarter about (10.5, 35): a bar from x -14.5 to 35.5 at y 34.5 ... 35.5 (pixels
    // of half a point show it).
    ComicElement turned = thin;
    turned.rotationDegrees = 90;
    const QImage across = rendered(turned, {100, 100}, 2);
    // At two pixels a point, rows 69 and 70 cover y 34.5 to 35.5, the whole thickness of the bar.
    // Rows 67 and 72 lie just beyond it, and column 80 is x 40, past its end at 35.5.
    EXPECT_TRUE(isDark(across, 60, 69));
    EXPECT_TRUE(isDark(across, 60, 70));
    EXPECT_TRUE(isWhite(across, 60, 67));
    EXPECT_TRUE(isWhite(across, 60, 72));
    EXPECT_TRUE(isWhite(across, 80, 69));
    // Pixel (20, 40) is the point (10, 20), which the upright bar would cover: nothing may remain
    // there after the turn.
    EXPECT_TRUE(isWhite(across, 20, 40));

    // An outline of the raised width.
    ComicElement outlined = panel(CanvasRect(20, 10, 0, 0), u"#FFFFFF"_s);
    outlined.strokeWidth = 2;
    // Both sides are 0 here and both become 1. The stroke of 2 points belongs to the pen and does
    // not widen the path.
    EXPECT_EQ(ComicPDFRenderer::elementPath(outlined, ComicPDFRenderer::drawingRect(outlined)).boundingRect(),
              QRectF(20, 10, 1, 1));
}

TEST(ComicPDFRendererElementTest, OpacityZeroDrawsNothingAndOpacityFades)
{
    ComicElement element = panel(CanvasRect(10, 10, 50, 50));
    // With an outline present, opacity 0 has to hide the stroke as well as the fill.
    element.strokeWidth = 4;
    element.opacity = 0;
    EXPECT_FALSE(inkBounds(rendered(element, {80, 80}), [](QRgb p) { return qGray(p) < 255; }).isValid());
    element.opacity = 0.5;
    // Black at half opacity over white gives 255 * 0.5, about 128.
    EXPECT_NEAR(qGray(rendered(element, {80, 80}).pixel(35, 35)), 128, 3);
}

TEST(ComicPDFRendererElementTest, PositiveRotationTurnsClockwise)
{
    // Only the top-left quarter of the frame is filled; a quarter turn clockwise takes it to the
    // top-right quarter.
    ComicElement element = panel(CanvasRect(20, 20, 60, 60));
    // The points are fractions of the frame: 0.5 of 60 points puts the square at 20 to 50 on both
    // axes, with (35, 35) in its middle. A clockwise quarter turn about the frame's centre (50,
    // 50) takes that point to (65, 35); an anticlockwise one would take it to (35, 65), which must
    // be white.
    element.compoundPaths = QList<QList<CanvasPoint>>{{{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}}};
    EXPECT_TRUE(isDark(rendered(element, {100, 100}), 35, 35));
    element.rotationDegrees = 90;
    const QImage image = rendered(element, {100, 100});
    EXPECT_TRUE(isDark(image, 65, 35));
    EXPECT_TRUE(isWhite(image, 35, 35));
    EXPECT_TRUE(isWhite(image, 35, 65));
    EXPECT_TRUE(isWhite(image, 65, 65));
}

TEST(ComicPDFRendererElementTest, RenderLeavesThePainterAsItFoundIt)
{
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    // Not the default of 1, so a renderer that reset the opacity instead of restoring it would be
    // caught.
    painter.setOpacity(0.7);
    ComicElement element = panel(CanvasRect(1, 1, 5, 5));
    // Rotation, opacity and blend mode each need a change of painter state: the transform, the
    // opacity and the composition mode checked below.
    element.rotationDegrees = 33;
    element.opacity = 0.2;
    element.blendMode = ComicBlendMode::screen;
    ComicPDFRenderer::render(element, painter);
    EXPECT_TRUE(painter.transform().isIdentity());
    EXPECT_DOUBLE_EQ(painter.opacity(), 0.7);
    EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
}

// ---- Outlines ----

TEST(ComicPDFRendererElementTest, OutlineFromCompoundPathsThenFreeformThenRoundedRectangle)
{
    const QRectF rect(0, 0, 100, 100);
    ComicElement element = panel(CanvasRect(0, 0, 100, 100));
    element.cornerRadius = 20;

    // A triangle and a two-point contour: the triangle alone, filled and outlined.
    element.compoundPaths = QList<QList<CanvasPoint>>{{{0, 0}, {1, 0}, {0, 1}}, {{0.9, 0.9}, {1, 1}}};
    // Set at the same time to prove the order of choice. This triangle contains (80, 80), so the
    // checks there would fail if the freeform points won over the compound paths.
    element.freeformPoints = QList<CanvasPoint>{{0.5, 0}, {1, 1}, {0, 1}};
    QPainterPath path = ComicPDFRenderer::elementPath(element, rect);
    EXPECT_TRUE(path.contains(QPointF(20, 20)));
    EXPECT_FALSE(path.contains(QPointF(80, 80)));
    EXPECT_EQ(path.boundingRect(), rect);
    const QImage triangle = rendered(element, {100, 100});
    EXPECT_TRUE(isDark(triangle, 20, 20));
    EXPECT_TRUE(isWhite(triangle, 80, 80));
    EXPECT_TRUE(isWhite(triangle, 95, 95));

    // Only short contours: nothing at all.
    element.compoundPaths = QList<QList<CanvasPoint>>{{{0, 0}, {1, 1}}};
    // The freeform points are still set. A list that has contours decides the outline even when
    // none of them has enough points, and there is no fall back.
    EXPECT_TRUE(ComicPDFRenderer::elementPath(element, rect).isEmpty());

    // [] falls to the freeform points.
    element.compoundPaths = QList<QList<CanvasPoint>>{};
    path = ComicPDFRenderer::elementPath(element, rect);
    EXPECT_TRUE(path.contains(QPointF(50, 80)));
    // The point (10, 10) is inside the rounded rectangle of radius 20 but outside the freeform
    // triangle, so it tells the two apart.
    EXPECT_FALSE(path.contains(QPointF(10, 10)));

    // Two freeform points fall to the rounded rectangle: its corner is cut off.
    element.freeformPoints = QList<CanvasPoint>{{0, 0}, {1, 1}};
    path = ComicPDFRenderer::elementPath(element, rect);
    EXPECT_TRUE(path.contains(QPointF(50, 50)));
    // The corner's arc is centred on (20, 20). The point (1, 1) is about 26.9 away from it, more
    // than the radius of 20, and so is cut off.
    EXPECT_FALSE(path.contains(QPointF(1, 1)));

    // A negative radius is square.
    element.cornerRadius = -4;
    EXPECT_TRUE(ComicPDFRenderer::elementPath(element, rect).contains(QPointF(0.5, 0.5)));
    // The same rule for a caption, checked on the drawn bitmap. Its text is cleared so that only
    // the box can darken the page.
    ComicElement caption = OvlinTest::elementAt(ComicElementKind::caption, CanvasRect(10, 10, 80, 40));
    caption.text.clear();
    caption.fillHex = u"#000000"_s;
    caption.strokeWidth = 0;
    caption.cornerRadius = -4;
    EXPECT_TRUE(isDark(rendered(caption, {100, 60}), 10, 10));
    // With radius 8 the corner's arc is centred on (18, 18). The middle of pixel (10, 10) is about
    // 10.6 away, so the page shows through.
    caption.cornerRadius = 8;
    EXPECT_TRUE(isWhite(rendered(caption, {100, 60}), 10, 10));
}

// ---- Pictures ----

ComicElement pictured(CanvasRect frame, ComicImageContentMode mode, QSize pixels = {10, 10})
{
    // White fill under a solid red picture: red pixels show where the picture lies, and white ones
    // show its margin or the page.
    ComicElement element = panel(frame, u"#FFFFFF"_s);
    element.kind = ComicElementKind::image;
    element.imageData = solidPicture(pixels, Qt::red);
    element.imageContentMode = mode;
    return element;
}

TEST(ComicPDFRendererElementTest, FitLeavesFourPercentUpToTwelvePoints)
{
    // 100 x 100: a margin of 4.
    const QImage small = rendered(pictured(CanvasRect(0, 0, 100, 100), ComicImageContentMode::fit), {100, 100});
    EXPECT_TRUE(isWhite(small, 3, 50));
    EXPECT_TRUE(isRed(small, 5, 50));
    EXPECT_TRUE(isRed(small, 50, 5));
    EXPECT_TRUE(isWhite(small, 96, 50));

    // 600 x 400: 12, not 16; the square picture is 376 high, centred.
    const QImage wide = rendered(pictured(CanvasRect(0, 0, 600, 400), ComicImageContentMode::fit), {600, 400});
    // The margin is 4 % of the shorter side, 16 points, held to 12. The centred square then covers
    // x 112 to 488 and y 12 to 388. Red probes keep a pixel inside those edges, where smoothing
    // could blend the colour.
    EXPECT_TRUE(isWhite(wide, 300, 11));
    EXPECT_TRUE(isRed(wide, 300, 13));
    EXPECT_TRUE(isRed(wide, 300, 386));
    EXPECT_TRUE(isWhite(wide, 300, 388));
    EXPECT_TRUE(isWhite(wide, 111, 200));
    EXPECT_TRUE(isRed(wide, 113, 200));
}

TEST(ComicPDFRendererElementTest, ImageScaleBelowOneActsAsOneAndZoomsClipped)
{
    ComicElement element = pictured(CanvasRect(20, 20, 100, 100), ComicImageContentMode::fit);
    const QImage once = rendered(element, {140, 140});
    element.imageScale = 0.5;
    // Compared pixel by pixel with the bitmap drawn at the element's starting scale, so a scale of
    // 0.5 may not change anything.
    EXPECT_EQ(rendered(element, {140, 140}), once);

    // Twice the fitted 92 points: 184, clipped to the frame.
    element.imageScale = 2;
    const QImage twice = rendered(element, {140, 140});
    // Centred on (70, 70), 184 points would reach from -22 to 162. The frame spans 20 to 120, so
    // the white probes at 18 and 122 would be red without the clip.
    EXPECT_TRUE(isRed(twice, 21, 21));
    EXPECT_TRUE(isRed(twice, 118, 118));
    EXPECT_TRUE(isWhite(twice, 18, 70));
    EXPECT_TRUE(isWhite(twice, 122, 70));
}

TEST(ComicPDFRendererElementTest, OffsetInFillMovesByHalfTheWidth)
{
    // A 10 x 20 picture filling a square frame is drawn 100 wide and 200 high. It has no spare
    // width, so moving it sideways uncovers the fill: an offset of 1 puts its left edge at x 50,
    // between the probes at 48 and 52.
    ComicElement element = pictured(CanvasRect(0, 0, 100, 100), ComicImageContentMode::fill, {10, 20});
    EXPECT_TRUE(isRed(rendered(element, {100, 100}), 2, 50));
    element.imageOffsetX = 1;
    const QImage moved = rendered(element, {100, 100});
    EXPECT_TRUE(isWhite(moved, 48, 50));
    EXPECT_TRUE(isRed(moved, 52, 50));
    EXPECT_TRUE(isRed(moved, 98, 50));
}

TEST(ComicPDFRendererElementTest, UnreadablePictureLeavesFillPatternAndOutline)
{
    ComicElement element = pictured(CanvasRect(10, 10, 80, 80), ComicImageContentMode::fill);
    element.imageData = QByteArray("not an image at all");
    element.fillHex = u"#0000FF"_s;
    element.strokeHex = u"#000000"_s;
    element.strokeWidth = 4;
    element.fillPattern = ComicFillPattern::speedlines;
    const QImage image = rendered(element, {100, 100});
    // Blue here shows that the fill was drawn although the picture could not be read, and that the
    // speedlines left this spot alone.
    const QRgb inside = image.pixel(30, 70);
    EXPECT_GT(qBlue(inside), 200);
    EXPECT_LT(qRed(inside), 60);
    EXPECT_TRUE(isDark(image, 50, 10));
}

// ---- Balloons ----

ComicElement balloonOf(const QString& text)
{
    ComicElement element = OvlinTest::elementAt(ComicElementKind::balloon, CanvasRect(0, 0, 400, 200));
    element.text = text;
    element.fillHex = u"#FFFFFF"_s;
    element.strokeHex = u"#000000"_s;
    element.strokeWidth = 0;
    element.fontSize.reset();
    element.fontName.reset();
    element.textRuns.reset();
    // An empty list, not an unset one. An unset list with no older tail fields falls back to one
    // tail, which would take height from the body.
    element.balloonTails = QList<ComicBalloonTail>();
    return element;
}

const QString manyWords = u"MM MM MM MM MM MM MM MM MM MM MM MM MM MM MM MM MM MM MM MM MM MM MM MM MM MM"_s;

// Left edge of the balloon text's ink (the text is the only dark grey on the page).
int textLeft(const QImage& image)
{
    // Asking for nearly equal channels keeps a coloured backdrop out of the box, even one as dark
    // as pure blue. With no text the box is null and its left edge is 0, so the tests for a margin
    // of at least 24 fail as they should.
    return inkBounds(image, [](QRgb p) {
        return qGray(p) < 128 && std::abs(qRed(p) - qBlue(p)) < 12 && std::abs(qGreen(p) - qBlue(p)) < 12;
    }).left();
}

QByteArray modernBalloonAsset()
{
    QFile file(QDir(ComicResourceLocator::resourcesDirectory()).filePath(u"CompanyComicAssets/speech/modern/speech_2.svg"_s));
    // An empty result stands for a file that could not be opened; the caller skips its test in
    // that case.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ComicPDFRendererElementTest, BalloonBytesThatDoNotDecodeDrawTheVectorBalloon)
{
    // This one is well formed and has a visible rectangle, but it carries a script, and the
    // renderer must treat it like bytes that are no picture.
    const QByteArray refusedSvg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><script>alert(1)</script><rect width="10" height="10"/></svg>)";
    for (const QByteArray& bytes : {QByteArray("not an image"), refusedSvg}) {
        ComicElement element = balloonOf(manyWords);
        element.imageData = bytes;
        // The blue backdrop makes the white probe meaningful: on a white page it would pass even
        // if no body were drawn. textLeft() ignores blue.
        const QImage image = rendered(element, {400, 200}, 1, [](QPainter& p) { p.fillRect(0, 0, 400, 200, Qt::blue); });
        // The white body is drawn, and the text keeps the drawn balloon's 24 points clear on its left.
        EXPECT_TRUE(isWhite(image, 200, 100)) << bytes.left(20).toStdString();
        const int left = textLeft(image);
        EXPECT_GE(left, 24);
        // The upper bound catches text set much too far in, which the lower bound alone would let
        // through.
        EXPECT_LT(left, 48);
    }
}

TEST(ComicPDFRendererElementTest, LibraryBalloonDrawsItsPictureAsVectors)
{
    const QByteArray asset = modernBalloonAsset();
    if (asset.isEmpty())
        GTEST_SKIP() << "the generated asset library is not in this build's Resources";
    ComicElement element = balloonOf(QString());
    element.imageData = asset;
    element.fillHex = u"#FFFFFF"_s;
    // Shared by the bitmap and the PDF runs, so both draw the same thing. The backdrop has a grey
    // of 178, there is no text and the stroke width is 0, so pixels below 60 can come only from
    // the picture.
    const auto draw = [&](QPainter& painter) {
        painter.fillRect(QRectF(0, 0, 432, 216), QColor(0x9A, 0xB8, 0xD8));
        ComicPDFRenderer::render(element, painter);
    };
    // The picture's own dark outline shows: not a bare white shape.
    const QImage image = PageComparison::raster({432, 216}, draw);
    EXPECT_TRUE(inkBounds(image, [](QRgb p) { return qGray(p) < 60; }).isValid());
    PageComparison::expectAlike({432, 216}, draw);
    const PdfCheck::PdfFile pdf(PageComparison::pdf({432, 216}, draw));
    // pdfimages prints a title row, a row of dashes and then one row for each embedded bitmap. Two
    // lines mean the picture reached the PDF as paths.
    const PdfCheck::ToolRun images = PdfCheck::runTool(u"pdfimages"_s, {u"-list"_s, pdf.path()});
    ASSERT_TRUE(images.ran && images.exitCode == 0) << images.output.toStdString();
    EXPECT_EQ(images.output.trimmed().split(u'\n').size(), 2) << images.output.toStdString(); // header only

    // Its text keeps 24 points clear on every side, shrinking to fit inside them.
    element.text = manyWords;
    EXPECT_GE(textLeft(rendered(element, {400, 200})), 24);
}

TEST(ComicPDFRendererElementTest, BalloonTextIsBlackAtEightyFivePercentOnAnyFill)
{
    EXPECT_EQ(ComicPDFRenderer::balloonTextColor(), QColor::fromRgbF(0, 0, 0, 0.85f));
    ComicElement element = balloonOf(u"HELLO THERE"_s);
    element.fontSize = 40;
    const QImage onWhite = rendered(element, {400, 200});
    const QRect textOnWhite = inkBounds(onWhite, [](QRgb p) { return qGray(p) < 128; });
    ASSERT_TRUE(textOnWhite.isValid());
    // Edge pixels of a letter are blended with the page and come out lighter, so the darkest pixel
    // of the middle row stands for the full text colour. Black at 85 % over white leaves 255 *
    // 0.15, about 38.
    int darkest = 255;
    for (int x = textOnWhite.left(); x <= textOnWhite.right(); ++x)
        darkest = std::min(darkest, qGray(onWhite.pixel(x, textOnWhite.center().y())));
    EXPECT_NEAR(darkest, 38, 3);

    // On a dark fill the text is darker still, never light.
    element.fillHex = u"#303030"_s;
    // Only the fill differs, so the text lies in the same box as before. Over grey 48 it comes out
    // near 48 * 0.15, about 7: below 0x20, while nothing may rise above 0x40.
    const QImage onDark = rendered(element, {400, 200});
    EXPECT_FALSE(inkBounds(onDark.copy(textOnWhite), [](QRgb p) { return qGray(p) > 0x40; }).isValid());
    EXPECT_TRUE(inkBounds(onDark.copy(textOnWhite), [](QRgb p) { return qGray(p) < 0x20; }).isValid());
}

// ---- Lettering ----

TEST(ComicPDFRendererElementTest, LetteringSizeFollowsTheFrameWhenNotSet)
{
    ComicElement element = OvlinTest::elementAt(ComicElementKind::lettering, CanvasRect(0, 0, 300, 200));
    element.fontSize.reset();
    const struct {
        double height;
        double size;
    } rows[] = {{200, 72}, {50, 28.999999999999996}, {5, 4}, {0, 4}};
    // A size taken from the frame is held between 4 and 72, and a height of 0 still gives 4. The
    // comparison is exact, so the row for 50 also fixes the last bit of the product.
    for (const auto& row : rows) {
        element.frame.size.height = row.height;
        EXPECT_EQ(ComicPDFRenderer::letteringFontSize(element), row.size) << row.height;
    }
    // A size that is set has a higher ceiling, 512, and a NaN ends at the floor of 4.
    element.fontSize = 900;
    EXPECT_EQ(ComicPDFRenderer::letteringFontSize(element), 512);
    element.fontSize = qQNaN();
    EXPECT_EQ(ComicPDFRenderer::letteringFontSize(element), 4);
}

// Lengths of the runs of dark pixels along row `y`.
QList<int> darkRuns(const QImage& image, int y)
{
    // A run is stored when a lighter pixel ends it. One that reaches the right edge is therefore
    // not listed, so callers need clear page to the right of the ink.
    QList<int> runs;
    int run = 0;
    for (int x = 0; x < image.width(); ++x) {
        if (isDark(image, x, y)) {
            ++run;
        } else if (run > 0) {
            runs.append(run);
            run = 0;
        }
    }
    return runs;
}

TEST(ComicPDFRendererElementTest, LetteringStrokeWidthIsItsOutlineInPoints)
{
    ComicElement element = OvlinTest::elementAt(ComicElementKind::lettering, CanvasRect(0, 0, 100, 100));
    element.text = u"I"_s;
    element.fontName.reset();
    element.fontSize = 60;
    element.letteringMode = ComicLetteringMode::block;
    // Without shear the stem stands upright, so a pixel row crosses its outline at right angles
    // and a run's length is the true stroke width. At 4 pixels a point, 3 points make 12 pixels.
    element.letteringShear = 0;
    element.letteringDepth = 0;
    element.fillHex = u"#FFFFFF"_s;
    element.strokeHex = u"#000000"_s;
    element.strokeWidth = 3;
    constexpr double scale = 4;
    const QImage image = rendered(element, {100, 100}, scale);
    const QRect glyph = inkBounds(image, [](QRgb p) { return qGray(p) < 80; });
    ASSERT_TRUE(glyph.isValid());
    // Across the stem: outline, white inside, outline; each side 3 points wide.
    const QList<int> runs = darkRuns(image, glyph.center().y());
    ASSERT_EQ(runs.size(), 2);
    EXPECT_NEAR(runs[0], 3 * scale, 2);
    EXPECT_NEAR(runs[1], 3 * scale, 2);

    element.strokeWidth = 0; // fill only: white over its shadow, no outline
    // Reads the row found with the outline on: the same stem must now have no dark pixel at all.
    EXPECT_TRUE(darkRuns(rendered(element, {100, 100}, scale), glyph.center().y()).isEmpty());
}

// The centre of the pixels `test` accepts.
QPointF centroid(const QImage& image, const std::function<bool(QRgb)>& test)
{
    QPointF sum;
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y))) {
                sum += QPointF(x, y);
                ++count;
            }
    // Without a match both coordinates are NaN. Comparisons with NaN are false, so a missing
    // colour makes the caller's checks fail instead of passing as 0.
    return count ? sum / count : QPointF(qQNaN(), qQNaN());
}

TEST(ComicPDFRendererElementTest, RotatedLetteringShadowSitsAlikeInRasterAndPdf)
{
    ComicElement element = OvlinTest::elementAt(ComicElementKind::lettering, CanvasRect(20, 20, 140, 60));
    element.text = u"BAM"_s;
    element.fontName.reset();
    element.fontSize = 40;
    element.letteringMode = ComicLetteringMode::block;
    element.letteringDepth = 6;
    element.fillHex = u"#0000FF"_s;
    element.strokeHex = u"#FF0000"_s;
    // With no outline, the stroke colour can show only in the shadow. Red marks the shadow and
    // blue the face, and the distance between their centres gives the shadow's direction.
    element.strokeWidth = 0;
    element.rotationDegrees = 90;
    const QSizeF page(180, 180);
    constexpr int dpi = 300;
    constexpr double scale = dpi / 72.0;
    const auto draw = [&](QPainter& painter) { ComicPDFRenderer::render(element, painter); };

    QImage bitmap(qRound(page.width() * scale), qRound(page.height() * scale), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    {
        // The block ends the painter before the bitmap is compared.
        QPainter painter(&bitmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        draw(painter);
    }
    // Rasterised at the resolution used for the bitmap: 180 points at 300 dpi make 750 pixels a
    // side in both, so they can be compared pixel by pixel.
    const QImage fromPdf = PdfCheck::rasterise(PageComparison::pdf(page, draw), dpi);
    const PageComparison::Difference difference = PageComparison::compare(bitmap, fromPdf);
    EXPECT_LT(difference.meanChannelDifference, 2.0);
    EXPECT_LT(difference.shareFarApart, 0.01);

    // Turned a quarter clockwise, "right and down" of the element is "down and left" on the page.
    const auto red = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; };
    const auto blue = [](QRgb p) { return qBlue(p) > 200 && qRed(p) < 80 && qGreen(p) < 80; };
    for (const QImage* image : std::initializer_list<const QImage*>{&bitmap, &fromPdf}) {
        // The face hides part of the shadow, so the centres are not apart by the exact offset. The
        // limits of 1.5 points check the direction and a clear minimum.
        const QPointF shift = (centroid(*image, red) - centroid(*image, blue)) / scale;
        EXPECT_GT(shift.y(), 1.5);
        EXPECT_LT(shift.x(), -1.5);
    }
}

// ---- Strokes and blending ----

TEST(ComicPDFRendererElementTest, StrokeStylesGiveDashesInPoints)
{
    ComicElement element = panel(CanvasRect(0, 0, 10, 10));
    const struct {
        std::optional<ComicStrokeStyle> style;
        double width;
        QList<qreal> dashes; // points
        Qt::PenCapStyle cap;
    } rows[] = {
        {std::nullopt, 2, {}, Qt::FlatCap},
        {ComicStrokeStyle::clean, 2, {}, Qt::FlatCap},
        {ComicStrokeStyle::marker, 0.4, {2, 1}, Qt::RoundCap},
        {ComicStrokeStyle::brush, 3, {6, 3}, Qt::RoundCap},
        {ComicStrokeStyle::ink, 0.4, {2, 1}, Qt::FlatCap},
        {ComicStrokeStyle::doubleLine, 2, {18, 3, 2, 3}, Qt::FlatCap},
        {ComicStrokeStyle::dotted, 2, {1, 5}, Qt::RoundCap},
        {ComicStrokeStyle::dashed, 4, {10, 6}, Qt::FlatCap},
    };
    for (const auto& row : rows) {
        element.strokeStyle = row.style;
        element.strokeWidth = row.width;
        const std::optional<QPen> pen = ComicPDFRenderer::outlinePen(element, Qt::black);
        ASSERT_TRUE(pen);
        QList<qreal> dashes;
        // QPen keeps dash lengths in multiples of the pen width, so they are multiplied by it to
        // get points. At 0.4 points wide, a pattern of 5 and 2.5 stands for 2 and 1 points.
        if (pen->style() != Qt::SolidLine)
            for (const qreal length : pen->dashPattern())
                dashes.append(length * row.width);
        EXPECT_EQ(dashes, row.dashes) << row.width;
        EXPECT_EQ(pen->capStyle(), row.cap);
        EXPECT_EQ(pen->joinStyle(), Qt::SvgMiterJoin);
        EXPECT_EQ(pen->miterLimit(), 10);
        EXPECT_EQ(pen->widthF(), row.width);
    }
    element.strokeWidth = 0;
    // No pen at all, because a QPen of width 0 is cosmetic: Qt would draw it one pixel wide at any
    // scale.
    EXPECT_FALSE(ComicPDFRenderer::outlinePen(element, Qt::black));
    element.strokeWidth = -1;
    EXPECT_FALSE(ComicPDFRenderer::outlinePen(element, Qt::black));
}

TEST(ComicPDFRendererElementTest, DottedOutlineIsRoundDotsEverySixPoints)
{
    ComicElement element = panel(CanvasRect(10, 10, 200, 40), u"#FFFFFF"_s);
    element.strokeWidth = 2;
    element.strokeStyle = ComicStrokeStyle::dotted;
    constexpr double scale = 4;
    const QImage image = rendered(element, {220, 60}, scale);
    // Along the top edge: dots of 1 + 2 (round caps) = 3 points, 6 apart.
    QList<double> centres;
    // Holds the first column of the dot being crossed, or -1 between dots.
    int start = -1;
    for (int x = 0; x < image.width(); ++x) {
        const bool dark = qGray(image.pixel(x, int(10 * scale))) < 128;
        if (dark && start < 0)
            start = x;
        if (!dark && start >= 0) {
            // The dot covers start to x - 1; the middle of these two columns, divided by the
            // scale, is its centre in points.
            centres.append((start + x - 1) / 2.0 / scale);
            EXPECT_NEAR((x - start) / scale, 3, 0.5);
            start = -1;
        }
    }
    ASSERT_GT(centres.size(), 30);
    // Gaps next to the corners are left out, because the dash pattern starts and ends at a corner
    // and need not meet evenly there.
    for (qsizetype i = 2; i + 2 < centres.size(); ++i)
        EXPECT_NEAR(centres[i] - centres[i - 1], 6, 0.3);
}

TEST(ComicPDFRendererElementTest, MultiplyOverAColourGivesTheProduct)
{
    ComicElement element = panel(CanvasRect(10, 10, 60, 60), u"#80C0FF"_s);
    element.blendMode = ComicBlendMode::multiply;
    const auto draw = [&](QPainter& painter) {
        // Painted on the same device just before the element, so the blend has this colour beneath
        // it.
        painter.fillRect(QRectF(0, 0, 80, 80), QColor(0xFF, 0x80, 0x40));
        ComicPDFRenderer::render(element, painter);
    };
    const auto expectProduct = [](QRgb p) {
        // Multiply gives a * b / 255 in each channel. 0xFF leaves the other value as it is, so red
        // is 0x80 and blue 0x40; green is 128 * 192 / 255, about 96.
        EXPECT_NEAR(qRed(p), 0x80, 3);
        EXPECT_NEAR(qGreen(p), 0x80 * 0xC0 / 255, 3);
        EXPECT_NEAR(qBlue(p), 0x40, 3);
    };
    // The position is in device pixels, not points. If the comparison's resolution changes, it
    // must still fall inside the frame of 10 to 70 points.
    expectProduct(PageComparison::raster({80, 80}, draw).pixel(80, 80));
    const QByteArray pdf = PageComparison::pdf({80, 80}, draw);
    // The PDF must hold the blend as a blend mode of its own, not as a colour worked out
    // beforehand.
    EXPECT_TRUE(PdfCheck::uncompressed(pdf).contains("/BM /Multiply"));
    expectProduct(PdfCheck::rasterise(pdf, PageComparison::dpi).pixel(80, 80));
}

}

namespace {

// ---- Contact sheet ----

// The share of pixels of `a` with no pixel of `b` within one pixel that is near in colour.
// Qt and poppler resample pictures differently, so sharp edges inside pictures may lie a pixel
// apart; shapes, positions and colours must still agree.
double shareWithoutNearNeighbour(const QImage& a, const QImage& b)
{
    qsizetype lonely = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            bool near = false;
            // Searches the 3 x 3 block around the same position in `b` and stops at the first
            // match. Positions outside `b` are skipped, so the two sizes may differ.
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= b.width() || ny >= b.height())
                        continue;
                    const QRgb q = b.pixel(nx, ny);
                    // The largest of the three channel differences decides, so a strong change in
                    // one channel is not evened out by the others.
                    near = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                     std::abs(qBlue(p) - qBlue(q))}) <= 64;
                }
            }
            lonely += !near;
        }
    }
    return double(lonely) / (double(a.width()) * a.height());
}

// Every page of the contact sheet looks the same on a bitmap and through the PDF device.
TEST(ComicPDFRendererElementTest, ContactSheetDrawsAlikeThroughThePDFDevice)
{
    for (const ComicPage& page : ContactSheet::pages()) {
        SCOPED_TRACE(page.name.toStdString());
        const auto draw = [&](QPainter& painter) { ContactSheet::drawPage(painter, page); };
        const QImage bitmap = PageComparison::raster({page.width, page.height}, draw);
        const QImage fromPdf = PdfCheck::rasterise(PageComparison::pdf({page.width, page.height}, draw),
                                                   PageComparison::dpi);
        const PageComparison::Difference difference = PageComparison::compare(bitmap, fromPdf);
        // At least a tenth of the page must carry ink, or two blank pictures would pass as alike.
        EXPECT_GT(difference.inkedPixels, bitmap.width() * bitmap.height() / 10);
        // Poppler resamples a picture with its own filter and on whole device pixels, so on the
        // page of filtered photos (halftone dots, crystals, edges) the two differ further.
        const bool photos = page.elements.first().kind == ComicElementKind::image;
        // The kind of the page's first element alone decides which limits apply, so a page needs
        // at least one element, and one that mixes kinds is judged by its first.
        EXPECT_LT(difference.meanChannelDifference, photos ? 4.0 : 2.0);
        EXPECT_LT(shareWithoutNearNeighbour(bitmap, fromPdf), photos ? 0.01 : 0.001);
        // Run both ways because the measure is one-sided: a thin line present in only one picture
        // leaves no lonely pixel in the other, where the page colour is always close by.
        EXPECT_LT(shareWithoutNearNeighbour(fromPdf, bitmap), photos ? 0.01 : 0.001);
    }
}

}

namespace {

// ---- Processed pictures ----

// Top half red, bottom half blue.
QByteArray splitPicture()
{
    // Two different halves make a turn visible, which a picture of one colour could not show.
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 10; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    return pngOf(image);
}

TEST(ComicPDFRendererElementTest, PicturesGoThroughTheProcessorAndTheExportMemo)
{
    ComicElement element = pictured(CanvasRect(0, 0, 100, 100), ComicImageContentMode::fill);
    element.imageData = splitPicture();
    const QImage upright = rendered(element, {100, 100});
    EXPECT_TRUE(isRed(upright, 50, 25));
    EXPECT_FALSE(isRed(upright, 50, 75));

    // A quarter turn clockwise puts the red half on the right.
    element.imageRotationQuarterTurns = 1;
    const QImage turned = rendered(element, {100, 100});
    EXPECT_TRUE(isRed(turned, 75, 50));
    EXPECT_FALSE(isRed(turned, 25, 50));

    // With a memo the picture is processed once for its declared draws.
    int runs = 0;
    // Wraps the real processor and counts its runs, so the pictures stay genuine while the memo's
    // reuse can be checked.
    ComicImageMemo memo([&](const QByteArray& data, const ComicImageProcessor::Settings& settings) {
        ++runs;
        return ComicImageProcessor::processedImage(data, settings);
    });
    // Taken after the quarter turn is set, so the declared settings match the element drawn below.
    // The two declared draws stand for the two passes of the loop.
    const ComicImageProcessor::Settings settings = ComicImageProcessor::Settings::of(element);
    memo.expectDraw(*element.imageData, settings);
    memo.expectDraw(*element.imageData, settings);
    ComicPDFRenderer::RenderContext context;
    context.imageMemo = &memo;
    for (int i = 0; i < 2; ++i) {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        ComicPDFRenderer::render(element, painter, context);
        painter.end();
        // Equal to the bitmap drawn without a memo: the memo may save work but not change the
        // picture.
        EXPECT_EQ(image, turned);
    }
    EXPECT_EQ(runs, 1);
    // After the last declared draw the memo must have let go of the picture.
    EXPECT_EQ(memo.heldCount(), 0);

    // A failing picture is left out, the rest drawn, through the memo as without it.
    ComicImageMemo failing([](const QByteArray&, const ComicImageProcessor::Settings&) -> QImage {
        // The exception must not leave render(): the element is still finished without its
        // picture.
        throw ComicImageProcessor::ProcessingError::cannotRenderImage();
    });
    context.imageMemo = &failing;
    // A colour not used by the picture or the page, so green in the middle proves that the fill
    // was drawn and the picture left out.
    element.fillHex = u"#00FF00"_s;
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ComicPDFRenderer::render(element, painter, context);
    painter.end();
    EXPECT_EQ(image.pixel(50, 50), qRgb(0, 255, 0));
}

}
