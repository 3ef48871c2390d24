#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class QTemporaryFile;

// A finished export on its way to the file the user chose. Its bytes wait in a work file in the
// system's temporary folder, which the export wrote as it ran, never whole in memory; the work
// file goes away with the last copy of the document. Written unchanged, whatever the target's
// name or type.
class DataExportDocument {
public:
    // No bytes: writes an empty file.
    DataExportDocument() = default;
    // The bytes in a new work file. Throws ComicWriteError when that cannot be written.
    DataExportDocument(const QByteArray& data);
    // The bytes an export wrote into `workFile` (from newWorkFile()).
    explicit DataExportDocument(std::shared_ptr<QTemporaryFile> workFile);

    // A new, empty work file, open for writing, removed when the last owner lets go. Throws
    // ComicWriteError when the temporary folder takes none.
    static std::shared_ptr<QTemporaryFile> newWorkFile();

    // A copy of the regular file at `path`; empty for anything else (a folder, a missing or
    // unreadable path).
    static DataExportDocument read(const QString& path);

    // The whole contents, read back from the work file (for small files and checks).
    QByteArray data() const;
    qint64 size() const;

    // Puts the bytes at `path`, replacing what is there only once they are all on the disk: the
    // work file is renamed into place when it lies on the same file system, else copied into a
    // temporary file beside the target that is synced and then renamed. Every write, the flush
    // and the commit are checked, so a full disk never leaves a short file under the target's
    // name. A document is written once; the work file is gone afterwards. Throws ComicWriteError
    // ("Ovlin could not write “name”: reason.") when that fails; the target is then untouched.
    void write(const QString& path);

private:
    std::shared_ptr<QTemporaryFile> m_file;
};
