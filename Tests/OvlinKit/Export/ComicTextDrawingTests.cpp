#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <thread>

#include "Catalogs/ComicFontResources.h"
#include "Editing/ComicTextLayout.h"
#include "Export/ComicShapeGeometry.h"
#include "Export/ComicTextDrawing.h"
#include "Model/ComicElement.h"
#include "OvlinKit/Support/BundledFonts.h"
#include "OvlinKit/Support/PageComparison.h"

namespace {

using namespace Qt::StringLiterals;

const QString drawingFont = u"ComicNeue-Regular"_s;

QFont bundledFont(double size, const QString& name = drawingFont)
{
    return ComicTextLayout::fontFor(name, size, QFont::Normal, BundledFonts::registry());
}

ComicTextStyle plainStyle(double size)
{
    ComicTextStyle style;
    style.font = bundledFont(size);
    return style;
}

// An image of `size` points at one pixel a point, transparent, for pixel probes.
QImage clearImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QPainterPath rectanglePath(const QRectF& rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}

// The bounds of the pixels close to `color` (alpha above half).
QRect inkBounds(const QImage& image, QColor color)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 128 && std::abs(pixel.red() - color.red()) < 40
                && std::abs(pixel.green() - color.green()) < 40 && std::abs(pixel.blue() - color.blue()) < 40)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

class ComicTextDrawingTest : public ::testing::Test {
protected:
    void SetUp() override { SKIP_WITHOUT_BUNDLED_FONTS(); }
};

// The caption's text box is its frame less 32 x 16 points; a text that text fitting says fits is
// drawn whole in it, and one more line starts inside the box but is cut at its bottom.
TEST_F(ComicTextDrawingTest, DrawsWhatFittingMeasuresAndClipsTheRest)
{
    ComicElement caption = ComicElement::make(ComicElementKind::caption, {100, 100});
    caption.frame = CanvasRect(0, 0, 232, 116);
    caption.fontName = drawingFont;
    caption.fontSize = 20;
    caption.letteringLineSpacing.reset();
    const QRectF box(16, 8, 200, 100);

    const QString allLines = u"Xg\n"_s.repeated(40);
    const qsizetype fitting = ComicTextLayout::visibleUTF16Length(allLines, caption, BundledFonts::registry());
    ASSERT_GT(fitting, 0);
    const QString fits = allLines.left(fitting);
    const QString oneMore = allLines.left(fitting + 3);
    ASSERT_TRUE(ComicTextLayout::textOverflows(oneMore, caption, BundledFonts::registry()));

    const ComicTextStyle style = plainStyle(20);
    const QRectF whole = ComicTextDrawing::shapes(fits, box, style).fill.boundingRect();
    EXPECT_TRUE(box.contains(whole)) << whole.bottom() << " below " << box.bottom();
    const QRectF more = ComicTextDrawing::shapes(oneMore, box, style).fill.boundingRect();
    EXPECT_GT(more.bottom(), box.bottom());

    QImage image = clearImage(240, 140);
    {
        QPainter painter(&image);
        ComicTextDrawing::draw(painter, oneMore, box, style);
    }
    const QRect ink = inkBounds(image, Qt::black);
    EXPECT_LE(ink.bottom(), box.bottom());
    EXPECT_GT(ink.bottom(), whole.bottom()); // part of the extra line shows
}

TEST_F(ComicTextDrawingTest, LineBreaksSplitLinesAndMeasureStacksThem)
{
    const QFont font = bundledFont(30);
    const QSizeF one = ComicTextDrawing::measure(u"abcd"_s, font);
    const QSizeF two = ComicTextDrawing::measure(u"ab\ncd"_s, font);
    const QFontMetricsF metrics(font, &ComicTextLayout::pagePointDevice());
    EXPECT_NEAR(one.height(), metrics.ascent() + metrics.descent(), 0.05);
    EXPECT_NEAR(two.height(), 2 * (metrics.ascent() + metrics.descent()) + metrics.leading(), 0.05);
    EXPECT_LT(two.width(), one.width() * 0.6);

    const QRectF box(0, 0, 500, 200);
    const QRectF first = ComicTextDrawing::shapes(u"ab"_s, box, plainStyle(30)).fill.boundingRect();
    const QRectF both = ComicTextDrawing::shapes(u"ab\r\nab"_s, box, plainStyle(30)).fill.boundingRect();
    EXPECT_NEAR(both.width(), first.width(), 0.01);
    EXPECT_NEAR(both.height() - first.height(), metrics.ascent() + metrics.descent() + metrics.leading(), 0.05);
}

