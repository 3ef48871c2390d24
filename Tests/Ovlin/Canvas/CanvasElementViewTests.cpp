/*
 * Checks how one comic element is shown on the canvas, first through the static rules that turn
 * its fields into pens, tails, picture rectangles, fonts and labels, then by painting it. The
 * painting tests build an element, give it to a `CanvasElementView`, paint that into a 200 by 200
 * image at one pixel per point, and read pixels or count dark ones. Page coordinates are therefore
 * pixel coordinates. Pictures on panels are processed asynchronously, so such a test has to wait
 * for the result before it paints. Two of the tests can be skipped when generated images or icons
 * are not there.
 */
#include <QApplication>
#include <QPalette>
#include <QTest>
#include <gtest/gtest.h>

#include "Document/CompanyComicAssetLoader.h"
#include "Canvas/CanvasElementView.h"
#include "Export/ComicTextDrawing.h"
#include "Canvas/ComicProgressIndicator.h"
#include "Canvas/ProcessedComicImageView.h"
#include "Catalogs/ComicAssetCatalog.h"
#include "Design/OVColors.h"
#include "Design/SymbolIcon.h"
#include "Ovlin/Canvas/CanvasTestSupport.h"
#include "Ovlin/Support/ImportPictures.h"
#include "Ovlin/Support/SymbolIcons.h"

using namespace Qt::StringLiterals;

namespace {

// Gives a new id, a white fill and a black stroke; what a test does not set keeps the default of
// `ComicElement`. The dark pixel counts below rely on these two colours.
ComicElement element(ComicElementKind kind, CanvasRect frame)
{
    ComicElement made;
    made.id = QUuid::createUuid();
    made.kind = kind;
    made.frame = frame;
    made.fillHex = u"#FFFFFF"_s;
    made.strokeHex = u"#000000"_s;
    return made;
}

// The element painted at 1 pixel per point on a page of `background`.
QImage painted(const ComicElement& drawn, QColor background = Qt::white, int side = 200,
               const std::function<void(CanvasElementView&)>& prepare = {})
{
    // The view lives only for this call. `prepare` runs before painting, which is the one chance
    // to set something that is not part of the element, such as the panel clip.
    CanvasElementView view(drawn);
    if (prepare)
        prepare(view);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    view.paint(painter);
    return image;
}

// Whether every pixel outside `rect` (grown by `margin` for antialiasing) still has `background`.
bool untouchedOutside(const QImage& image, const QRectF& rect, QColor background = Qt::white, double margin = 1)
{
    // Pixels are judged by their centres, so with a margin of 0 a rectangle on whole coordinates
    // splits the image exactly along pixel edges.
    const QRectF kept = rect.adjusted(-margin, -margin, margin, margin);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!kept.contains(QPointF(x + 0.5, y + 0.5)) && image.pixelColor(x, y) != background)
                return false;
    return true;
}

// Counts the pixels in `area` whose grey value is under `below`. `QRect::bottom()` and `right()`
// name the last row and column inside the rectangle, hence `<=`. The area must lie within the
// image.
int darkPixels(const QImage& image, const QRect& area, int below = 100)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += qGray(image.pixel(x, y)) < below ? 1 : 0;
    return count;
}

