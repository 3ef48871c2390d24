#pragma once

#include <QByteArray>
#include <QString>

// Finished bytes (an export's result) on their way to the file the user chose: written
// unchanged, whatever the file's name or type.
struct DataExportDocument {
    QByteArray data;

    // The bytes of a regular file; empty for anything else (a folder, a missing or unreadable
    // path).
    static DataExportDocument read(const QString& path);
    // Writes `data` to `path` through a temporary file that replaces the target only when it is
    // complete. Throws ComicError with a sentence for the user when that fails.
    void write(const QString& path) const;
};
