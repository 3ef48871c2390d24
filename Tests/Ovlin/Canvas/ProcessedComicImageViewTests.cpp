#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <iostream>
#include <QPromise>
#include <QSignalSpy>
#include <QThread>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <memory>

#include "Canvas/ComicImagePreviewCache.h"
#include "Canvas/ComicProgressIndicator.h"
#include "Canvas/ProcessedComicImageView.h"
#include "OvlinKit/Support/PhotoLikeImage.h"

namespace {

using Settings = ComicImageProcessor::Settings;

// Stands in for the image processor: records each request and leaves its completion to the test.
class FakeProcessor {
public:
    struct Request {
        QByteArray data;
        Settings settings;
        std::stop_token stop;
        std::shared_ptr<QPromise<QImage>> promise;

        void finish(const QImage& image)
        {
            promise->addResult(image);
            promise->finish();
        }
        template <typename Error>
        void fail(const Error& error)
        {
            promise->setException(std::make_exception_ptr(error));
            promise->finish();
        }
    };

    ProcessedComicImageView::Processor processor()
    {
        return [this](const QByteArray& data, const Settings& settings, std::stop_token stop) {
            auto promise = std::make_shared<QPromise<QImage>>();
            promise->start();
            requests.push_back({data, settings, stop, promise});
            return promise->future();
        };
    }

