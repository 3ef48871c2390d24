/*
 * Checks the soft shadow of a rectangle in two ways: against the shadow blurred from a full mask
 * of the same rectangle, and against known alphas at chosen pixels. The mask helper feeds the
 * general path, and the difference helper reduces the two results to their worst alpha mismatch.
 * Null images and empty sizes must give a null shadow.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "Export/ComicSoftShadow.h"

namespace {

QImage rectangleMask(QSize size, const QRect& rectangle)
{
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    // Rows are written through raw pointers, so the rectangle is cut to the image first: { -10,
    // 20, 40, 60 } in 50 x 50 becomes 30 x 30 at (0, 20). With no overlap the loop runs zero
    // times.
    const QRect inside = rectangle.intersected(mask.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        std::fill_n(mask.scanLine(y) + inside.left(), inside.width(), uchar(255));
    return mask;
}

// Walks the first image's bounds, so the second must be at least as large.
int largestAlphaDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            largest = std::max(largest, std::abs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y))));
    return largest;
}

}

// The rectangle's shadow made from two blurred lines is the shadow of the same rectangle drawn
// whole, within one level: near the edges, in the corners, cut by the image's edge, and at every
// opacity.
TEST(ComicSoftShadow, ARectanglesShadowMatchesTheShadowOfItsImage)
{
    struct Case {
        QSize size;
        QRect rectangle;
        double sigma;
        double opacity;
    };
    const Case cases[] = {
        { { 80, 60 }, { 12, 10, 50, 30 }, 3, 1.0 },
        { { 700, 840 }, { 18, 18, 612, 792 }, 6, 0.14 },
        { { 50, 50 }, { -10, 20, 40, 60 }, 4, 0.5 },
        { { 30, 30 }, { 5, 5, 20, 20 }, 0.4, 1.0 },
    };
    for (const Case& test : cases) {
        const QImage whole
            = ComicSoftShadow::of(rectangleMask(test.size, test.rectangle), test.sigma, test.opacity);
        const QImage lines
            = ComicSoftShadow::ofRectangle(test.size, test.rectangle, test.sigma, test.opacity);
        ASSERT_EQ(lines.size(), test.size);
        ASSERT_EQ(lines.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_LE(largestAlphaDifference(whole, lines), 1)
            << test.size.width() << " x " << test.size.height();
        EXPECT_EQ(qRed(lines.pixel(test.size.width() / 2, test.size.height() / 2)), 0);
    }
}

TEST(ComicSoftShadow, TheShadowIsBlackAtItsOpacityInsideAndFadesOutside)
{
    const QImage shadow = ComicSoftShadow::ofRectangle({ 100, 100 }, { 30, 30, 40, 40 }, 3, 0.5);
    // The nearest edge is about 20 pixels away, over six sigmas, so the blur takes nothing off:
    // 0.5 x 255 = 127.5, rounded to 128.
    EXPECT_EQ(shadow.pixel(50, 50), qRgba(0, 0, 0, 128));
    EXPECT_EQ(qAlpha(shadow.pixel(2, 2)), 0);
    EXPECT_GT(qAlpha(shadow.pixel(50, 31)), qAlpha(shadow.pixel(50, 29)));
    EXPECT_GT(qAlpha(shadow.pixel(50, 29)), qAlpha(shadow.pixel(50, 24)));
    EXPECT_TRUE(ComicSoftShadow::ofRectangle({}, { 0, 0, 10, 10 }, 3, 1).isNull());
    EXPECT_TRUE(ComicSoftShadow::of(QImage(), 3, 1).isNull());
}
