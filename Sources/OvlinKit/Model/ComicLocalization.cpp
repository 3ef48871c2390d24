/*
 * Translates keys through one replaceable, process-wide lookup function, guarded by a read-write
 * lock.
 */
#include "ComicLocalization.h"

#include <QReadWriteLock>

namespace {
QReadWriteLock& lookupLock()
{
    static QReadWriteLock lock;
    return lock;
}

ComicLocalization::Lookup& installedLookup()
{
    static ComicLocalization::Lookup lookup;
    return lookup;
}
}

namespace ComicLocalization {

QString text(const QString& key)
{
    // Stays held while the lookup runs, so a lookup that calls setLookup would deadlock.
    QReadLocker locker(&lookupLock());
    const auto& lookup = installedLookup();
    if (!lookup)
        return key;
    const QString translated = lookup(key);
    // An empty but non-null translation is kept; only null falls back to the key.
    return translated.isNull() ? key : translated;
}

QString text(const char* key)
{
    return text(QString::fromUtf8(key));
}

void setLookup(Lookup lookup)
{
    QWriteLocker locker(&lookupLock());
    installedLookup() = std::move(lookup);
}

}
