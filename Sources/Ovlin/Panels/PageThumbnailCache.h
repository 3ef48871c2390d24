#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <functional>
#include <optional>

#include "Canvas/ComicImagePreviewCache.h"
#include "Model/ComicPage.h"

// Finished page miniatures, keyed by what the miniature shows of a page (its size, background and
// the frames and colours of its first 16 elements) together with the pixel ratio and the border
// colour. Another page with the same look shares the entry; any change to the drawn values is a
// new key, so an edited page is never shown stale.
//
// A miss starts one render on the cache's own thread pool and answers nothing; the result is
// stored on the GUI thread and announced with miniatureReady(), on which views repaint. Entries
// leave only to make room (least recently used first). GUI thread only, apart from the renders.
class PageThumbnailCache : public QObject {
    Q_OBJECT

public:
    using Renderer = std::function<QImage(const ComicPage& page, qreal devicePixelRatio, const QColor& border)>;

    static constexpr qsizetype maximumCount = 1024;
    static constexpr qint64 maximumCost = 64 * 1024 * 1024;

    // `renderer` draws one miniature on a pool thread (PageThumbnailView::renderCard unless a
    // test passes another).
    explicit PageThumbnailCache(QObject* parent = nullptr, Renderer renderer = {});
    // Drops the renders that have not started and waits for the running ones.
    ~PageThumbnailCache() override;

    // The miniature of the page, or nothing while it renders (the render is started on the
    // first miss and not again while it runs).
    std::optional<QImage> miniature(const ComicPage& page, qreal devicePixelRatio, const QColor& border);

    bool contains(const ComicPage& page, qreal devicePixelRatio, const QColor& border) const;
    qsizetype count() const { return m_images.count(); }
    qsizetype pendingCount() const { return m_pending.size(); }
    // Waits until no render is running or queued and every result has been stored; for tests
    // and benchmarks. Returns whether that happened within the time.
    bool waitUntilIdle(int timeoutMilliseconds = 5000);

    static QByteArray key(const ComicPage& page, qreal devicePixelRatio, const QColor& border);

signals:
    void miniatureReady();

private:
    void store(const QByteArray& key, const QImage& image);

    Renderer m_renderer;
    ComicLeastRecentlyUsed<QByteArray, QImage> m_images;
    QSet<QByteArray> m_pending;
    // Declared last and emptied first in the destructor: no render outlives the cache.
    QThreadPool m_pool;
};