// Compares red, green and blue separately and ignores alpha; the tolerance absorbs rounding in
// blending.
bool near(QColor a, QColor b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Sets the application palette for the length of a scope. The old one is saved in the initializer,
// before the body replaces it, and comes back in the destructor even when a failed `ASSERT` leaves
// the test early. Without that, later tests would run under the changed palette.
class PaletteScope {
public:
    explicit PaletteScope(const QPalette& palette) : m_saved(QApplication::palette()) { QApplication::setPalette(palette); }
    ~PaletteScope() { QApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

// `QPen` keeps dash lengths in units of the pen's width. Multiplying gives points: a pattern of 2
// and 1 on a pen 3 wide is 6 and 3.
QList<double> dashesInPoints(const QPen& pen)
{
    QList<double> lengths;
    for (const qreal length : pen.dashPattern())
        lengths.append(length * pen.widthF());
    return lengths;
}

}

// ---- Rules ----

TEST(CanvasElementViewRules, StrokeStylesGiveTheirDashesAndCapsWithRoundJoins)
{
    // At width 3, brush dashes are twice the width with gaps of one width: 6 and 3. At 0.4, marker
    // and ink expect 2 and 1 instead of 0.8 and 0.4, so thin lines keep dashes long enough to see.
    // An absent style must look like `clean`.
    const struct {
        std::optional<ComicStrokeStyle> style;
        double width;
        QList<double> dashes;
        Qt::PenCapStyle cap;
    } rows[] = {
        {std::nullopt, 3, {}, Qt::FlatCap},
        {ComicStrokeStyle::clean, 3, {}, Qt::FlatCap},
        {ComicStrokeStyle::marker, 0.4, {2, 1}, Qt::RoundCap},
        {ComicStrokeStyle::brush, 3, {6, 3}, Qt::RoundCap},
        {ComicStrokeStyle::ink, 0.4, {2, 1}, Qt::FlatCap},
        {ComicStrokeStyle::pencil, 5, {10, 5}, Qt::FlatCap},
        {ComicStrokeStyle::doubleLine, 2, {18, 3, 2, 3}, Qt::FlatCap},
        {ComicStrokeStyle::dotted, 2, {1, 5}, Qt::RoundCap},
        {ComicStrokeStyle::dashed, 4, {10, 6}, Qt::FlatCap},
    };
    for (const auto& row : rows) {
        ComicElement panel = element(ComicElementKind::panel, {0, 0, 100, 100});
        panel.strokeStyle = row.style;
        panel.strokeWidth = row.width;
        const std::optional<QPen> pen = CanvasElementView::viewStrokeStyle(panel, Qt::red);
        const std::string name = row.style ? rawValue(*row.style).toStdString() : "absent";
        ASSERT_TRUE(pen) << name;
        EXPECT_EQ(pen->widthF(), row.width) << name;
        EXPECT_EQ(pen->capStyle(), row.cap) << name;
        EXPECT_EQ(pen->joinStyle(), Qt::RoundJoin) << name;
        EXPECT_EQ(pen->miterLimit(), 10) << name;
        EXPECT_EQ(pen->color(), QColor(Qt::red)) << name;
        if (row.dashes.isEmpty()) {
            EXPECT_EQ(pen->style(), Qt::SolidLine) << name;
        } else {
            const QList<double> dashes = dashesInPoints(*pen);
            ASSERT_EQ(dashes.size(), row.dashes.size()) << name;
            for (qsizetype i = 0; i < dashes.size(); ++i)
                EXPECT_NEAR(dashes[i], row.dashes[i], 1e-9) << name;
            EXPECT_EQ(pen->dashOffset(), 0) << name;
        }
    }
    ComicElement unstroked = element(ComicElementKind::panel, {0, 0, 100, 100});
    // NaN has its own case because it compares false with everything: a guard written as `width <=
    // 0` would let it through.
    for (const double width : {0.0, -2.0, std::nan("")}) {
        unstroked.strokeWidth = width;
        EXPECT_FALSE(CanvasElementView::viewStrokeStyle(unstroked, Qt::red)) << width;
    }
}

TEST(CanvasElementViewRules, BalloonTailsComeFromTheListWhenPresentEvenEmpty)
{
    ComicElement balloon = element(ComicElementKind::balloon, {0, 0, 200, 100});
    balloon.balloonTailAnchor = 0.7;
    balloon.balloonTailLength = 0.4;
    // The anchor and length set above must not bring a tail back once a list exists, even an empty
    // one.
    balloon.balloonTails = QList<ComicBalloonTail>();
    EXPECT_TRUE(CanvasElementView::resolvedBalloonTails(balloon).isEmpty());

    balloon = element(ComicElementKind::balloon, {0, 0, 200, 100});
    const QList<ComicBalloonTail> tails = CanvasElementView::resolvedBalloonTails(balloon);
    ASSERT_EQ(tails.size(), 1);
    EXPECT_EQ(tails[0].anchor, 0.38);
    EXPECT_EQ(tails[0].length, 0.22);
    EXPECT_EQ(tails[0].width, 0.28);
    EXPECT_FALSE(tails[0].isReversed);
    EXPECT_EQ(tails[0].bend, 0);
    // The derived tail is made again each time, never stored.
    EXPECT_NE(CanvasElementView::resolvedBalloonTails(balloon)[0].id, tails[0].id);
    EXPECT_FALSE(balloon.balloonTails);
}

TEST(CanvasElementViewRules, PicturesArePlacedByModeScaleAndOffset)
{
    ComicElement image = element(ComicElementKind::image, {50, 60, 200, 100});
    // The rectangle is relative to the frame's own corner, so the frame's 50, 60 does not appear
    // in it. To cover 200 by 100 the square picture is doubled to 200 by 200, and centring puts
    // its top at (100 - 200) / 2 = -50.
    const QRectF filled = CanvasElementView::importedImageRect(image, QSizeF(100, 100));
    EXPECT_EQ(filled, QRectF(0, -50, 200, 200)); // covers the frame, centred in it

    // A scale under 1 counts as 1, as the picture would otherwise stop covering the frame. A scale
    // of 2 doubles the covering size to 400 by 400, still centred: (200 - 400) / 2 = -100 and (100
    // - 400) / 2 = -150.
    image.imageScale = 0.5;
    EXPECT_EQ(CanvasElementView::importedImageRect(image, QSizeF(100, 100)), filled);
    image.imageScale = 2;
    EXPECT_EQ(CanvasElementView::importedImageRect(image, QSizeF(100, 100)), QRectF(-100, -150, 400, 400));

    image.imageScale.reset();
    image.imageOffsetX = -1;
    image.imageOffsetY = 0.5;
    // An offset of 1 is half the frame: -1 * 200 / 2 = -100 across and 0.5 * 100 / 2 = 25 down.
    EXPECT_EQ(CanvasElementView::imageOffset(image), QSizeF(-100, 25));
    EXPECT_EQ(CanvasElementView::importedImageRect(image, QSizeF(100, 100)), filled.translated(-100, 25));

    ComicElement fitted = element(ComicElementKind::image, {0, 0, 100, 400});
    fitted.imageContentMode = ComicImageContentMode::fit;
    // Fitting leaves a margin that depends on the frame. Here it is 4 a side, so the picture is 92
    // wide and starts at (400 - 92) / 2 = 154. In the frame of 1000 below it is 12: the height is
    // 976, the width half of that, and the left edge (1000 - 488) / 2 = 256.
    EXPECT_EQ(CanvasElementView::importedImageRect(fitted, QSizeF(50, 50)), QRectF(4, 154, 92, 92));
    fitted.frame = {0, 0, 1000, 1000};
    EXPECT_EQ(CanvasElementView::importedImageRect(fitted, QSizeF(10, 20)), QRectF(256, 12, 488, 976));
}

TEST(CanvasElementViewRules, FontSizesAreHeldToFourThroughFiveHundredTwelve)
{
    ComicElement balloon = element(ComicElementKind::balloon, {0, 0, 200, 100});
    // With no size on the element the fallback of 16 is used.
    EXPECT_EQ(CanvasElementView::elementFont(balloon, 16, QFont::Medium).pointSizeF(), 16);
    balloon.fontSize = 1000;
    EXPECT_EQ(CanvasElementView::elementFont(balloon, 16, QFont::Medium).pointSizeF(), 512);
    balloon.fontSize = 2;
    EXPECT_EQ(CanvasElementView::elementFont(balloon, 16, QFont::Medium).pointSizeF(), 4);
}

TEST(CanvasElementViewRules, AccessibilityNamesTheKindAndTheElement)
{
    ComicElement sticker = element(ComicElementKind::sticker, {0, 0, 10, 10});
    sticker.id = QUuid(u"6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b"_s);
    const CanvasElementView view(sticker);
    EXPECT_EQ(view.accessibilityLabel(), u"Comic Asset element"_s);
    // The id is in upper case and without braces, while `QUuid` itself writes lower case, so the
    // identifier cannot be built from a plain `toString()`.
    EXPECT_EQ(view.accessibilityIdentifier(), u"canvas-element-sticker-6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B"_s);
    ComicElement balloon = element(ComicElementKind::balloon, {0, 0, 10, 10});
    EXPECT_EQ(CanvasElementView::accessibilityLabel(balloon), u"Balloon element"_s);
}

// ---- Composition ----

TEST(CanvasElementViewPainting, ARotatedElementShowsWholeAsThePagePrintsIt)
{
    // The frame's centre is (100, 80). Turned by 30 degrees, its lower right corner moves from
    // (150, 110) to about (128, 131), which is why (126, 124) is inside the panel though below the
    // frame.
    ComicElement panel = element(ComicElementKind::panel, {50, 50, 100, 60});
    panel.fillHex = u"#000000"_s;
    panel.strokeWidth = 8;
    panel.rotationDegrees = 30;
    const QImage image = painted(panel);
    EXPECT_EQ(image.pixelColor(100, 80), QColor(Qt::black));
    // The turned corner below the unrotated frame shows; the frame's own corner stays empty.
    EXPECT_EQ(image.pixelColor(126, 124), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(51, 51), QColor(Qt::white));
}

TEST(CanvasElementViewPainting, AClippedBalloonShowsNothingOutsideItsPanel)
{
    ComicElement balloon = element(ComicElementKind::balloon, {40, 40, 120, 100});
    balloon.fillHex = u"#202020"_s;
    balloon.strokeWidth = 3;
    balloon.rotationDegrees = 15;
    const QRectF panel(20, 20, 100, 90);
    const QImage image = painted(balloon, Qt::white, 200,
                                 [&](CanvasElementView& view) { view.setPanelClipFrame(CanvasRect(20, 20, 100, 90)); });
    // The clip edges fall on whole pixels, so the margin is 0 and no blended pixel may cross them.
    // The count that follows keeps an empty image from passing.
    EXPECT_TRUE(untouchedOutside(image, panel, Qt::white, 0));
    EXPECT_GT(darkPixels(image, QRect(40, 40, 80, 70)), 1000);
}

TEST(CanvasElementViewPainting, ALockedSelectedElementShowsTheDashedOutlineButNoHandles)
{
    ComicElement caption = element(ComicElementKind::caption, {50, 50, 100, 60});
    caption.isLocked = true;
    caption.strokeWidth = 0;
    CanvasElementView view(caption);
    view.setSelected(true);
    // Selected and primary are both set, so the lock is what holds the handles back here.
    view.setPrimarySelection(true);
    bool handlesPainted = false;
    view.setTransformHandlesPainter([&](QPainter&, const CanvasElementView&) { handlesPainted = true; });
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.paint(painter);
    painter.end();

    EXPECT_FALSE(handlesPainted);
    EXPECT_FALSE(view.showsTransformHandles());
    // Along the top of the outline, 4 points above the frame: accent dashes with gaps between.
    int accent = 0;
    int gaps = 0;
    // The columns from 60 to 139 stay clear of the outline's corners. Both counts are needed: a
    // solid line would have no gaps, and a missing outline no accent. The wide tolerance of 40
    // lets softened edges count as accent.
    for (int x = 60; x < 140; ++x) {
        const QColor pixel = image.pixelColor(x, 45);
        accent += near(pixel, OVColors::accent(), 40) ? 1 : 0;
        gaps += pixel == QColor(Qt::white) ? 1 : 0;
    }
    EXPECT_GT(accent, 40);
    EXPECT_GT(gaps, 20);
}

TEST(CanvasElementViewPainting, TheSelectionOutlineIsSquareForANegativeRadius)
{
    ComicElement panel = element(ComicElementKind::panel, {50, 50, 100, 60});
    panel.cornerRadius = -10;
    CanvasElementView view(panel);
    // The box is the frame grown by 4 on each side. The path has a vertex exactly on the box's
    // corner only while that corner is square, which is how the two radii are told apart.
    EXPECT_EQ(view.selectionBox(), QRectF(46, 46, 108, 68));
    EXPECT_TRUE(CanvasTestSupport::hasVertex(view.selectionOutline(), QPointF(46, 46)));
    panel.cornerRadius = 10;
    view.setElement(panel);
    EXPECT_FALSE(CanvasTestSupport::hasVertex(view.selectionOutline(), QPointF(46, 46)));
}

TEST(CanvasElementViewPainting, ABalloonWithoutStrokeWidthHasNoOutline)
{
    ComicElement balloon = element(ComicElementKind::balloon, {20, 20, 160, 120});
    balloon.balloonTails = QList<ComicBalloonTail>();
    // Neither this grey nor the white fill is under the limit of 100, so dark pixels can only come
    // from the black stroke.
    const QColor grey(128, 128, 128);
    for (const double width : {0.0, 3.0}) {
        balloon.strokeWidth = width;
        const QImage image = painted(balloon, grey);
        EXPECT_EQ(darkPixels(image, image.rect()) > 0, width > 0) << width;
    }
}

TEST(CanvasElementViewPainting, AStickerWithoutAPictureShowsMissingAsset)
{
    ComicElement sticker = element(ComicElementKind::sticker, {20, 20, 160, 160});
    // Absent data and data that does not decode must end in the same placeholder.
    for (const std::optional<QByteArray>& data : {std::optional<QByteArray>(), std::optional<QByteArray>("not a picture")}) {
        sticker.imageData = data;
        const CanvasElementView view(sticker);
        EXPECT_EQ(view.placeholderTitle(), std::optional<QString>(u"Missing Asset"_s));
        // The limit is raised to 200 so that grey placeholder ink counts too, not just black.
        EXPECT_GT(darkPixels(painted(sticker), QRect(20, 20, 160, 160), 200), 50);
    }
    sticker.imageData = ImportPictures::encoded(ImportPictures::marked(40, 40), "PNG");
    EXPECT_FALSE(CanvasElementView(sticker).placeholderTitle());
}

TEST(CanvasElementViewPainting, AModernLibraryBalloonShowsItsPictureNotADrawnShape)
{
    const std::optional<ComicAsset> asset = ComicAssetCatalog::asset(u"speech/modern/speech_2.svg"_s);
    ASSERT_TRUE(asset);
    if (!CompanyComicAssetLoader::resourcePath(*asset))
        GTEST_SKIP() << "the asset images are not generated in this build";
    ComicElement balloon = CompanyComicAssetLoader::makeElement(*asset, {100, 100});
    // Text would add dark pixels of its own to both images. With it gone and the stroke width at
    // 0, ink can only come from the picture.
    balloon.text.clear();
    ASSERT_EQ(balloon.kind, ComicElementKind::balloon);
    ASSERT_EQ(balloon.strokeWidth, 0);
    const QImage withPicture = painted(balloon, QColor(128, 128, 128));
    // Same element without its picture: it falls back to the drawn shape, which gives the
    // comparison.
    balloon.imageData.reset();
    const QImage drawnShape = painted(balloon, QColor(128, 128, 128));
    // The drawn balloon would be a white shape without an outline; the picture has its ink.
    EXPECT_EQ(darkPixels(drawnShape, drawnShape.rect()), 0);
    EXPECT_GT(darkPixels(withPicture, withPicture.rect()), 100);
}

TEST(CanvasElementViewPainting, OpacityAndBlendingActOnTheWholeElement)
{
    const QColor blue(0, 0, 255);
    const struct {
        double opacity;
        std::optional<ComicBlendMode> blend;
        QColor expected;
    } rows[] = {
        {0.5, std::nullopt, QColor(128, 0, 127)},
        {1, ComicBlendMode::multiply, QColor(0, 0, 0)},
        {1, ComicBlendMode::lighten, QColor(255, 0, 255)},
    };
    for (const auto& row : rows) {
        ComicElement panel = element(ComicElementKind::panel, {40, 40, 120, 120});
        panel.fillHex = u"#FF0000"_s;
        panel.strokeHex = u"#FF0000"_s;
        panel.strokeWidth = 12;
        panel.opacity = row.opacity;
        panel.blendMode = row.blend;
        const QImage image = painted(panel, blue);
        const QColor fill = image.pixelColor(70, 70); // clear of the placeholder symbol
        const QColor stroke = image.pixelColor(43, 70); // the inner half of the outline, over the fill
        EXPECT_TRUE(near(fill, row.expected)) << fill.name().toStdString();
        EXPECT_TRUE(near(stroke, fill, 1)) << stroke.name().toStdString() << " " << fill.name().toStdString();
        EXPECT_EQ(image.pixelColor(10, 10), blue);
    }
}

TEST(CanvasElementViewPainting, BalloonTextStaysDarkUnderADarkPalette)
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, Qt::white);
    // Must outlive the painting below, as its destructor puts the old palette back.
    const PaletteScope scope(dark);
    ComicElement balloon = element(ComicElementKind::balloon, {10, 10, 180, 120});
    balloon.balloonTails = QList<ComicBalloonTail>();
    // With no outline and a white fill, the text is the only source of dark pixels; text in the
    // palette's white would leave none.
    balloon.strokeWidth = 0;
    balloon.text = u"HELLO THERE"_s;
    const QImage image = painted(balloon);
    EXPECT_GT(darkPixels(image, QRect(10, 10, 180, 120), 80), 30);
}

