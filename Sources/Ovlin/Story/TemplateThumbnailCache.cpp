/*
 * Turns a page, a box and a pixel ratio into a digest and passes the drawing of that page to the
 * base image cache under it. A caller computes the key first, looks for the image under it and
 * calls request() with the same values on a miss. Nothing checks that key and values belong
 * together, so a mismatch would store a picture under another page's key.
 */
#include "TemplateThumbnailCache.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QThread>
#include <algorithm>

#include "Story/TemplatePagePreview.h"

namespace {

// Thumbnails leave most of the machine to the export and image processing, which share the
// global pool.
int workerCount()
{
    // With 8 threads this gives 4; with 1 the halving gives 0, and the maximum keeps one worker.
    return std::max(1, QThread::idealThreadCount() / 2);
}

template <typename T>
void writeOptional(QDataStream& stream, const std::optional<T>& value)
{
    // The flag goes first, so an absent value and a present 0 or empty text give different bytes.
    stream << value.has_value();
    if (value)
        stream << *value;
}

}

// An empty renderer is replaced here, so m_renderer can be called without a check.
TemplateThumbnailCache::TemplateThumbnailCache(Renderer renderer, QObject* parent)
    : AsyncImageCache(maximumCount, maximumCost, workerCount(), parent),
      m_renderer(renderer ? std::move(renderer)
                          : Renderer([](const ComicPage& page, const QSizeF& box, double ratio) {
                                return TemplatePagePreview{page}.image(box, ratio);
                            }))
{
}

TemplateThumbnailCache& TemplateThumbnailCache::shared()
{
    // Made on first use and kept to the end of the process, like the other image caches; its
    // drawings use fonts, so they stop before the application takes its fonts down.
    static auto* cache = [] {
        auto* made = new TemplateThumbnailCache;
        if (QCoreApplication* application = QCoreApplication::instance())
            QObject::connect(application, &QCoreApplication::aboutToQuit, made,
                             &AsyncImageCache::stopDrawings);
        return made;
    }();
    return *cache;
}

QByteArray TemplateThumbnailCache::key(const ComicPage& page, const QSizeF& box, double devicePixelRatio)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << box.width() << box.height() << devicePixelRatio;
    stream << page.width << page.height << page.backgroundHex << qint64(page.elements.size());
    // Elements are written in list order, so the same elements stacked differently get another
    // key.
    for (const ComicElement& e : page.elements) {
        stream << int(e.kind) << e.frame.origin.x << e.frame.origin.y << e.frame.size.width << e.frame.size.height
               << e.rotationDegrees << e.opacity << e.fillHex << e.strokeHex << e.strokeWidth << e.cornerRadius
               << e.text;
        writeOptional(stream, e.fillPattern ? std::optional<int>(int(*e.fillPattern)) : std::nullopt);
        writeOptional(stream, e.fontName);
        writeOptional(stream, e.fontSize);
        writeOptional(stream, e.letteringDepth);
    }
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

void TemplateThumbnailCache::request(const QByteArray& key, const ComicPage& page, const QSizeF& box,
                                     double devicePixelRatio)
{
    // The drawing captures copies, so the caller's page may change or go away while it runs.
    AsyncImageCache::request(key, [renderer = m_renderer, page, box, devicePixelRatio] {
        return renderer(page, box, devicePixelRatio);
    });
}