TEST_F(ComicTextDrawingTest, CentredLinesCentreOnTheBox)
{
    ComicTextStyle style = plainStyle(40);
    style.alignment = ComicTextAlignment::center;
    style.strikethrough = true; // the bar spans the line's advance, whatever the side bearings
    const QRectF box(17, 5, 311, 200);
    for (const QString& text : {u"Hello"_s, u"A much longer line of words that wraps"_s}) {
        const QPainterPath fill = ComicTextDrawing::shapes(text, box, style).fill;
        // The first bar is the first line's advance.
        QPainterPath firstLine;
        firstLine.addRect(box.left(), box.top(), box.width(), QFontMetricsF(style.font, &ComicTextLayout::pagePointDevice()).height());
        const QRectF bounds = fill.intersected(firstLine).boundingRect();
        EXPECT_NEAR(bounds.center().x(), box.center().x(), 0.5) << text.toStdString();
    }
}

TEST_F(ComicTextDrawingTest, OutlineWidensGlyphsByHalfItsWidthOnEachSide)
{
    ComicTextStyle style = plainStyle(60);
    style.outline = ComicTextOutline{Qt::red, 3};
    const QRectF box(0, 0, 400, 200);
    const ComicTextDrawing::Shapes shapes = ComicTextDrawing::shapes(u"HOH"_s, box, style);
    const QRectF glyphs = shapes.fill.boundingRect();
    const QRectF outline = shapes.outline.boundingRect();
    EXPECT_NEAR(glyphs.left() - outline.left(), 1.5, 0.05);
    EXPECT_NEAR(outline.right() - glyphs.right(), 1.5, 0.05);
    EXPECT_NEAR(glyphs.top() - outline.top(), 1.5, 0.05);
    EXPECT_NEAR(outline.bottom() - glyphs.bottom(), 1.5, 0.05);

    // Width 0 is no outline: only the fill colour reaches the image.
    style.outline->width = 0;
    EXPECT_TRUE(ComicTextDrawing::shapes(u"HOH"_s, box, style).outline.isEmpty());
    QImage image = clearImage(400, 200);
    {
        QPainter painter(&image);
        ComicTextDrawing::draw(painter, u"HOH"_s, box, style);
    }
    EXPECT_TRUE(inkBounds(image, Qt::red).isEmpty());
    EXPECT_FALSE(inkBounds(image, Qt::black).isEmpty());
}

TEST_F(ComicTextDrawingTest, ShadowIsOffsetInThePaintersTurnedCoordinates)
{
    ComicTextStyle style = plainStyle(50);
    style.shadow = ComicTextShadow{Qt::red, QPointF(4, 4)};
    const QRectF box(0, 0, 200, 100);
    const QString text = u"HI"_s;

    QImage upright = clearImage(240, 140);
    {
        QPainter painter(&upright);
        painter.translate(10, 10);
        ComicTextDrawing::draw(painter, text, box, style);
    }
    const QRect fill = inkBounds(upright, Qt::black);
    const QRect shadow = inkBounds(upright, Qt::red);
    EXPECT_NEAR(shadow.right() - fill.right(), 4, 1);
    EXPECT_NEAR(shadow.bottom() - fill.bottom(), 4, 1);

    // Turned a quarter clockwise, the shadow's (4, 4) points left and down on the image.
    QImage turned = clearImage(240, 240);
    {
        QPainter painter(&turned);
        painter.translate(180, 10);
        painter.rotate(90);
        ComicTextDrawing::draw(painter, text, box, style);
    }
    const QRect turnedFill = inkBounds(turned, Qt::black);
    const QRect turnedShadow = inkBounds(turned, Qt::red);
    EXPECT_NEAR(turnedFill.left() - turnedShadow.left(), 4, 1);
    EXPECT_NEAR(turnedShadow.bottom() - turnedFill.bottom(), 4, 1);
}

