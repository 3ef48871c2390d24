/*
 * Renders small pages to thumbnails and checks chosen pixels, then checks how thumbnail text
 * shrinks, breaks and is cut. The helpers build a page from plain values, draw it at one pixel per
 * point and look pixels up in box coordinates, so an expected place follows by hand from the fit
 * scale s. A page point p lands at the page rectangle's corner plus s times p. The text tests at
 * the end skip the page and lay strings out in a given area, reading back font size, lines and cut
 * flag.
 */
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "OvlinKit/TestSupport.h"
#include "Ovlin/Support/SymbolIcons.h"
#include "Story/TemplatePagePreview.h"
#include "Story/TemplatePreviewText.h"
#include "Editing/ComicTextLayout.h"

using OvlinTest::elementAt;

namespace {

// The image reaches this far past the box on each side, so box point (0, 0) is image pixel
// (margin, margin).
constexpr double margin = TemplatePagePreview::overflowMargin;

// Width and height are taken over unchecked, which lets a test pass zero or negative sizes to the
// preview.
ComicPage pageOf(double width, double height, const QString& background, ComicElementList elements = {})
{
    ComicPage page = ComicPage::blank(1);
    page.width = width;
    page.height = height;
    page.backgroundHex = background;
    page.elements = std::move(elements);
    return page;
}

// The thumbnail at one pixel per point; reads pixels by their place in the box.
struct Thumbnail {
    // The preview is a temporary; only the finished image is kept, so the page need not outlive
    // this constructor.
    Thumbnail(const ComicPage& page, QSizeF box) : image(TemplatePagePreview{page}.image(box, 1)) { }

    // The margin is added before the cast, so negative box coordinates down to -margin still hit
    // the image.
    QColor at(double x, double y) const { return image.pixelColor(int(x + margin), int(y + margin)); }

    // Pixels of the box rectangle `area` within `tolerance` of `color` in every channel.
    int count(const QRectF& area, const QColor& color, int tolerance = 24) const
    {
        // Right and bottom edges are left out: an area {42, 42, 16, 16} covers pixels 42 to 57
        // each way.
        int found = 0;
        for (int y = int(area.top()); y < int(area.bottom()); ++y)
            for (int x = int(area.left()); x < int(area.right()); ++x) {
                const QColor c = at(x, y);
                // The alpha test keeps transparent and faint shadow pixels from counting, since
                // those read as black and could match a dark colour.
                found += c.alpha() > 200 && std::abs(c.red() - color.red()) <= tolerance
                    && std::abs(c.green() - color.green()) <= tolerance
                    && std::abs(c.blue() - color.blue()) <= tolerance;
            }
        return found;
    }

    QImage image;
};

// Fill and stroke share one colour, with square corners and no pattern, so a pixel anywhere in the
// frame has a predictable value.
ComicElement panel(CanvasRect frame, const QString& fill, ComicElementKind kind = ComicElementKind::panel)
{
    ComicElement element = elementAt(kind, frame);
    element.fillHex = fill;
    element.strokeHex = fill;
    element.cornerRadius = 0;
    element.fillPattern.reset();
    element.rotationDegrees = 0;
    element.opacity = 1;
    return element;
}

}

