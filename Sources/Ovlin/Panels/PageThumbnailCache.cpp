#include "PageThumbnailCache.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QIODevice>

#include "Panels/PageThumbnailView.h"

PageThumbnailCache::PageThumbnailCache(QObject* parent, Renderer renderer)
    : QObject(parent),
      m_renderer(renderer ? std::move(renderer) : Renderer(&PageThumbnailView::renderCard)),
      m_images(maximumCount, maximumCost)
{
    // Two threads render a screenful quickly without taking the shared pool from image
    // processing and exports.
    m_pool.setMaxThreadCount(2);
}

PageThumbnailCache::~PageThumbnailCache()
{
    m_pool.clear();
    m_pool.waitForDone();
}

QByteArray PageThumbnailCache::key(const ComicPage& page, qreal devicePixelRatio, const QColor& border)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << devicePixelRatio << quint64(border.rgba64()) << page.width << page.height << page.backgroundHex;
    const qsizetype count = std::min<qsizetype>(page.elements.size(), PageThumbnailView::maximumMarkCount);
    stream << qint64(count);
    for (qsizetype i = 0; i < count; ++i) {
        const ComicElement& element = page.elements[i];
        stream << element.frame.origin.x << element.frame.origin.y << element.frame.size.width
               << element.frame.size.height << element.fillHex << element.strokeHex;
    }
    return bytes;
}

std::optional<QImage> PageThumbnailCache::miniature(const ComicPage& page, qreal devicePixelRatio,
                                                    const QColor& border)
{
    const QByteArray pageKey = key(page, devicePixelRatio, border);
    if (const QImage* image = m_images.find(pageKey))
        return *image;
    if (m_pending.contains(pageKey))
        return std::nullopt;
    m_pending.insert(pageKey);
    m_pool.start([this, pageKey, page, devicePixelRatio, border] {
        QImage image = m_renderer(page, devicePixelRatio, border);
        // Queued to the cache's thread; the destructor waits for this task, and an event posted
        // to a cache that is then deleted is dropped with it.
        QMetaObject::invokeMethod(this, [this, pageKey, image = std::move(image)] { store(pageKey, image); },
                                  Qt::QueuedConnection);
    });
    return std::nullopt;
}

bool PageThumbnailCache::contains(const ComicPage& page, qreal devicePixelRatio, const QColor& border) const
{
    return m_images.contains(key(page, devicePixelRatio, border));
}

void PageThumbnailCache::store(const QByteArray& key, const QImage& image)
{
    m_pending.remove(key);
    if (!image.isNull())
        m_images.insert(key, image, ComicImagePreviewCache::cost(image));
    emit miniatureReady();
}

bool PageThumbnailCache::waitUntilIdle(int timeoutMilliseconds)
{
    const QDeadlineTimer deadline(timeoutMilliseconds);
    while (!m_pending.isEmpty()) {
        if (deadline.hasExpired())
            return false;
        m_pool.waitForDone(10);
        QCoreApplication::sendPostedEvents(this);
    }
    return true;
}