TEST_F(ComicTextDrawingTest, ObliquenessLeansTopsRightByTheirHeightAboveTheBaseline)
{
    ComicTextStyle style = plainStyle(80);
    const QRectF box(10, 20, 300, 200);
    const QPainterPath upright = ComicTextDrawing::shapes(u"Ik"_s, box, style).fill;
    style.obliqueness = 0.2;
    const QPainterPath leaning = ComicTextDrawing::shapes(u"Ik"_s, box, style).fill;

    const double baseline = box.top() + QFontMetricsF(style.font, &ComicTextLayout::pagePointDevice()).ascent();
    ASSERT_NEAR(upright.boundingRect().bottom(), baseline, 0.5); // "I" and "k" stand on the baseline
    ASSERT_EQ(leaning.elementCount(), upright.elementCount());
    for (int i = 0; i < upright.elementCount(); ++i) {
        const QPointF before = upright.elementAt(i);
        const QPointF after = leaning.elementAt(i);
        EXPECT_NEAR(after.x() - before.x(), 0.2 * (baseline - before.y()), 1e-6);
        EXPECT_NEAR(after.y(), before.y(), 1e-9);
    }
    // The glyphs' top moves right by 0.2 of its height; their feet stay.
    const double height = baseline - upright.boundingRect().top();
    EXPECT_NEAR(leaning.boundingRect().top(), upright.boundingRect().top(), 1e-9);
    EXPECT_GT(height, 50);
}

TEST_F(ComicTextDrawingTest, FirstCharacterFontCoversTheWholeCluster)
{
    ComicTextStyle style = plainStyle(40);
    const QRectF box(0, 0, 400, 300);
    const QString accented = u"e\u0301"_s;
    const QRectF plain = ComicTextDrawing::shapes(accented, box, style).fill.boundingRect();
    style.firstCharacterFont = bundledFont(40 * 1.7);
    const QRectF capital = ComicTextDrawing::shapes(accented, box, style).fill.boundingRect();
    // Letter and accent both grow: the whole cluster is 1.7 times as tall and wide.
    EXPECT_NEAR(capital.height() / plain.height(), 1.7, 0.03);
    EXPECT_NEAR(capital.width() / plain.width(), 1.7, 0.03);

    // Only the first cluster grows: the "x" after it keeps the text's size.
    const QPainterPath rest = ComicTextDrawing::shapes(accented + u"x"_s, box, style).fill;
    QPainterPath right;
    right.addRect(QRectF(capital.right() + 0.5, 0, 400, 300));
    const QRectF x = ComicTextDrawing::shapes(u"x"_s, box, plainStyle(40)).fill.boundingRect();
    EXPECT_NEAR(rest.intersected(right).boundingRect().height(), x.height(), 0.05);
}

TEST_F(ComicTextDrawingTest, StrikethroughCrossesEveryLine)
{
    ComicTextStyle style = plainStyle(30);
    style.strikethrough = true;
    const QRectF box(0, 0, 300, 200);
    const QFontMetricsF metrics(style.font, &ComicTextLayout::pagePointDevice());
    QImage image = clearImage(300, 200);
    {
        QPainter painter(&image);
        ComicTextDrawing::draw(painter, u"i    i\ni    i\ni    i"_s, box, style);
    }
    const double lineAdvance = metrics.ascent() + metrics.descent() + metrics.leading();
    const double barX = ComicTextDrawing::measure(u"i  "_s, style.font).width();
    for (int line = 0; line < 3; ++line) {
        const double barY = line * lineAdvance + metrics.ascent() - metrics.strikeOutPos();
        EXPECT_GT(image.pixelColor(int(barX), int(barY)).alpha(), 128) << "line " << line;
        // Between the bars, the gap between the letters stays empty.
        EXPECT_EQ(image.pixelColor(int(barX), int(barY + lineAdvance / 2)).alpha(), 0);
    }
}

