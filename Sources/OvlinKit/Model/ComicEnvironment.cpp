/*
 * Holds one replaceable function for the current time and one for new ids, each behind a
 * read-write lock so threads can call it while another swaps it.
 */
#include "ComicEnvironment.h"

#include <QReadWriteLock>

namespace {
template <typename T>
struct Replaceable {
    QReadWriteLock lock;
    std::function<T()> source;

    T get(T (*fallback)())
    {
        // The source runs while the lock is held, so it must not call setSource(): the write lock
        // would wait for this reader for ever.
        QReadLocker locker(&lock);
        return source ? source() : fallback();
    }
    void set(std::function<T()> next)
    {
        QWriteLocker locker(&lock);
        source = std::move(next);
    }
};

Replaceable<QDateTime>& clockSource()
{
    static Replaceable<QDateTime> instance;
    return instance;
}

Replaceable<QUuid>& identifiers()
{
    static Replaceable<QUuid> instance;
    return instance;
}

QDateTime systemNow() { return QDateTime::currentDateTimeUtc(); }
QUuid randomUuid() { return QUuid::createUuid(); }
}

namespace ComicClock {
QDateTime now() { return clockSource().get(&systemNow); }
void setSource(std::function<QDateTime()> source) { clockSource().set(std::move(source)); }
}

namespace ComicIdentifiers {
QUuid make() { return identifiers().get(&randomUuid); }
void setSource(std::function<QUuid()> source) { identifiers().set(std::move(source)); }
}
