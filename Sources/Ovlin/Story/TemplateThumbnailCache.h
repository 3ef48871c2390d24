#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <functional>

#include "Canvas/AsyncImageCache.h"
#include "Model/ComicPage.h"

// Finished page thumbnails (TemplatePagePreview images), drawn off the GUI thread and kept per
// page value, box size and pixel ratio. The key is a digest of exactly what the thumbnail draws,
// so two pages that look alike (a template's page and its copy with fresh identifiers) share one
// image. A page asked for while it is being drawn is drawn once; `imageReady` tells the views on
// the GUI thread.
class TemplateThumbnailCache : public AsyncImageCache {
    Q_OBJECT
public:
    using Renderer = std::function<QImage(const ComicPage& page, const QSizeF& box, double devicePixelRatio)>;

    static constexpr qsizetype maximumCount = 256;
    static constexpr qint64 maximumCost = 134217728; // 128 MiB of 32-bit pixels

    // `renderer` stands in for TemplatePagePreview::image (it runs on a worker thread).
    explicit TemplateThumbnailCache(Renderer renderer = {}, QObject* parent = nullptr);

    // The cache of the application, created on first use.
    static TemplateThumbnailCache& shared();

    // SHA-256 of the fields the thumbnail draws (page size and colour; each element's kind,
    // frame, rotation, opacity, colours, stroke width, corner radius, pattern, text, font and
    // depth), the box and the pixel ratio.
    static QByteArray key(const ComicPage& page, const QSizeF& box, double devicePixelRatio);

    // Starts drawing the page on a worker thread unless its image is cached or being drawn.
    void request(const QByteArray& key, const ComicPage& page, const QSizeF& box, double devicePixelRatio);

    // Blocks until every drawing has finished and its result has been stored (for tests and tools).
    void waitForDrawings() { waitUntilIdle(); }

private:
    Renderer m_renderer;
};