TEST(CanvasElementViewPainting, LibraryBalloonTextShrinksToHalfItsSizeAndNoFurther)
{
    ComicElement balloon = element(ComicElementKind::balloon, {0, 0, 200, 120});
    balloon.text = u"A few words"_s;
    ComicTextBlock block;
    block.text = balloon.text;
    block.style.font = CanvasElementView::elementFont(balloon, 16, QFont::Medium);
    block.minimumScaleFactor = 0.5;
    EXPECT_EQ(block.fittingScale(QSizeF(152, 72)), 1);
    // 70 by 12 is too small for full size but within reach of the minimum. The scale found has to
    // fit, and 0.002 more must not, so the search may stop short of the largest fitting scale only
    // by less than that.
    const double squeezed = block.fittingScale(QSizeF(70, 12));
    EXPECT_LT(squeezed, 1);
    EXPECT_GE(squeezed, 0.5);
    EXPECT_TRUE(block.fits(QSizeF(70, 12), squeezed));
    EXPECT_FALSE(block.fits(QSizeF(70, 12), squeezed + 0.002));
    // No scale down to the minimum fits 5 by 2, so the minimum itself is returned and the caller
    // gets text that overflows. A minimum of 1 turns shrinking off.
    EXPECT_EQ(block.fittingScale(QSizeF(5, 2)), 0.5);
    block.minimumScaleFactor = 1;
    EXPECT_EQ(block.fittingScale(QSizeF(5, 2)), 1);
}