TEST(TemplatePagePreview, DrawsThePageFittedWithItsShadowAndLeavesTheRestOfTheBoxTransparent)
{
    // 100 x 50 in a 200 x 200 box: s = 2, the page rectangle at (0, 50), 200 x 100.
    const Thumbnail thumbnail(pageOf(100, 50, QStringLiteral("#FF8800")), {200, 200});
    // The margin counts on both sides, and the ratio of 1 leaves the pixel size equal to the size
    // in points.
    ASSERT_EQ(thumbnail.image.size(), QSize(200 + 2 * int(margin), 200 + 2 * int(margin)));
    EXPECT_EQ(thumbnail.at(100, 100), QColor(0xFF, 0x88, 0x00));
    // The page starts at y = 50, so both points at y = 1 lie in the empty band above it.
    EXPECT_EQ(thumbnail.at(1, 1).alpha(), 0);
    EXPECT_EQ(thumbnail.at(199, 1).alpha(), 0);
    // Below the page, the shadow: black, faint, strongest next to the page.
    const QColor underneath = thumbnail.at(100, 152);
    EXPECT_EQ(underneath.red() + underneath.green() + underneath.blue(), 0);
    EXPECT_GT(underneath.alpha(), 5);
    // The page ends at y = 150. Two points below it the shadow may reach 31 of 255, about 12 per
    // cent; ten points below it must be weaker.
    EXPECT_LE(underneath.alpha(), 31);
    EXPECT_GT(underneath.alpha(), thumbnail.at(100, 160).alpha());
}

