/*
 * Checks the arithmetic that turns a comic element into an outline pen or a picture rectangle. The
 * pen test asks for one element's pen twice, with two different joins, and compares the results
 * property by property. The picture tests build an image element, vary its mode, scale or offsets,
 * and compare the returned rectangle with one worked out by hand. Nothing is painted, so a failure
 * points at the arithmetic and not at the rendering.
 */
#include <QPen>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

#include "Export/ComicDrawingTables.h"
#include "Model/ComicEnums.h"
#include "Model/EnumTable.h"
#include "OvlinKit/TestSupport.h"

namespace {

using OvlinTest::elementAt;

// Clears the scale and both offsets, so that a test starts from an unscaled, unshifted picture and
// sets just the value it is about.
ComicElement picture(ComicImageContentMode mode, CanvasRect frame)
{
    ComicElement element = elementAt(ComicElementKind::image, frame);
    element.imageContentMode = mode;
    element.imageScale.reset();
    element.imageOffsetX.reset();
    element.imageOffsetY.reset();
    return element;
}

}

// The canvas and the page share one table; the join they are given must change the join and
// nothing else, so that a dotted outline is round dots on both.
TEST(ComicDrawingTables, OutlinePensDifferOnlyInTheJoinTheyAreGiven)
{
    ComicElement element = elementAt(ComicElementKind::panel, {0, 0, 100, 100});
    element.strokeWidth = 3;
    // The list starts with an absent style, since an element without one must also give a pen; the
    // rest comes from the enum's own table, so a style added there is tested without a change
    // here.
    std::vector<std::optional<ComicStrokeStyle>> styles{std::nullopt};
    for (const auto& row : EnumTraits<ComicStrokeStyle>::rows)
        styles.push_back(row.value);
    for (const std::optional<ComicStrokeStyle>& style : styles) {
        element.strokeStyle = style;
        const std::optional<QPen> page = ComicDrawingTables::outlinePen(element, Qt::black, Qt::SvgMiterJoin);
        const std::optional<QPen> canvas = ComicDrawingTables::outlinePen(element, Qt::black, Qt::RoundJoin);
        const std::string name = style ? rawValue(*style).toStdString() : "absent";
        // Stops the test here when a pen is missing, because the lines below dereference both.
        ASSERT_TRUE(page && canvas) << name;
        EXPECT_EQ(page->dashPattern(), canvas->dashPattern()) << name;
        EXPECT_EQ(page->style(), canvas->style()) << name;
        EXPECT_EQ(page->widthF(), canvas->widthF()) << name;
        EXPECT_EQ(page->capStyle(), canvas->capStyle()) << name;
        EXPECT_EQ(page->joinStyle(), Qt::SvgMiterJoin) << name;
        EXPECT_EQ(canvas->joinStyle(), Qt::RoundJoin) << name;
        if (style == ComicStrokeStyle::dotted)
            EXPECT_EQ(canvas->capStyle(), Qt::RoundCap);
    }
}

// The page shifts a fitted picture by halves of its inset box, the canvas by halves of the whole
// frame; a filled picture's box is the frame, so both agree there.
TEST(ComicDrawingTables, APictureOffsetCountsInHalvesOfTheBaseItIsGiven)
{
    using ComicDrawingTables::OffsetBase;
    const QRectF frame(0, 0, 100, 100);
    const struct {
        ComicImageContentMode mode;
        OffsetBase base;
        QRectF expected;
    } rows[] = {
        // 4-point inset: a 92-point box, the picture fitted to it, shifted by 46 or by 50.
        {ComicImageContentMode::fit, OffsetBase::placementBox, QRectF(4 + 46, 4 - 23, 92, 92)},
        {ComicImageContentMode::fit, OffsetBase::frame, QRectF(4 + 50, 4 - 25, 92, 92)},
        {ComicImageContentMode::fill, OffsetBase::placementBox, QRectF(50, -25, 100, 100)},
        {ComicImageContentMode::fill, OffsetBase::frame, QRectF(50, -25, 100, 100)},
    };
    for (const auto& row : rows) {
        ComicElement element = picture(row.mode, {0, 0, 100, 100});
        // An offset of 1 is one whole half of the base and -0.5 is half of a half: with the
        // 92-point box that is 46 to the right and 23 up, with the 100-point frame 50 and 25.
        element.imageOffsetX = 1;
        element.imageOffsetY = -0.5;
        const QRectF placed = ComicDrawingTables::pictureRect(element, frame, QSizeF(50, 50), row.base);
        EXPECT_EQ(placed, row.expected) << int(row.mode) << int(row.base);
    }
}

TEST(ComicDrawingTables, PicturesNeverShrinkBelowTheirPlacementAndNeedPixels)
{
    // A square picture filling a 200 by 100 frame is scaled by the larger ratio, 200 / 100 = 2, to
    // 200 by 200. Centred, it overhangs by 50 above and below, hence the top at -50.
    ComicElement element = picture(ComicImageContentMode::fill, {0, 0, 200, 100});
    const QRectF filled = ComicDrawingTables::pictureRect(element, QRectF(0, 0, 200, 100), QSizeF(100, 100),
                                                          ComicDrawingTables::OffsetBase::frame);
    EXPECT_EQ(filled, QRectF(0, -50, 200, 200));
    // A scale below 1 and the two values that are not finite must all give the same rectangle as
    // no scale at all.
    for (const double scale : {0.5, std::nan(""), std::numeric_limits<double>::infinity()}) {
        element.imageScale = scale;
        EXPECT_EQ(ComicDrawingTables::pictureRect(element, QRectF(0, 0, 200, 100), QSizeF(100, 100),
                                                  ComicDrawingTables::OffsetBase::frame),
                  filled)
            << scale;
    }
    // A picture without width has no ratio to scale by, so the result is an empty rectangle;
    // callers can test for that before they draw.
    EXPECT_TRUE(ComicDrawingTables::pictureRect(element, QRectF(0, 0, 200, 100), QSizeF(0, 100),
                                                ComicDrawingTables::OffsetBase::frame)
                    .isEmpty());
}

TEST(ComicDrawingTables, AFittedPictureKeepsItsShapeCentredInTheBox)
{
    using ComicDrawingTables::fittedRect;
    // The smaller ratio wins: min(100 / 200, 100 / 100) = 0.5 gives 100 by 50, and the 50 points
    // left over are split, so the top is 10 + 25 = 35.
    EXPECT_EQ(fittedRect(QSizeF(200, 100), QRectF(10, 10, 100, 100)), QRectF(10, 35, 100, 50));
    EXPECT_EQ(fittedRect(QSizeF(50, 100), QRectF(0, 0, 100, 100)), QRectF(25, 0, 50, 100));
    EXPECT_TRUE(fittedRect(QSizeF(0, 0), QRectF(0, 0, 100, 100)).isEmpty());
    // A box with no width is treated like a picture with no size: the result is empty.
    EXPECT_TRUE(fittedRect(QSizeF(10, 10), QRectF(0, 0, 0, 100)).isEmpty());
}