// Text from outside: nothing here may crash, and what cannot be drawn is left out.
TEST_F(ComicTextDrawingTest, AnyTextDrawsWithoutFailing)
{
    const QString loneSurrogates = QString(QChar(0xD800)) + u"a"_s + QChar(0xDC00) + QChar(0xDBFF);
    const QString cases[] = {
        QString(),
        u"x"_s.repeated(100'000),
        u"word "_s.repeated(20'000),
        u"\n"_s.repeated(100'000),
        loneSurrogates,
        u"\U0001F600\U0001F468\u200D\U0001F469\u200D\U0001F467 ok"_s,
        u"\U000E0100\uFFFF\U0010FFFD\u0378"_s,
        u"\u05E9\u05DC\u05D5\u05DD world"_s,
    };
    ComicTextStyle style = plainStyle(24);
    style.outline = ComicTextOutline{Qt::blue, 2};
    style.shadow = ComicTextShadow{Qt::gray, {2, 2}};
    style.firstCharacterFont = bundledFont(40);
    style.obliqueness = 0.3;
    style.strikethrough = true;
    QImage image = clearImage(200, 120);
    QPainter painter(&image);
    for (const QString& text : cases) {
        ComicTextDrawing::draw(painter, text, QRectF(0, 0, 200, 120), style);
        ComicTextDrawing::measure(text.left(2000), style.font);
    }
    ComicTextDrawing::draw(painter, u"x"_s, QRectF(0, 0, -5, qQNaN()), style);
    SUCCEED();
}

// Right-to-left words keep the visual order of the layout: of alef and yod (read right to left),
// the tall alef is drawn at the right and the short yod at the left; the line still starts at
// the box's left edge.
TEST_F(ComicTextDrawingTest, RightToLeftRunsKeepTheirVisualOrder)
{
    ComicTextStyle style;
    style.font = ComicTextLayout::systemFont(40, QFont::Normal); // a face that holds Hebrew
    const QRectF box(0, 0, 400, 100);
    const QPainterPath word = ComicTextDrawing::shapes(u"\u05D0\u05D9"_s, box, style).fill;
    const QRectF bounds = word.boundingRect();
    ASSERT_FALSE(bounds.isEmpty());
    const double third = bounds.width() / 3;
    const QRectF left = word.intersected(rectanglePath(QRectF(bounds.left(), 0, third, 100))).boundingRect();
    const QRectF right = word.intersected(rectanglePath(QRectF(bounds.right() - third, 0, third, 100))).boundingRect();
    EXPECT_LT(left.height(), right.height() * 0.7);
    EXPECT_LT(bounds.left(), 10);
}

TEST_F(ComicTextDrawingTest, DrawsAlikeOffTheGuiThread)
{
    ComicTextStyle style = plainStyle(36);
    style.outline = ComicTextOutline{Qt::blue, 2};
    auto render = [&] {
        QImage image = clearImage(300, 120);
        QPainter painter(&image);
        ComicTextDrawing::draw(painter, u"Kapow! Zing"_s, QRectF(0, 0, 300, 120), style);
        return image;
    };
    const QImage here = render();
    QImage there;
    std::thread worker([&] { there = render(); });
    worker.join();
    EXPECT_EQ(here, there);
}

// Every glyph is a filled path, so the PDF device draws what the bitmap shows, and the document
// holds no font.
TEST_F(ComicTextDrawingTest, DrawsAlikeThroughThePDFDeviceWithoutFonts)
{
    const auto draw = [](QPainter& painter) {
        ComicTextStyle style;
        style.font = bundledFont(34, u"Bangers-Regular"_s);
        style.fill = QColor(0xE0, 0x30, 0x20);
        style.outline = ComicTextOutline{Qt::black, 3};
        style.shadow = ComicTextShadow{QColor(0x20, 0x40, 0xA0), {4, 4}};
        style.alignment = ComicTextAlignment::center;
        ComicTextDrawing::draw(painter, u"Kapow! Outlined\nand shadowed"_s, QRectF(10, 10, 268, 90), style);

        ComicTextStyle plain = plainStyle(20);
        plain.obliqueness = 0.2;
        plain.strikethrough = true;
        plain.firstCharacterFont = bundledFont(34);
        ComicTextDrawing::draw(painter, u"e\u0301tude, leaning and struck"_s, QRectF(10, 110, 268, 60), plain);

        painter.save();
        painter.translate(150, 185);
        painter.rotate(-8);
        ComicTextStyle hebrew;
        hebrew.font = ComicTextLayout::systemFont(24, QFont::Normal);
        hebrew.outline = ComicTextOutline{QColor(0, 0, 0, 128), 1};
        ComicTextDrawing::draw(painter, u"\u05E9\u05DC\u05D5\u05DD world"_s, QRectF(-130, -12, 260, 40), hebrew);
        painter.restore();
    };
    PageComparison::expectAlike({288, 216}, draw);

    const QByteArray document = PdfCheck::uncompressed(PageComparison::pdf({288, 216}, draw));
    EXPECT_FALSE(document.isEmpty());
    EXPECT_FALSE(document.contains("/Font")) << "a font reached the PDF";
}

// On a bitmap an opaque lettering outline is filled contour by contour; it must cover what the
// one ring around all glyphs covers, with differences only where anti-aliased edges cross.
TEST(ComicTextDrawing, AnOpaqueLetteringRingDrawnByContoursMatchesTheWholeRing)
{
    ComicElement element = ComicElement::make(ComicElementKind::lettering, {0, 0});
    element.frame = {0, 0, 220, 90};
    element.text = u"WHAM! BOOM"_s;
    element.strokeWidth = 3;
    const QPainterPath glyphs =
        ComicTextDrawing::elementText(element, QRectF(0, 0, 220, 90), ComicTextDrawing::BalloonBody::drawn,
                                      BundledFonts::registry())
            .glyphs;
    ASSERT_FALSE(glyphs.isEmpty());
    const QColor fill(Qt::yellow);
    const QColor stroke(Qt::black);
    for (const double scale : {0.6, 1.0, 2.5}) {
        const auto drawn = [&](const std::function<void(QPainter&)>& paint) {
            QImage image = clearImage(qCeil(240 * scale), qCeil(110 * scale));
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(scale, scale);
            painter.translate(10, 10);
            paint(painter);
            return image;
        };
        const QImage byContours = drawn([&](QPainter& painter) {
            ComicTextDrawing::paintLettering(painter, glyphs, element, fill, stroke);
        });
        const QImage whole = drawn([&](QPainter& painter) {
            const double d = ComicTextDrawing::depth(element);
            painter.fillPath(glyphs.translated(d, d), stroke);
            QPainterPathStroker stroker;
            stroker.setWidth(2 * ComicTextDrawing::outlineWidth(element));
            stroker.setJoinStyle(Qt::RoundJoin);
            stroker.setCapStyle(Qt::RoundCap);
            QPainterPath ring = stroker.createStroke(glyphs);
            ring.setFillRule(Qt::WindingFill);
            painter.fillPath(ring, stroke);
            painter.fillPath(glyphs, stroke);
            painter.fillPath(glyphs, fill);
        });
        qint64 total = 0;
        int farApart = 0;
        for (int y = 0; y < whole.height(); ++y) {
            const QRgb* a = reinterpret_cast<const QRgb*>(byContours.constScanLine(y));
            const QRgb* b = reinterpret_cast<const QRgb*>(whole.constScanLine(y));
            for (int x = 0; x < whole.width(); ++x) {
                const int difference = std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                                                 std::abs(qBlue(a[x]) - qBlue(b[x])), std::abs(qAlpha(a[x]) - qAlpha(b[x]))});
                total += difference;
                farApart += difference > 16;
            }
        }
        const int pixels = whole.width() * whole.height();
        EXPECT_LT(double(total) / pixels, 0.1) << scale;
        // A few pixels where two letters' edges cross, not a seam or a gap.
        EXPECT_LT(farApart, pixels / 2000) << scale;
    }
}

// A contour's ring is kept by its shape: the same shape elsewhere gets the same ring moved there,
// which is what stroking it there gives, and a shape or width that differs never gets a kept one.
TEST(ComicTextDrawing, AContourRingKeptByShapeIsWhatStrokingTheContourWhereItStandsGives)
{
    QPainterPath contour;
    contour.moveTo(10, 10);
    contour.cubicTo(30, 0, 50, 20, 40, 40);
    contour.lineTo(15, 35);
    contour.quadTo(5, 25, 10, 10);
    contour.closeSubpath();
    const auto stroked = [](const QPainterPath& path, double width) {
        QPainterPathStroker stroker;
        stroker.setWidth(2 * width);
        stroker.setJoinStyle(Qt::RoundJoin);
        stroker.setCapStyle(Qt::RoundCap);
        return stroker.createStroke(path);
    };
    const auto expectSame = [](const QPainterPath& actual, const QPainterPath& expected, const char* what) {
        EXPECT_EQ(actual.fillRule(), Qt::WindingFill) << what;
        ASSERT_EQ(actual.elementCount(), expected.elementCount()) << what;
        for (int index = 0; index < actual.elementCount(); ++index) {
            EXPECT_EQ(actual.elementAt(index).type, expected.elementAt(index).type) << what << " " << index;
            EXPECT_NEAR(actual.elementAt(index).x, expected.elementAt(index).x, 1e-6) << what << " " << index;
            EXPECT_NEAR(actual.elementAt(index).y, expected.elementAt(index).y, 1e-6) << what << " " << index;
        }
    };
    struct Case {
        const char* name;
        QPainterPath contour;
        double width;
    };
    QTransform wider;
    wider.scale(1.01, 1);
    const Case cases[] = {
        {"first", contour, 3},
        {"moved", contour.translated(137.25, -12.5), 3},
        {"moved back", contour, 3},
        {"wider shape", wider.map(contour), 3},
        {"thicker ring", contour.translated(5, 5), 4.5},
    };
    for (const Case& c : cases)
        expectSame(ComicTextDrawing::contourRing(c.contour, c.width), stroked(c.contour, c.width), c.name);
}

// Glyphs filled part by part on a bitmap: a hole stays empty, overlapping contours share a part,
// wherever they come in the path, so a translucent colour covers their overlap once, and apart
// glyphs each get their own part.
TEST(ComicTextDrawing, GlyphsFilledByPartsKeepHolesAndCoverOverlapsOnce)
{
    QPainterPath glyphs;
    glyphs.setFillRule(Qt::WindingFill);
    glyphs.addRect(10, 10, 30, 30);                 // an "O": its outline and, wound the other way,
    glyphs.moveTo(20, 20);                          // its hole
    glyphs.lineTo(20, 30);
    glyphs.lineTo(30, 30);
    glyphs.lineTo(30, 20);
    glyphs.closeSubpath();
    glyphs.addRect(60, 10, 20, 30);                 // apart from it
    glyphs.addRect(70, 15, 20, 20);                 // overlapping the one before
    glyphs.addRect(5, 5, 10, 10);                   // overlapping the first, as a synthetic
                                                    // bold's thickening comes after every glyph
    EXPECT_EQ(ComicShapeGeometry::overlappingParts(glyphs).size(), 2);

    const QColor translucent(0, 0, 0, 128);
    QImage byParts = clearImage(100, 50);
    {
        QPainter painter(&byParts);
        ComicTextDrawing::fillGlyphs(painter, glyphs, translucent);
    }
    QImage whole = clearImage(100, 50);
    {
        QPainter painter(&whole);
        painter.fillPath(glyphs, translucent);
    }
    EXPECT_EQ(byParts, whole);
    EXPECT_EQ(qAlpha(byParts.pixel(25, 25)), 0) << "the hole was filled";
    EXPECT_EQ(qAlpha(byParts.pixel(75, 25)), qAlpha(byParts.pixel(65, 25))) << "an overlap was covered twice";
    EXPECT_EQ(qAlpha(byParts.pixel(12, 12)), qAlpha(byParts.pixel(65, 25))) << "an overlap was covered twice";
}

}
