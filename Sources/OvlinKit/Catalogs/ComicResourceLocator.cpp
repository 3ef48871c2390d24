/*
 * Answers with a replacement folder when one is set, otherwise searches beside the executable
 * afresh on every call, since the result isn't cached.
 */
#include "ComicResourceLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex overrideMutex;
QString replacedDirectory;

}

namespace ComicResourceLocator {

QString resourcesDirectory()
{
    {
        // The inner scope limits the lock to this read; the returned QString is copied before the
        // mutex is released.
        const QMutexLocker locker(&overrideMutex);
        if (!replacedDirectory.isEmpty())
            return replacedDirectory;
    }
    // applicationDirPath() needs an application object to work from.
    if (!QCoreApplication::instance())
        return {};
    const QDir applicationDirectory(QCoreApplication::applicationDirPath());
    const QString candidates[] = {
        applicationDirectory.filePath(QStringLiteral("Resources")),
        QDir::cleanPath(applicationDirectory.filePath(QStringLiteral("../share/ovlin/Resources"))),
    };
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isDir())
            return candidate;
    }
    return candidates[0];
}

void setResourcesDirectory(const QString& directory)
{
    const QMutexLocker locker(&overrideMutex);
    replacedDirectory = directory;
}

}
