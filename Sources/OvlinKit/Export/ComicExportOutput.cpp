/*
 * Sends bytes to a QIODevice and raises a ComicWriteError when it refuses them. A file device may
 * accept bytes into its buffer and fail later, so flush has to follow the last write.
 */
#include "Export/ComicExportOutput.h"

#include <QFileDevice>
#include <QFileInfo>

namespace ComicExportOutput {

ComicWriteError writeError(const QIODevice& output)
{
    // Null for a device that is not a file, such as a QBuffer.
    const auto* file = qobject_cast<const QFileDevice*>(&output);
    const QString name = file ? QFileInfo(file->fileName()).fileName() : QString();
    QString reason = output.errorString();
    // Qt's placeholder text would tell the user nothing.
    if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
        reason = QStringLiteral("the data did not reach the disk");
    return ComicWriteError(name.isEmpty() ? QStringLiteral("export") : name, reason);
}

void write(QIODevice& output, const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 written = output.write(data, size);
        // Zero counts as failure too, since offering the same bytes again might never end.
        if (written <= 0)
            throw writeError(output);
        data += written;
        size -= written;
    }
}

void flush(QIODevice& output)
{
    // A write that failed earlier, inside a later write's flush of the buffer, also counts.
    auto* file = qobject_cast<QFileDevice*>(&output);
    if (file && (!file->flush() || file->error() != QFileDevice::NoError))
        throw writeError(output);
}

}
