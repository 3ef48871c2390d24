#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

#include "Document/ComicLeastRecentlyUsed.h"

struct ComicElement;

// Finished previews of processed element images, kept for the whole process and keyed by the
// element, its image bytes and every image setting, so an element whose key is known shows its
// image at once. The application never removes entries; they leave only to make room, and every
// reader treats a missing entry as a miss. GUI thread only.
class ComicImagePreviewCache {
public:
    static constexpr qsizetype maximumCount = 80;
    static constexpr qint64 maximumCost = 201326592;  // 192 MiB of 32-bit pixels

    class Storage {
    public:
        Storage(qsizetype maximumCount = ComicImagePreviewCache::maximumCount,
                qint64 maximumCost = ComicImagePreviewCache::maximumCost)
            : m_images(maximumCount, maximumCost) { }

        void store(const QImage& image, const QString& key);
        std::optional<QImage> image(const QString& key);
        bool contains(const QString& key) const { return m_images.contains(key); }
        qsizetype count() const { return m_images.count(); }
        qint64 totalCost() const { return m_images.totalCost(); }

    private:
        ComicLeastRecentlyUsed<QString, QImage> m_images;
    };

    // The one storage of the process, created on first use.
    static Storage& storage();

    // The element's id, a digest of its image bytes and its 11 image settings joined by "|";
    // nothing when the element holds no image data.
    static std::optional<QString> key(const ComicElement& element);
    // The key of an element with image data whose bytes have the digest `digest`.
    static QString key(const ComicElement& element, const QString& digest);

    static void store(const QImage& image, const QString& key) { storage().store(image, key); }
    static std::optional<QImage> image(const QString& key) { return storage().image(key); }

    // Bytes of the image as 32-bit pixels.
    static qint64 cost(const QImage& image);

    // The first 12 bytes of the SHA-256 digest of `data` as 24 lower-case hex digits. Digests
    // are remembered per buffer, so a large photo is not hashed again on every repaint. The
    // remembered digests keep their buffers alive and are bounded by the bytes of those buffers
    // (rememberedDigestsCost), never by their number: one page may hold hundreds of photos.
    static QString imageDigest(const QByteArray& data);
    // The digest remembered for this buffer; nothing when it has not been computed yet.
    static std::optional<QString> rememberedDigest(const QByteArray& data);
    // Remembers `digest`, computed by digestOf on any thread, for the buffer it was computed from.
    static void rememberDigest(const QByteArray& data, const QString& digest);
    // The digest computed afresh and not remembered. Safe on any thread.
    static QString digestOf(const QByteArray& data);
    // How many digests digestOf has computed in this process; tests check with it that a change
    // hashes nothing.
    static qint64 digestCount();
    // Whether `a` and `b` hold the same bytes. Arrays that still share one buffer are not read:
    // that would cost a whole photo.
    static bool sameBytes(const QByteArray& a, const QByteArray& b);
    // What the remembered digests may keep alive: the bytes of their pictures and a little for
    // each digest.
    static constexpr qint64 rememberedDigestsCost = qint64(256) << 20;

    ComicImagePreviewCache() = delete;
};
