#pragma once

#include <QHash>
#include <list>
#include <utility>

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

    void clear()
    {
        m_entries.clear();
        m_index.clear();
        m_totalCost = 0;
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
