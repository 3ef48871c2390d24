/*
 * Checks the page thumbnail in stages: the marks worked out from a page, the card image, and the
 * cache that renders cards on another thread. The expected numbers rest on a card of 64 by 84
 * points, onto which the width and height of a page are scaled separately. A cache test asks for a
 * miniature, calls `waitUntilIdle()` and asks again, because the first request for a new look
 * returns nothing and starts the rendering.
 */
#include <QAtomicInt>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "Panels/PageThumbnailCache.h"
#include "Panels/PageThumbnailView.h"

namespace {

// The stroke takes the colour of the fill, so a sampled pixel has the same colour whether the
// inside or the outline covers it.
ComicElement box(double x, double y, double width, double height, const QString& fill = QStringLiteral("#FF0000"))
{
    ComicElement element = ComicElement::make(ComicElementKind::panel, {0, 0});
    element.frame = {{x, y}, {width, height}};
    element.fillHex = fill;
    element.strokeHex = fill;
    return element;
}

// The white background is set explicitly because the pixel tests compare against it.
ComicPage page(double width, double height, ComicElementList elements = {})
{
    ComicPage result = ComicPage::blank(1);
    result.width = width;
    result.height = height;
    result.backgroundHex = QStringLiteral("#FFFFFF");
    result.elements = std::move(elements);
    return result;
}

void expectRect(const QRectF& actual, const QRectF& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}

// Takes image pixels, which equal card points only at a ratio of 1.
QColor pixel(const QImage& image, double x, double y)
{
    return image.pixelColor(int(x), int(y));
}

}

// Examples for a page of 612 by 792: x 153 becomes 153 / 612 * 64 = 16 and y 198 becomes 198 / 792
// * 84 = 21. A side shorter than 2 points is raised to 2 around the scaled centre, so the empty
// box there gives 15, 20, 2, 2. Parts outside the page keep their place, as x -306 becomes -32,
// and a width of 1224 halves the horizontal scale.
TEST(PageThumbnailMarks, ScaleEachAxisApartWithATwoPointMinimum)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double pageWidth;
        ComicElement element;
        QRectF expected;
    } cases[] = {
        {"full-page panel", 612, box(0, 0, 612, 792), QRectF(0, 0, 64, 84)},
        {"1 x 1 on its scaled centre", 612, box(306, 396, 1, 1),
         QRectF(306.5 / 612 * 64 - 1, 396.5 / 792 * 84 - 1, 2, 2)},
        {"0 x 0 at its scaled origin", 612, box(153, 198, 0, 0), QRectF(16 - 1, 21 - 1, 2, 2)},
        {"NaN size leaves the centre undefined", 612, box(0, 0, nan, 396), QRectF(nan, 0, 2, 42)},
        {"half outside the page", 612, box(-306, 0, 612, 792), QRectF(-32, 0, 64, 84)},
        {"default page width", 612, box(0, 0, 306, 792), QRectF(0, 0, 32, 84)},
        {"spread halves the width", 1224, box(0, 0, 306, 792), QRectF(0, 0, 16, 84)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QList<PageThumbnailMark> marks = PageThumbnailView::marks(page(row.pageWidth, 792, {row.element}));
        // The expected x also marks the case that has no mark. It needs `isnan`, since NaN does
        // not compare equal even to itself.
        if (std::isnan(row.expected.x())) {
            // A NaN width leaves the centre undefined: the mark has nowhere to stand.
            EXPECT_TRUE(marks.isEmpty());
            continue;
        }
        ASSERT_EQ(marks.size(), 1);
        expectRect(marks[0].rect, row.expected);
        EXPECT_EQ(marks[0].id, row.element.id);
    }
}

