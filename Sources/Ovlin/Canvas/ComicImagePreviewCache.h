#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <list>
#include <optional>
#include <utility>

struct ComicElement;

// A least-recently-used table that keeps two limits at once: a number of entries and a total
// cost. Inserting past either limit drops the entries used longest ago; a value that alone costs
// more than the whole budget is not kept. Not thread-safe.
template <typename Key, typename Value>
class ComicLeastRecentlyUsed {
public:
    ComicLeastRecentlyUsed(qsizetype maximumCount, qint64 maximumCost)
        : m_maximumCount(maximumCount), m_maximumCost(maximumCost) { }

    // The value under `key`, which becomes the most recently used; nothing on a miss.
    const Value* find(const Key& key)
    {
        const auto found = m_index.constFind(key);
        if (found == m_index.constEnd())
            return nullptr;
        m_entries.splice(m_entries.begin(), m_entries, found.value());
        return &found.value()->value;
    }

    // Returns whether the value was kept.
    bool insert(const Key& key, Value value, qint64 cost)
    {
        remove(key);
        if (cost > m_maximumCost || m_maximumCount <= 0)
            return false;
        m_entries.push_front(Entry{key, std::move(value), cost});
        m_index.insert(key, m_entries.begin());
        m_totalCost += cost;
        while (qsizetype(m_entries.size()) > m_maximumCount || m_totalCost > m_maximumCost)
            remove(m_entries.back().key);
        return true;
    }

    bool contains(const Key& key) const { return m_index.contains(key); }
    qsizetype count() const { return qsizetype(m_entries.size()); }
    qint64 totalCost() const { return m_totalCost; }

private:
    struct Entry {
        Key key;
        Value value;
        qint64 cost;
    };

    void remove(const Key& key)
    {
        const auto found = m_index.find(key);
        if (found == m_index.end())
            return;
        m_totalCost -= found.value()->cost;
        m_entries.erase(found.value());
        m_index.erase(found);
    }

    qsizetype m_maximumCount;
    qint64 m_maximumCost;
    qint64 m_totalCost = 0;
    std::list<Entry> m_entries;  // most recently used first
    QHash<Key, typename std::list<Entry>::iterator> m_index;
};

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

    static void store(const QImage& image, const QString& key) { storage().store(image, key); }
    static std::optional<QImage> image(const QString& key) { return storage().image(key); }

    // Bytes of the image as 32-bit pixels.
    static qint64 cost(const QImage& image);

    // The first 12 bytes of the SHA-256 digest of `data` as 24 lower-case hex digits. Digests
    // are remembered per buffer, so a large photo is not hashed again on every repaint.
    static QString imageDigest(const QByteArray& data);

    ComicImagePreviewCache() = delete;
};
