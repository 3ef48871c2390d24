/*
 * Moves whole files between disk and memory; an unreadable file and an empty one both read as
 * empty bytes, while a failed write throws.
 */
#include "DataExportDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "Model/ComicError.h"

DataExportDocument DataExportDocument::read(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return {file.readAll()};
}

void DataExportDocument::write(const QString& path) const
{
    QSaveFile file(path);
    // A short write counts as failure too, and commit() is then skipped.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
    if (!written || !file.commit())
        throw ComicError(QObject::tr("Ovlin could not write \u201C%1\u201D: %2.")
                             .arg(QFileInfo(path).fileName(), file.errorString()));
}
