#pragma once

#include <QMutex>
#include <QSemaphore>
#include <QStringList>
#include <memory>

#include "Model/ComicProject.h"
#include "Story/VozadovadModel.h"

// A loader that reads nothing: a path that starts with "bad" is unreadable, "huge" is a photo
// larger than a project may store, and every other one is a photo whose bytes are its path. It writes down what it was asked for, and can hold a batch
// until the test lets it go.
struct FakeVozadovadLoader {
    QMutex mutex;
    QList<QStringList> batches;
    std::unique_ptr<QSemaphore> gate;

    VozadovadPhotoLoader loader()
    {
        return [this](const QStringList& paths, std::stop_token stop, const VozadovadProgress& progress) {
            {
                QMutexLocker lock(&mutex);
                batches.append(paths);
            }
            if (gate)
                while (!gate->tryAcquire(1, 10))
                    if (stop.stop_requested())
                        return VozadovadLoadResult{};
            VozadovadLoadResult result;
            qsizetype failures = 0;
            for (const QString& path : paths) {
                if (path.startsWith(QLatin1String("bad")))
                    ++failures;
                else if (path == QLatin1String("huge"))
                    result.photos.append(ComicVozadovadPhoto(
                        QUuid::createUuid(), QByteArray(ComicProject::maximumEmbeddedImageBytes + 1, 'x'), 1.0));
                else
                    result.photos.append(ComicVozadovadPhoto(QUuid::createUuid(), path.toUtf8(), 1.0));
                progress(result.photos.size() + failures);
            }
            if (failures)
                result.failure = QString::number(failures) + QStringLiteral(" selected file(s) could not be read.");
            return result;
        };
    }
};