    std::vector<Request> requests;
};

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray photoBytes()
{
    static const QByteArray bytes = encoded(OvlinTest::photoLikeImage(48, 32), "JPEG");
    return bytes;
}

QImage solid(const QColor& color, QSize size = QSize(6, 4))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

ComicElement imageElement(const QByteArray& bytes)
{
    ComicElement element;
    element.id = QUuid::createUuid();  // a key of its own in the process-wide cache
    element.kind = ComicElementKind::image;
    element.imageData = bytes;
    return element;
}

// Lets queued results reach the view.
void deliver()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Waits for work on the thread pool (the real processor, the unfiltered fallback) to come back.
bool settle(const ProcessedComicImageView& view)
{
    QDeadlineTimer deadline(10000);
    while (view.isProcessing() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    deliver();
    return !view.isProcessing();
}

bool isCached(const ComicElement& element)
{
    return ComicImagePreviewCache::storage().contains(*ComicImagePreviewCache::key(element));
}

}

TEST(ProcessedComicImageView, processesWithTheElementSettingsAndCachesTheResult)
{
    FakeProcessor fake;
    ProcessedComicImageView view(nullptr, fake.processor());
    QSignalSpy changed(&view, &ProcessedComicImageView::imageChanged);
    ComicElement element = imageElement("bytes");
    element.imageFilter = ComicImageFilter::comic;
    element.imageExposure = 1;

    view.setElement(element);
    ASSERT_EQ(fake.requests.size(), 1u);
    EXPECT_EQ(fake.requests[0].data, "bytes");
    Settings expected;
    expected.filter = ComicImageFilter::comic;
    expected.exposure = 1;
    EXPECT_EQ(fake.requests[0].settings, expected);
    EXPECT_TRUE(view.image().isNull());
    EXPECT_TRUE(view.showsProgressIndicator());
    EXPECT_TRUE(view.progressIndicator()->isAnimating());
    EXPECT_EQ(view.progressIndicator()->accessibleName(), "Processing image");

    const QImage result = solid(Qt::red);
    fake.requests[0].finish(result);
    deliver();
    EXPECT_EQ(view.image(), result);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(view.showsProgressIndicator());
    EXPECT_FALSE(view.progressIndicator()->isAnimating());
    EXPECT_TRUE(isCached(element));

    // The same key again (contrast unset and 1 write alike) starts nothing.
    element.imageContrast = 1;
    view.setElement(element);
    EXPECT_EQ(fake.requests.size(), 1u);
}

TEST(ProcessedComicImageView, aCacheHitShowsAtOnceWithoutProcessing)
{
    FakeProcessor fake;
    const ComicElement element = imageElement("bytes");
    const QImage cached = solid(Qt::blue);
    ComicImagePreviewCache::store(cached, *ComicImagePreviewCache::key(element));

    ProcessedComicImageView view(nullptr, fake.processor());
    view.setElement(element);
    EXPECT_EQ(view.image(), cached);
    EXPECT_TRUE(fake.requests.empty());
    EXPECT_FALSE(view.isProcessing());
}

TEST(ProcessedComicImageView, rapidChangesShowAndCacheOnlyTheNewestResult)
{
    FakeProcessor fake;
    ProcessedComicImageView view(nullptr, fake.processor());
    ComicElement a = imageElement("bytes");
    ComicElement b = a;
    b.imageSaturation = 0.5;
    ComicElement c = a;
    c.imageSaturation = 0.25;
    for (const ComicElement& element : {a, b, c})
        view.setElement(element);
    ASSERT_EQ(fake.requests.size(), 3u);
    EXPECT_TRUE(fake.requests[0].stop.stop_requested());
    EXPECT_TRUE(fake.requests[1].stop.stop_requested());
    EXPECT_FALSE(fake.requests[2].stop.stop_requested());

    // The results come back in the wrong order, A's last.
    const QImage imageC = solid(Qt::green);
    fake.requests[2].finish(imageC);
    fake.requests[1].finish(solid(Qt::yellow));
    deliver();
    fake.requests[0].finish(solid(Qt::red));
    deliver();
    EXPECT_EQ(view.image(), imageC);
    EXPECT_TRUE(isCached(c));
    EXPECT_FALSE(isCached(a));
    EXPECT_FALSE(isCached(b));
}

TEST(ProcessedComicImageView, thePreviousImageStaysWhileANewKeyIsProcessed)
{
    FakeProcessor fake;
    ProcessedComicImageView view(nullptr, fake.processor());
    ComicElement element = imageElement("bytes");
    view.setElement(element);
    const QImage first = solid(Qt::red);
    fake.requests[0].finish(first);
    deliver();

    element.imageWarmth = 0.5;
    view.setElement(element);
    EXPECT_EQ(fake.requests.size(), 2u);
    EXPECT_EQ(view.image(), first);
    EXPECT_FALSE(view.showsProgressIndicator());
    EXPECT_FALSE(view.progressIndicator()->isAnimating());

    // A cancellation ends silently: nothing changes and nothing is decoded instead.
    fake.requests[1].fail(ComicCancelled());
    deliver();
    EXPECT_EQ(view.image(), first);

    // Only a change that yields no key empties it.
    element.imageData.reset();
    view.setElement(element);
    EXPECT_TRUE(view.image().isNull());
    EXPECT_FALSE(view.isProcessing());
    EXPECT_FALSE(view.progressIndicator()->isAnimating());
    EXPECT_EQ(fake.requests.size(), 2u);
}

TEST(ProcessedComicImageView, aProcessorErrorShowsTheBytesUnfilteredAndCachesNothing)
{
    FakeProcessor fake;
    ProcessedComicImageView view(nullptr, fake.processor());
    const ComicElement element = imageElement(encoded(solid(Qt::magenta, QSize(7, 5)), "PNG"));
    view.setElement(element);
    fake.requests[0].fail(ComicImageProcessor::ProcessingError::cannotRenderImage());
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(view.image().size(), QSize(7, 5));
    EXPECT_EQ(view.image().pixelColor(3, 2), QColor(Qt::magenta));
    EXPECT_FALSE(isCached(element));
    EXPECT_FALSE(view.showsProgressIndicator());
}

TEST(ProcessedComicImageView, undecodableBytesLeaveTheIndicatorStandingStill)
{
    FakeProcessor fake;
    QWidget canvas;
    ProcessedComicImageView view(&canvas, fake.processor());
    const ComicElement element = imageElement(QByteArray("\x89PNG\r\n\x1a\n garbage", 17));
    view.setElement(element);
    EXPECT_TRUE(view.progressIndicator()->isAnimating());
    EXPECT_TRUE(view.progressIndicator()->isVisibleTo(&canvas));

    fake.requests[0].fail(ComicImageProcessor::ProcessingError::unreadableImage());
    ASSERT_TRUE(settle(view));
    EXPECT_TRUE(view.image().isNull());
    EXPECT_TRUE(view.showsProgressIndicator());
    EXPECT_TRUE(view.progressIndicator()->isVisibleTo(&canvas));
    EXPECT_FALSE(view.progressIndicator()->isAnimating());
    EXPECT_EQ(view.progressIndicator()->accessibleName(), "Processing image");
    EXPECT_FALSE(isCached(element));
}

TEST(ProcessedComicImageView, removingTheViewCancelsItsRequest)
{
    FakeProcessor fake;
    auto view = std::make_unique<ProcessedComicImageView>(nullptr, fake.processor());
    view->setElement(imageElement("bytes"));
    view.reset();
    EXPECT_TRUE(fake.requests[0].stop.stop_requested());
    fake.requests[0].finish(solid(Qt::red));  // arrives after the view is gone
    deliver();
}

// Large bytes seen for the first time are hashed on the pool: the key and the request follow
// once the digest is in, a digest for bytes the element no longer holds is dropped, and bytes
// hashed once are known at once afterwards.
TEST(ProcessedComicImageView, largeNewBytesAreHashedOffTheGuiThread)
{
    const auto large = [](char fill) { return QByteArray(1 << 20, fill); };
    FakeProcessor fake;
    ProcessedComicImageView view(nullptr, fake.processor());
    const ComicElement first = imageElement(large('a'));
    const ComicElement second = imageElement(large('b'));
    view.setElement(first);
    EXPECT_TRUE(fake.requests.empty());
    EXPECT_TRUE(view.isProcessing());
    view.setElement(second);  // before the first digest is in
    ComicElement warmer = second;
    warmer.imageWarmth = 0.5;
    view.setElement(warmer);  // the same bytes again: the digest running serves it

    QDeadlineTimer deadline(10000);
    while (fake.requests.empty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    deliver();
    ASSERT_EQ(fake.requests.size(), 1u);
    EXPECT_EQ(fake.requests[0].data, *second.imageData);
    EXPECT_EQ(fake.requests[0].settings.warmth, 0.5);
    EXPECT_EQ(view.key(), ComicImagePreviewCache::key(warmer));

    const QImage shown = solid(Qt::cyan);
    fake.requests[0].finish(shown);
    deliver();
    EXPECT_EQ(view.image(), shown);
    EXPECT_FALSE(view.isProcessing());

    // The same buffer again, under another element: its digest is remembered, so the cache is
    // asked at once and a new request starts without waiting.
    ComicElement again = first;
    again.imageData = second.imageData;
    view.setElement(again);
    EXPECT_EQ(fake.requests.size(), 2u);
    EXPECT_EQ(view.key(), ComicImagePreviewCache::key(again));
}

// An element that keeps the bytes the view holds, in their buffer or in a copy of their own, is
// keyed with the digest the view already has; only other bytes are hashed.
TEST(ProcessedComicImageView, theBytesItHoldsAreNotHashedAgain)
{
    const QByteArray bytes = QByteArray(4096, 'p') + QUuid::createUuid().toByteArray();
    struct Change {
        const char* name;
        std::function<void(ComicElement&)> apply;
        qint64 digests;
        std::size_t requests;  // processing started by the change
    };
    const Change changes[] = {
        {"moved", [](ComicElement& e) { e.frame.origin.x += 1; }, 0, 0},
        {"warmer", [](ComicElement& e) { e.imageWarmth = 0.5; }, 0, 1},
        {"copied bytes", [&](ComicElement& e) { e.imageData = QByteArray(bytes.constData(), bytes.size()); }, 0, 0},
        {"other bytes", [&](ComicElement& e) { e.imageData = bytes + "x"; }, 1, 1},
    };
    for (const Change& change : changes) {
        FakeProcessor fake;
        ProcessedComicImageView view(nullptr, fake.processor());
        ComicElement element = imageElement(bytes);
        view.setElement(element);
        change.apply(element);
        const qint64 digests = ComicImagePreviewCache::digestCount();
        view.setElement(element);
        EXPECT_EQ(ComicImagePreviewCache::digestCount() - digests, change.digests) << change.name;
        EXPECT_EQ(fake.requests.size(), 1 + change.requests) << change.name;
        EXPECT_EQ(view.key(), ComicImagePreviewCache::key(element)) << change.name;
    }
}

TEST(ProcessedComicImageView, realProcessorReturnsTheProcessedSizeOffTheGuiThread)
{
    ProcessedComicImageView view;
    ComicElement element = imageElement(photoBytes());
    element.imageRotationQuarterTurns = 1;
    element.imageFilter = ComicImageFilter::noir;
    view.setElement(element);
    EXPECT_TRUE(view.image().isNull()) << "the GUI thread does not wait for the processor";
    ASSERT_TRUE(settle(view));
    EXPECT_EQ(view.image().size(), QSize(32, 48));
    EXPECT_TRUE(isCached(element));
}

// Not a test: runs a photo through the preview path with the filters none, comic and noir at
// exposure 1 and saves the three previews as PNG, for looking at. Run it on demand with
//   ./build/OvlinTests --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_SavePreviews*'
// and open the PNGs it names (OVLIN_PREVIEW_DIR, or the temporary folder).
TEST(ProcessedComicImageView, DISABLED_SavePreviews)
{
    const QString folder = qEnvironmentVariableIsSet("OVLIN_PREVIEW_DIR")
                               ? qEnvironmentVariable("OVLIN_PREVIEW_DIR")
                               : QDir::tempPath();
    const QByteArray photo = encoded(OvlinTest::photoLikeImage(480, 320), "JPEG");
    for (ComicImageFilter filter : {ComicImageFilter::none, ComicImageFilter::comic, ComicImageFilter::noir}) {
        ProcessedComicImageView view;
        ComicElement element = imageElement(photo);
        element.imageFilter = filter;
        element.imageExposure = 1;
        view.setElement(element);
        ASSERT_TRUE(settle(view));
        const QString path = folder + "/preview-" + rawValue(filter) + ".png";
        ASSERT_TRUE(view.image().save(path));
        std::cout << path.toStdString() << "\n";
    }
}