// Twenty elements give sixteen marks, taken from the start of the list and kept in its order.
TEST(PageThumbnailMarks, OnlyTheFirstSixteenElementsAreDrawnInOrder)
{
    ComicElementList elements;
    for (int i = 0; i < 20; ++i)
        elements.append(box(i * 10, 0, 10, 10));
    const QList<PageThumbnailMark> marks = PageThumbnailView::marks(page(612, 792, elements));
    ASSERT_EQ(marks.size(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(marks[i].id, elements[i].id);
}

// Zero, negative, infinite and NaN sizes offer no usable scale, and one such side is enough to
// leave out all marks.
TEST(PageThumbnailMarks, PageWithoutAUsableSizeHasNoMarks)
{
    const double sizes[][2] = {{0, 792}, {612, 0}, {-612, 792}, {std::numeric_limits<double>::infinity(), 792},
                               {612, std::numeric_limits<double>::quiet_NaN()}};
    for (const auto& size : sizes)
        EXPECT_TRUE(PageThumbnailView::marks(page(size[0], size[1], {box(0, 0, 10, 10)})).isEmpty())
            << size[0] << " x " << size[1];
}

TEST(PageThumbnailCard, MarkColoursClipAndBackgroundOnlyForUnusableSizes)
{
    const QColor border(0, 0, 255);
    // Alpha 00 leaves the white page showing; an empty string is opaque black.
    const QImage transparent =
        PageThumbnailView::renderCard(page(612, 792, {box(0, 0, 612, 792, QStringLiteral("#FF000000"))}), 1, border);
    EXPECT_EQ(pixel(transparent, 32, 42), QColor(Qt::white));
    const QImage black = PageThumbnailView::renderCard(page(612, 792, {box(0, 0, 612, 792, QString())}), 1, border);
    EXPECT_EQ(pixel(black, 32, 42), QColor(Qt::black));

    // A red element over the whole card is cut at the rounded corner: the corner pixel keeps
    // only a trace of the border's antialiasing; the border is drawn over the edge.
    const QImage red = PageThumbnailView::renderCard(page(612, 792, {box(-612, -792, 2448, 3168)}), 1, border);
    // The box is four times the page in each direction and scales to x -64 to 192 and y -84 to
    // 252. Its own edges lie far outside the card, so what the corner and the left edge show comes
    // from the clipping and the border.
    EXPECT_EQ(pixel(red, 32, 42), QColor(Qt::red));
    EXPECT_LT(red.pixelColor(0, 0).alpha(), 64);
    EXPECT_GT(pixel(red, 0, 42).blue(), 100);

    // A page that cannot be scaled shows its background only.
    const QImage unsized = PageThumbnailView::renderCard(page(0, 792, {box(0, 0, 612, 792)}), 1, border);
    EXPECT_EQ(pixel(unsized, 32, 42), QColor(Qt::white));

    // At a ratio of 2 the image has 128 by 168 pixels but still stands for 64 by 84 points.
    const QImage doubled = PageThumbnailView::renderCard(page(612, 792), 2, border);
    EXPECT_EQ(doubled.size(), QSize(128, 168));
    EXPECT_EQ(doubled.devicePixelRatio(), 2);
}

TEST(PageThumbnailCacheTest, RendersOffTheGuiThreadOncePerPageValue)
{
    // Atomic because the render callback runs on another thread. This and `renderThread` are
    // declared before the cache, whose callback refers to both, so they outlive it.
    QAtomicInt renders;
    QThread* renderThread = nullptr;
    PageThumbnailCache cache(nullptr, [&](const ComicPage& drawn, qreal ratio, const QColor& border) {
        renders.fetchAndAddRelaxed(1);
        renderThread = QThread::currentThread();
        return PageThumbnailView::renderCard(drawn, ratio, border);
    });
    const ComicPage first = page(612, 792, {box(0, 0, 306, 396)});
    const QColor border(Qt::gray);

    EXPECT_FALSE(cache.miniature(first, 1, border));
    EXPECT_FALSE(cache.miniature(first, 1, border));  // still rendering: not started again
    ASSERT_TRUE(cache.waitUntilIdle());
    EXPECT_EQ(renders.loadRelaxed(), 1);
    // The plain pointer is read only after the cache has become idle, when no render is writing to
    // it.
    EXPECT_NE(renderThread, QThread::currentThread());
    ASSERT_TRUE(cache.miniature(first, 1, border));

    // Another page that looks the same shares the miniature; a moved element does not.
    ComicPage twin = first;
    twin.id = QUuid::createUuid();
    twin.name = QStringLiteral("Twin");
    EXPECT_TRUE(cache.miniature(twin, 1, border));
    ComicPage moved = first;
    moved.elements.writable(0).frame.origin.x = 10;
    EXPECT_FALSE(cache.miniature(moved, 1, border));
    // Beyond the sixteenth element nothing shows, so nothing is rendered anew.
    ComicPage crowded = first;
    // Adds sixteen boxes to the one already there, seventeen in all, so the last one lies just
    // past the limit and recolouring it cannot change the miniature.
    for (int i = 0; i < 16; ++i)
        crowded.elements.append(box(i, i, 5, 5));
    ASSERT_TRUE(cache.waitUntilIdle());
    // The result does not matter here; the call is made to start the rendering.
    cache.miniature(crowded, 1, border);
    ASSERT_TRUE(cache.waitUntilIdle());
    ComicPage crowdedMore = crowded;
    crowdedMore.elements.writable(crowdedMore.elements.size() - 1).fillHex = QStringLiteral("#00FF00");
    EXPECT_TRUE(cache.miniature(crowdedMore, 1, border));
    // The three renders belong to `first`, `moved` and `crowded`. The twin and the recoloured page
    // were served from the cache.
    EXPECT_EQ(renders.loadRelaxed(), 3);
}

TEST(PageThumbnailCacheTest, ShowsTheBareCardUntilTheMiniatureIsReady)
{
    PageThumbnailCache cache;
    const ComicPage drawn = page(612, 792, {box(0, 0, 612, 792, QStringLiteral("#00FF00"))});
    auto paint = [&] {
        // The image leaves a margin of 8 points around the card, so pixel 40, 50 is the card's
        // centre at 32, 42. It starts transparent, which means that the white seen there was
        // painted by the card.
        QImage image(80, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        PageThumbnailView::paintThumbnail(painter, QPointF(8, 8), drawn, &cache, QColor(Qt::gray));
        painter.end();
        return image;
    };
    // This first painting finds no miniature, draws the plain card and starts the rendering. The
    // second one, after the wait, finds it ready.
    EXPECT_EQ(pixel(paint(), 40, 50), QColor(Qt::white));
    ASSERT_TRUE(cache.waitUntilIdle());
    EXPECT_EQ(pixel(paint(), 40, 50), QColor(Qt::green));
}