TEST(TemplatePagePreview, APageWithoutAPositiveSizeDrawsNothingAndDoesNotFail)
{
    // One case has no size at all, the other a negative width with a valid height. The panel has a
    // proper frame of its own, yet must vanish along with the page.
    for (const auto& [width, height] : {std::pair{0.0, 0.0}, std::pair{-10.0, 20.0}}) {
        const Thumbnail thumbnail(pageOf(width, height, QStringLiteral("#FF0000"),
                                         {panel({{0, 0}, {10, 10}}, QStringLiteral("#0000FF"))}),
                                  {100, 100});
        ASSERT_FALSE(thumbnail.image.isNull());
        // The area spans the whole image, margins included, so a stray pixel outside the box is
        // found too.
        EXPECT_EQ(thumbnail.count({-margin, -margin, 100 + 2 * margin, 100 + 2 * margin}, Qt::red), 0);
        EXPECT_EQ(thumbnail.count({-margin, -margin, 100 + 2 * margin, 100 + 2 * margin}, Qt::blue), 0);
    }
    QImage target(50, 50, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    // There is nothing to compare here: the call passes by returning normally with both an empty
    // page and an empty target.
    TemplatePagePreview{pageOf(0, 0, QStringLiteral("#FF0000"))}.paint(painter, QRectF(0, 0, 0, 0));
}

TEST(TemplatePagePreview, ElementsPastThePageAreDrawnOutsideItAndRotateAboutTheirCentre)
{
    // 100 x 100 in 300 x 200: s = 2, the page rectangle from x 50 to 250.
    const ComicElement outside = panel({{80, 40}, {40, 20}}, QStringLiteral("#0000FF"));
    // Unturned, this bar would cover x 90 to 110 and y 20 to 100 in the box. Hence (130, 60) is
    // green only after the turn, and (100, 30) is white only after it.
    ComicElement turned = panel({{20, 10}, {10, 40}}, QStringLiteral("#00FF00"));
    turned.rotationDegrees = 90; // a bar 20 wide, 80 high about (100, 60) lies across it instead
    const Thumbnail thumbnail(pageOf(100, 100, QStringLiteral("#FFFFFF"), {outside, turned}), {300, 200});
    // The blue frame runs from x = 50 + 80 x 2 = 210 to 290, so 270 lies 20 past the page's right
    // edge.
    EXPECT_EQ(thumbnail.at(270, 100), QColor(Qt::blue));
    EXPECT_EQ(thumbnail.at(100, 60), QColor(Qt::green));
    EXPECT_EQ(thumbnail.at(130, 60), QColor(Qt::green));
    EXPECT_EQ(thumbnail.at(100, 30), QColor(Qt::white));
}

TEST(TemplatePagePreview, AnImageDrawsExactlyLikeAPanelAndNeverShowsItsPhoto)
{
    ComicElement photo = panel({{10, 10}, {60, 40}}, QStringLiteral("#3366CC"), ComicElementKind::image);
    photo.strokeHex = QStringLiteral("#112233");
    photo.cornerRadius = 8;
    photo.fillPattern = ComicFillPattern::crosshatch;
    photo.strokeWidth = 6;
    // These bytes cannot be decoded as an image, so an attempt to show the photo would have
    // nothing to draw.
    photo.imageData = QByteArray("not a picture");
    ComicElement asPanel = photo;
    asPanel.kind = ComicElementKind::panel;
    asPanel.imageData.reset();
    // The widths differ, 6 against 1, so equal images also show that the element's stroke width
    // does not affect the thumbnail.
    asPanel.strokeWidth = 1;
    const QSizeF box(120, 120);
    EXPECT_EQ(Thumbnail(pageOf(100, 100, QStringLiteral("#FFFFFF"), {photo}), box).image,
              Thumbnail(pageOf(100, 100, QStringLiteral("#FFFFFF"), {asPanel}), box).image);
}

TEST(TemplatePagePreview, BalloonTextSitsInTheBottomTrailingCornerInTheStrokeColourAndCaptionTextIsWhite)
{
    ComicElement balloon = elementAt(ComicElementKind::balloon, {{0, 0}, {200, 120}});
    balloon.fillHex = QStringLiteral("#FFFFFF");
    balloon.strokeHex = QStringLiteral("#FF0000");
    balloon.text = QStringLiteral("HELLO");
    // With neither size nor font set, the text falls back to the defaults for balloons.
    balloon.fontSize.reset();
    balloon.fontName.reset();
    balloon.rotationDegrees = 0;
    balloon.opacity = 1;
    ComicElement caption = elementAt(ComicElementKind::caption, {{0, 140}, {200, 60}});
    caption.fillHex = QStringLiteral("#000000");
    caption.strokeHex = QStringLiteral("#000000");
    caption.text = QStringLiteral("CAPTION");
    caption.rotationDegrees = 0;
    caption.opacity = 1;
    const Thumbnail thumbnail(pageOf(200, 200, QStringLiteral("#888888"), {balloon, caption}), {200, 200});
    // The text's red reaches into the frame's bottom-right corner, past the ellipse's outline
    // and inside the 5-point inset; none shows in the ellipse's upper left.
    EXPECT_GT(thumbnail.count({183, 100, 12, 15}, Qt::red, 60), 0);
    // The outline is red as well, so the area must stay inside the ellipse: its corner (40, 30)
    // gives 0.6² + 0.5² = 0.61, below 1.
    EXPECT_EQ(thumbnail.count({40, 30, 60, 40}, Qt::red, 60), 0);
    // The caption's fill and stroke are black and the page is mid grey, so near-white pixels can
    // only come from the text.
    EXPECT_GT(thumbnail.count({0, 140, 200, 60}, Qt::white, 60), 0);
}

TEST(TemplatePagePreview, AStickerShowsTheSparklesSymbolInItsFillColourAtItsOwnSize)
{
    // Without the symbols there is nothing to look for, so the test is skipped with the reason
    // instead of failing.
    if (const QString reason = SymbolIcons::unavailableReason(); !reason.isEmpty())
        GTEST_SKIP() << reason.toStdString();
    ComicElement sticker = elementAt(ComicElementKind::sticker, {{0, 0}, {400, 400}});
    sticker.fillHex = QStringLiteral("#00AA00");
    sticker.assetIdentifier = QStringLiteral("Stickers/star.png");
    sticker.rotationDegrees = 0;
    sticker.opacity = 1;
    // s = 0.25: the frame is 100 x 100 but the symbol keeps its 16 points, centred.
    const Thumbnail thumbnail(pageOf(400, 400, QStringLiteral("#FFFFFF"), {sticker}), {100, 100});
    EXPECT_GT(thumbnail.count({42, 42, 16, 16}, QColor(0x00, 0xAA, 0x00), 40), 10);
    // A symbol scaled up with the 100-point frame would spill into these left 40 columns; at 16
    // points it starts at x = 42.
    EXPECT_EQ(thumbnail.count({0, 0, 40, 100}, QColor(0x00, 0xAA, 0x00), 40), 0);
}

TEST(TemplatePreview, MakesEachTemplatesPageOnceAtLetterSize)
{
    const ComicPage& first = TemplatePreview::page(ComicPageTemplate::fourPanelGrid);
    // Addresses are compared, not contents: a second call must hand out the same stored page.
    EXPECT_EQ(&first, &TemplatePreview::page(ComicPageTemplate::fourPanelGrid));
    EXPECT_EQ(first.width, 612);
    EXPECT_EQ(first.height, 792);
    EXPECT_EQ(first.name, QStringLiteral("Page 1"));
}

// ---- The text of the thumbnails ----

namespace {

// The smallest size allowed is size x minimumScale, so 20 with 0.5 may shrink to 10. Without a
// line count only the area limits the text.
TemplatePreviewText::Settings settings(double size, double minimumScale, std::optional<int> lines = std::nullopt)
{
    return {ComicTextLayout::systemFont(size, QFont::Normal), minimumScale, lines, false};
}

}

TEST(TemplatePreviewText, KeepsItsSizeWhenItFitsShrinksWhenNotAndCutsBelowTheSmallestSize)
{
    const TemplatePreviewText fits(QStringLiteral("Hi"), {200, 50}, settings(11, 0.5));
    EXPECT_DOUBLE_EQ(fits.fontSize(), 11);
    EXPECT_FALSE(fits.isCut());
    EXPECT_EQ(fits.lines(), QStringList{QStringLiteral("Hi")});

    const QString sentence = QStringLiteral("A few words that need some room");
    // A minimum scale of 1 forbids shrinking, so this measures the sentence at its full size of
    // 20.
    const QSizeF wide = TemplatePreviewText(sentence, {1000, 100}, settings(20, 1)).size();
    // Half as wide as the text takes at 20: it fits at some size between 10 and 20, uncut.
    const TemplatePreviewText shrunk(sentence, {wide.width() * 0.6, wide.height() * 1.05}, settings(20, 0.5));
    EXPECT_LT(shrunk.fontSize(), 20);
    EXPECT_GE(shrunk.fontSize(), 10);
    EXPECT_FALSE(shrunk.isCut());
    EXPECT_LE(shrunk.size().width(), wide.width() * 0.6 + 0.01);

    const QString longText = sentence.repeated(8);
    const TemplatePreviewText cut(longText, {80, 30}, settings(20, 0.5));
    // Eight copies do not fit 80 x 30 even at the minimum, so the size stops exactly there and the
    // text is cut.
    EXPECT_DOUBLE_EQ(cut.fontSize(), 10);
    EXPECT_TRUE(cut.isCut());
    ASSERT_FALSE(cut.lines().isEmpty());
    EXPECT_TRUE(cut.lines().last().endsWith(QChar(0x2026)));
    EXPECT_LE(cut.size().height(), 30.01);
}

TEST(TemplatePreviewText, EndsLinesAtLineBreaksAndHoldsALineLimit)
{
    const TemplatePreviewText broken(QStringLiteral("ONE\nTWO\r\nTHREE"), {300, 300}, settings(12, 1));
    // The pair \r\n ends one line, leaving neither an empty line nor a stray \r behind TWO.
    EXPECT_EQ(broken.lines(), QStringList({QStringLiteral("ONE"), QStringLiteral("TWO"), QStringLiteral("THREE")}));

    // Three lines never fit two: shrinking does not help, so the second line ends the text.
    const TemplatePreviewText limited(QStringLiteral("ONE\nTWO\nTHREE"), {300, 300}, settings(12, 0.35, 2));
    // The assertion stops the test before index 1 is read from a shorter list.
    ASSERT_EQ(limited.lines().size(), 2);
    EXPECT_TRUE(limited.isCut());
    EXPECT_EQ(limited.lines()[1], QStringLiteral("TWO") + QChar(0x2026));
}
