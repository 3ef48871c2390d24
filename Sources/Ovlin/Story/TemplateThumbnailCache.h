#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSizeF>
#include <QThreadPool>
#include <functional>
#include <optional>

#include "Canvas/ComicImagePreviewCache.h"
#include "Model/ComicPage.h"

// Finished page thumbnails (TemplatePagePreview images), drawn off the GUI thread and kept per
// page value, box size and pixel ratio. The key is a digest of exactly what the thumbnail draws,
// so two pages that look alike (a template's page and its copy with fresh identifiers) share one
// image. A page asked for while it is being drawn is drawn once; `imageReady` tells the views on
// the GUI thread. Entries leave only to make room, oldest first. GUI thread only.
class TemplateThumbnailCache : public QObject {
    Q_OBJECT
public:
    using Renderer = std::function<QImage(const ComicPage& page, const QSizeF& box, double devicePixelRatio)>;

    static constexpr qsizetype maximumCount = 256;
    static constexpr qint64 maximumCost = 134217728; // 128 MiB of 32-bit pixels

    // `renderer` stands in for TemplatePagePreview::image (it runs on a worker thread).
    explicit TemplateThumbnailCache(Renderer renderer = {}, QObject* parent = nullptr);
    // Drops the drawings not started and waits for those running.
    ~TemplateThumbnailCache() override;

    // The cache of the application, created on first use.
    static TemplateThumbnailCache& shared();

    // SHA-256 of the fields the thumbnail draws (page size and colour; each element's kind,
    // frame, rotation, opacity, colours, stroke width, corner radius, pattern, text, font and
    // depth), the box and the pixel ratio.
    static QByteArray key(const ComicPage& page, const QSizeF& box, double devicePixelRatio);

    std::optional<QImage> image(const QByteArray& key);
    // Starts drawing the page on the worker pool unless its image is cached or being drawn.
    void request(const QByteArray& key, const ComicPage& page, const QSizeF& box, double devicePixelRatio);
    bool isDrawing(const QByteArray& key) const { return m_drawing.contains(key); }
    qsizetype count() const { return m_images.count(); }

    // Blocks until every drawing has finished and its result has been stored (for tests and tools).
    void waitForDrawings();
    // Drops the drawings not started yet and waits for those running; their results are not kept.
    void stopDrawings();

signals:
    // The drawn image, also when it was too large to be kept.
    void imageReady(const QByteArray& key, const QImage& image);

private:
    void store(const QByteArray& key, const QImage& image);

    Renderer m_renderer;
    QThreadPool m_pool;
    ComicLeastRecentlyUsed<QByteArray, QImage> m_images;
    QSet<QByteArray> m_drawing;
};
