/*
 * Holds an export's bytes in a temporary work file that copies of the document share, and moves
 * them to their target in write(). The usual way is flush, sync, set permissions, rename; only
 * when the target lies on another file system are the bytes copied in chunks through a QSaveFile.
 * Failures along the way are thrown as ComicWriteError, named after the target once that is known
 * and "export" before.
 */
#include "DataExportDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "Export/ComicExportOutput.h"
#include "Export/ComicUnnamedFile.h"

namespace {

constexpr qint64 copyChunkBytes = qint64(1) << 20;

ComicWriteError writeErrorFor(const QString& path, const QString& reason)
{
    return ComicWriteError(QFileInfo(path).fileName(), reason);
}

// Copies the work file into a temporary file beside `path` and renames it into place once it
// is complete and synced. Unbuffered, so a write the disk refuses fails where it happens.
void copyIntoPlace(QTemporaryFile& workFile, const QString& path)
{
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw writeErrorFor(path, target.errorString());
    // Writing left the position at the end of the work file, so reading has to go back to the
    // start.
    if (!workFile.seek(0))
        throw writeErrorFor(path, workFile.errorString());
    try {
        QByteArray chunk;
        while (!(chunk = workFile.read(copyChunkBytes)).isEmpty())
            ComicExportOutput::write(target, chunk);
        // An empty chunk means either the end or a failed read; only the error state tells them
        // apart, and a half-read file must not be committed.
        if (workFile.error() != QFileDevice::NoError)
            throw writeErrorFor(path, workFile.errorString());
        ComicExportOutput::flush(target);
    } catch (const ComicWriteError& error) {
        // Drops the temporary file, so the target keeps its old contents. The error is thrown anew
        // to carry the target's name.
        target.cancelWriting();
        throw writeErrorFor(path, error.reason());
    }
    if (!target.commit())
        throw writeErrorFor(path, target.errorString());
}

}

DataExportDocument::DataExportDocument(const QByteArray& data)
    : m_file(newWorkFile())
{
    try {
        ComicExportOutput::write(*m_file, data);
        ComicExportOutput::flush(*m_file);
    } catch (const ComicWriteError& error) {
        throw ComicWriteError(QStringLiteral("export"), error.reason());
    }
}

DataExportDocument::DataExportDocument(std::shared_ptr<QTemporaryFile> workFile)
    : m_file(std::move(workFile))
{
}

std::shared_ptr<QTemporaryFile> DataExportDocument::newWorkFile()
{
    auto file = std::make_shared<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("ovlin-export-XXXXXX")));
    if (!file->open())
        throw ComicWriteError(QStringLiteral("export"), file->errorString());
    return file;
}

// A path that cannot be opened gives an empty document, but a work file that cannot be made or
// written throws. The copy also leaves the source in place when write() later renames the work
// file away.
DataExportDocument DataExportDocument::read(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::shared_ptr<QTemporaryFile> copy = newWorkFile();
    QByteArray chunk;
    while (!(chunk = file.read(copyChunkBytes)).isEmpty())
        ComicExportOutput::write(*copy, chunk);
    ComicExportOutput::flush(*copy);
    return DataExportDocument(std::move(copy));
}

QByteArray DataExportDocument::data() const
{
    // The position is shared with the other copies of the document, and reading leaves it at the
    // end.
    if (!m_file || !m_file->flush() || !m_file->seek(0))
        return {};
    return m_file->readAll();
}

qint64 DataExportDocument::size() const
{
    return m_file ? m_file->size() : 0;
}

void DataExportDocument::write(const QString& path)
{
    if (!m_file)
        m_file = newWorkFile();
    try {
        // fsync covers only what the system has been given, so Qt's own buffer must be emptied
        // first.
        ComicExportOutput::flush(*m_file);
    } catch (const ComicWriteError& error) {
        throw writeErrorFor(path, error.reason());
    }
    // On the disk before it takes the target's name, as a save file would be.
    if (::fsync(m_file->handle()) != 0)
        throw writeErrorFor(path, QString::fromLocal8Bit(std::strerror(errno)));
    // The work file takes the place of the target in one step when both are on one file system.
    const QString workPath = m_file->fileName();
    // A temporary file starts out readable by its owner alone. Setting the mode before the rename
    // means the target never appears with that one.
    if (::chmod(QFile::encodeName(workPath).constData(), ComicUnnamedFile::permissionsFor(path)) != 0)
        throw writeErrorFor(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (std::rename(QFile::encodeName(workPath).constData(), QFile::encodeName(path).constData()) == 0) {
        // The work file's old name is no longer its own, so nothing may be removed under it when
        // the object goes.
        m_file->setAutoRemove(false);
        m_file.reset();
        return;
    }
    // EXDEV says that the two paths are on different file systems, the one failure that copying
    // gets round.
    if (errno != EXDEV)
        throw writeErrorFor(path, QString::fromLocal8Bit(std::strerror(errno)));
    copyIntoPlace(*m_file, path);
    // Let go only after the copy succeeded; if it throws, the document still has its bytes.
    m_file.reset();
}
