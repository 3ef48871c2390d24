/*
 * A request marks its key in m_drawing and draws on the pool; the result returns as a queued call
 * to store(), which clears the mark, keeps the image and emits imageReady. Both containers are
 * touched only on the cache's thread, so they need no lock.
 */
#include "Canvas/AsyncImageCache.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>

#include "Canvas/ComicImagePreviewCache.h"

AsyncImageCache::AsyncImageCache(qsizetype maximumCount, qint64 maximumCost, int threadCount, QObject* parent)
    : QObject(parent), m_images(maximumCount, maximumCost)
{
    m_pool.setMaxThreadCount(threadCount);
}

AsyncImageCache::~AsyncImageCache()
{
    stopDrawings();
}

std::optional<QImage> AsyncImageCache::image(const QByteArray& key)
{
    if (const QImage* found = m_images.find(key))
        return *found;
    return std::nullopt;
}

void AsyncImageCache::request(const QByteArray& key, Draw draw)
{
    if (m_drawing.contains(key) || m_images.contains(key))
        return;
    m_drawing.insert(key);
    m_pool.start([this, key, draw = std::move(draw)] {
        QImage image = draw();
        // Queued to the cache's thread. The cache waits for its drawings before it goes, so
        // `this` is alive here; an event posted to it then goes with it.
        QMetaObject::invokeMethod(this, [this, key, image = std::move(image)] { store(key, image); },
                                  Qt::QueuedConnection);
    });
}

void AsyncImageCache::store(const QByteArray& key, const QImage& image)
{
    // Unmarked even when the image is null, so a later request() can try that key again.
    m_drawing.remove(key);
    if (!image.isNull())
        m_images.insert(key, image, ComicImagePreviewCache::cost(image));
    emit imageReady(key, image);
}

bool AsyncImageCache::waitUntilIdle(int timeoutMilliseconds)
{
    const QDeadlineTimer deadline(timeoutMilliseconds); // negative: never expires
    while (!m_drawing.isEmpty()) {
        if (deadline.hasExpired())
            return false;
        // Waiting for the pool is not enough: keys leave m_drawing in store(), whose queued calls
        // are delivered by the next line.
        m_pool.waitForDone(10);
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
    return true;
}

void AsyncImageCache::stopDrawings()
{
    m_pool.clear();
    m_pool.waitForDone();
    // Dropped drawings never reach store(); their keys would otherwise stay marked and request()
    // would ignore them.
    m_drawing.clear();
}
