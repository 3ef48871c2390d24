#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <functional>
#include <optional>

#include "Canvas/AsyncImageCache.h"
#include "Model/ComicPage.h"

// Finished page miniatures, keyed by what the miniature shows of a page (its size, background and
// the frames and colours of its first 16 elements) together with the pixel ratio and the border
// colour. Another page with the same look shares the entry; any change to the drawn values is a
// new key, so an edited page is never shown stale.
//
// A miss starts one render off the GUI thread and answers nothing; the result is announced with
// imageReady(), on which views repaint.
class PageThumbnailCache : public AsyncImageCache {
    Q_OBJECT

public:
    using Renderer = std::function<QImage(const ComicPage& page, qreal devicePixelRatio, const QColor& border)>;

    static constexpr qsizetype maximumCount = 1024;
    static constexpr qint64 maximumCost = 64 * 1024 * 1024;

    // `renderer` draws one miniature on a worker thread (PageThumbnailView::renderCard unless a
    // test passes another).
    explicit PageThumbnailCache(QObject* parent = nullptr, Renderer renderer = {});

    // The miniature of the page, or nothing while it renders (the render is started on the
    // first miss and not again while it runs).
    std::optional<QImage> miniature(const ComicPage& page, qreal devicePixelRatio, const QColor& border);

    bool contains(const ComicPage& page, qreal devicePixelRatio, const QColor& border) const;
    bool waitUntilIdle(int timeoutMilliseconds = 5000)
    {
        return AsyncImageCache::waitUntilIdle(timeoutMilliseconds);
    }

    static QByteArray key(const ComicPage& page, qreal devicePixelRatio, const QColor& border);

private:
    Renderer m_renderer;
};
