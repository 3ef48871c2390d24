/*
 * Keeps no list in memory: paths() reads the settings afresh, and every change writes the whole
 * list back through store(), which then emits changed(). Both directions pass through usable().
 */
#include "RecentDocuments.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

QStringList usable(const QStringList& stored)
{
    QStringList paths;
    for (const QString& path : stored) {
        // Counts accepted paths only: of 12 stored entries with 3 relative ones, the other 9 can
        // all be listed.
        if (paths.size() == RecentDocuments::maximumCount)
            break;
        if (QDir::isAbsolutePath(path) && !paths.contains(QDir::cleanPath(path)))
            paths.append(QDir::cleanPath(path));
    }
    return paths;
}

}

RecentDocuments& RecentDocuments::shared()
{
    static RecentDocuments* list = new RecentDocuments;
    return *list;
}

QStringList RecentDocuments::paths() const
{
    return usable(QSettings().value(settingsKey).toStringList());
}

void RecentDocuments::add(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList list = paths();
    list.removeAll(absolute);
    // A full list briefly holds eleven entries here; store() cuts off the last, which is the
    // oldest.
    list.prepend(absolute);
    store(list);
}

void RecentDocuments::remove(const QString& path)
{
    QStringList list = paths();
    if (list.removeAll(QDir::cleanPath(path)) > 0)
        store(list);
}

void RecentDocuments::clear()
{
    store({});
}

void RecentDocuments::store(const QStringList& list)
{
    QSettings().setValue(settingsKey, usable(list));
    emit changed();
}
