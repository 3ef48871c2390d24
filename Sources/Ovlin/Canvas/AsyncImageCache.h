#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <functional>
#include <optional>

#include "Document/ComicLeastRecentlyUsed.h"

// Images that are slow to draw (page and template thumbnails), drawn on the cache's own worker
// threads and kept by a key the caller makes of exactly what the image shows. A key asked for
// while its image is being drawn is drawn once; `imageReady` tells the views on the GUI thread.
// Entries leave only to make room, least recently used first. GUI thread only, apart from the
// drawings.
class AsyncImageCache : public QObject {
    Q_OBJECT
public:
    using Draw = std::function<QImage()>;

    // `threadCount` drawings run at once on threads of the cache's own, so that thumbnails do not
    // take the shared pool from image processing and exports.
    AsyncImageCache(qsizetype maximumCount, qint64 maximumCost, int threadCount, QObject* parent = nullptr);
    // Drops the drawings not started and waits for those running.
    ~AsyncImageCache() override;

    // The image under `key`, now the most recently used; nothing when it is not kept.
    std::optional<QImage> image(const QByteArray& key);
    bool contains(const QByteArray& key) const { return m_images.contains(key); }
    bool isDrawing(const QByteArray& key) const { return m_drawing.contains(key); }
    qsizetype count() const { return m_images.count(); }
    qsizetype drawingCount() const { return m_drawing.size(); }

    // Starts `draw` on a worker thread unless the image of `key` is kept or being drawn. A null
    // image is announced but not kept.
    void request(const QByteArray& key, Draw draw);

    // Waits until no drawing is running or queued and every result has been stored; for tests
    // and benchmarks. Returns whether that happened within the time (negative: no limit).
    bool waitUntilIdle(int timeoutMilliseconds = -1);
    // Drops the drawings not started yet and waits for those running.
    void stopDrawings();

signals:
    // The drawn image, also when it was too large to be kept.
    void imageReady(const QByteArray& key, const QImage& image);

private:
    void store(const QByteArray& key, const QImage& image);

    ComicLeastRecentlyUsed<QByteArray, QImage> m_images;
    QSet<QByteArray> m_drawing;
    // Declared last and emptied first in the destructor: no drawing outlives the cache.
    QThreadPool m_pool;
};
