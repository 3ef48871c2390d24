#include "ComicResourceLocator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ComicResourceLocator {

QString resourcesDirectory()
{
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

}
