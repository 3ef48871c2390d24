/*
 * Turns a page's visible look into a byte key and uses it to find a finished miniature or to
 * request one. Each lookup goes through key(), so miniature() and contains() agree on what counts
 * as the same picture. Storage and worker threads come from the base class, while the renderer
 * chosen at construction does the drawing.
 */
#include "PageThumbnailCache.h"

#include <QDataStream>
#include <QIODevice>

#include "Panels/PageThumbnailView.h"

// Two threads render a screenful quickly without taking the shared pool from image processing
// and exports.
PageThumbnailCache::PageThumbnailCache(QObject* parent, Renderer renderer)
    : AsyncImageCache(maximumCount, maximumCost, 2, parent),
      m_renderer(renderer ? std::move(renderer) : Renderer(&PageThumbnailView::renderCard))
{
}

QByteArray PageThumbnailCache::key(const ComicPage& page, qreal devicePixelRatio, const QColor& border)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << devicePixelRatio << quint64(border.rgba64()) << page.width << page.height << page.backgroundHex;
    // Elements from the 17th on are not drawn, so a change to them keeps the same key.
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
    if (std::optional<QImage> kept = image(pageKey))
        return kept;
    // The job holds its own copies of the renderer and the page, because it runs on a worker while
    // the GUI thread may change the page.
    request(pageKey, [renderer = m_renderer, page, devicePixelRatio, border] {
        return renderer(page, devicePixelRatio, border);
    });
    return std::nullopt;
}

bool PageThumbnailCache::contains(const ComicPage& page, qreal devicePixelRatio, const QColor& border) const
{
    return AsyncImageCache::contains(key(page, devicePixelRatio, border));
}
