/*
 * Checks how a thumbnail view and its cache share work: the view shows the page's colour at once,
 * asks the cache for an image and shows it when a worker thread has drawn it. A renderer held back
 * by a semaphore lets a test look at the view before the image exists. Painting starts the
 * request, so a test grabs the view, waits for the cache and grabs again.
 */
#include <QCoreApplication>
#include <QImage>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

#include "Story/TemplatePagePreview.h"
#include "Story/TemplateThumbnailCache.h"
#include "Story/TemplateThumbnailView.h"

namespace {

// A renderer that waits for the test's go-ahead, remembers where it ran and draws the whole
// image magenta.
struct GatedRenderer {
    // Starts without permits, so a drawing blocks until the test releases one. Each drawing uses
    // up one permit.
    QSemaphore go;
    // Written on the worker thread and read by the test, hence atomic.
    std::atomic<int> calls = 0;
    std::atomic<bool> ranOnGuiThread = false;

    TemplateThumbnailCache::Renderer renderer()
    {
        // The function holds a pointer to this object, so the gate is declared before the cache in
        // each test and outlives it.
        return [this](const ComicPage&, const QSizeF& box, double ratio) {
            ++calls;
            ranOnGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            go.acquire();
            const QSizeF area = box.grownBy({TemplatePagePreview::overflowMargin, TemplatePagePreview::overflowMargin,
                                             TemplatePagePreview::overflowMargin, TemplatePagePreview::overflowMargin});
            // The size includes the margin around the box, scaled to device pixels.
            QImage image((area * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::magenta);
            return image;
        };
    }
};

ComicPage letterPage(const QString& background)
{
    ComicPage page = ComicPage::blank(1);
    page.backgroundHex = background;
    return page;
}

// Grabbing paints the view on the spot, which is also what makes it ask for its image.
QColor centreOf(TemplateThumbnailView& view)
{
    return view.grab().toImage().pixelColor(view.width() / 2, view.height() / 2);
}

}

TEST(TemplateThumbnailView, ShowsThePageColourUntilItsImageArrivesFromAWorkerThread)
{
    GatedRenderer gate;
    TemplateThumbnailCache cache(gate.renderer());
    TemplateThumbnailView view(nullptr, &cache);
    view.resize(200, 220);
    view.setPage(letterPage(QStringLiteral("#3366CC")));

    // No permit has been released yet, so only the placeholder colour can show.
    EXPECT_EQ(centreOf(view), QColor(0x33, 0x66, 0xCC));
    EXPECT_FALSE(view.showsImage());
    gate.go.release();
    cache.waitForDrawings();
    EXPECT_EQ(centreOf(view), QColor(Qt::magenta));
    EXPECT_TRUE(view.showsImage());
    EXPECT_EQ(gate.calls, 1);
    EXPECT_FALSE(gate.ranOnGuiThread);
}

TEST(TemplateThumbnailView, DrawsEachLookAndSizeOnceWhateverThePagesIdentifiers)
{
    GatedRenderer gate;
    // Permits are given in advance, as this test counts drawings and has no need to hold them
    // back.
    gate.go.release(100);
    TemplateThumbnailCache cache(gate.renderer());
    // Two copies of a template's page with fresh identifiers look alike and share one drawing.
    ComicPage copy = TemplatePreview::page(ComicPageTemplate::fourPanelGrid);
    copy.regenerateIdentifiers();
    TemplateThumbnailView first(nullptr, &cache);
    TemplateThumbnailView second(nullptr, &cache);
    first.resize(200, 220);
    second.resize(200, 220);
    first.setTemplate(ComicPageTemplate::fourPanelGrid);
    second.setPage(copy);
    first.grab();
    second.grab();
    cache.waitForDrawings();
    EXPECT_EQ(gate.calls, 1);
    EXPECT_EQ(cache.count(), 1);

    // Another size, or another look, is another drawing.
    second.resize(180, 220);
    second.grab();
    copy.elements.writable(0).fillHex = QStringLiteral("#000000");
    first.setPage(copy);
    first.grab();
    cache.waitForDrawings();
    // One shared drawing, one for the width of 180 and one for the changed fill make three.
    EXPECT_EQ(gate.calls, 3);
    EXPECT_TRUE(first.grab().toImage().pixelColor(100, 110) == QColor(Qt::magenta));
}

TEST(TemplateThumbnailView, APageWithoutASizeAsksForNoDrawing)
{
    GatedRenderer gate;
    TemplateThumbnailCache cache(gate.renderer());
    TemplateThumbnailView view(nullptr, &cache);
    view.resize(100, 100);
    ComicPage empty = letterPage(QStringLiteral("#FF0000"));
    empty.width = 0;
    view.setPage(empty);
    view.grab();
    EXPECT_EQ(gate.calls, 0);
    // The box matches the view's size, so this is the key under which a drawing would have been
    // running.
    EXPECT_FALSE(cache.isDrawing(TemplateThumbnailCache::key(empty, {100, 100}, 1)));
}