TEST(CanvasElementViewPainting, APanelShowsItsProcessedPictureInsideItsRoundedOutline)
{
    QImage green(20, 20, QImage::Format_RGB32);
    green.fill(QColor(0, 200, 0));
    ComicElement panel = element(ComicElementKind::panel, {20, 20, 160, 160});
    panel.cornerRadius = 40;
    panel.imageData = ImportPictures::encoded(green, "PNG");
    CanvasElementView view(panel);
    ASSERT_NE(view.processedImageView(), nullptr);
    // The picture is null until processing ends. `qWaitFor` keeps the event loop running
    // meanwhile, which a plain sleep would not, so the result can be delivered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.processedImageView()->image().isNull(); }, 30000));
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    view.paint(painter);
    painter.end();
    EXPECT_TRUE(near(image.pixelColor(100, 100), QColor(0, 200, 0)));
    // The corner's arc is centred on (60, 60) with radius 40; this pixel is about 53 away, so it
    // is outside the outline though inside the frame.
    EXPECT_EQ(image.pixelColor(22, 22), QColor(Qt::white)); // cut off by the rounded corner

    panel.imageData.reset();
    view.setElement(panel);
    // The image view goes away with the data, so a pointer taken earlier must not be kept across
    // `setElement`.
    EXPECT_EQ(view.processedImageView(), nullptr);
}

TEST(CanvasElementViewSymbols, ThePlaceholderAndMenuSymbolsHaveIcons)
{
    SKIP_WITHOUT_SYMBOL_ICONS();
    // `EXPECT` lets the loop go on after a failure, so one run names each symbol that has no icon.
    for (const QString& name : {u"photo"_s, u"photo.on.rectangle.angled"_s, u"photo.badge.exclamationmark"_s, u"trash"_s})
        EXPECT_FALSE(SymbolIcon::icon(name).isNull()) << name.toStdString();
}
