#pragma once

#include <QCache>
#include <QMutex>
#include <QPainterPath>
#include <algorithm>
#include <utility>

// Paths kept by key and shared by every thread that draws. A path is made outside the lock by
// the caller that misses; two callers that miss on one key at once both make it, and the second
// insert replaces the first with the same path. Holds at most `maximumElements` path elements,
// the least recently used going first; a path larger than that is made each time.
template <typename Key>
class ComicPathStore {
public:
    explicit ComicPathStore(qsizetype maximumElements) : m_paths(maximumElements) {}

    template <typename Make>
    QPainterPath path(const Key& key, Make&& make)
    {
        {
            const QMutexLocker lock(&m_mutex);
            if (const QPainterPath* kept = m_paths.object(key))
                return *kept;
        }
        const QPainterPath made = std::forward<Make>(make)();
        const QMutexLocker lock(&m_mutex);
        m_paths.insert(key, new QPainterPath(made), std::max<qsizetype>(1, made.elementCount()));
        return made;
    }

private:
    QMutex m_mutex;
    QCache<Key, QPainterPath> m_paths;
};
