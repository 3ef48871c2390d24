#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include "Model/ComicError.h"

// A file that could not be written: a full disk, a lost device, a folder without permission.
// The sentence names the file as the user knows it and gives the system's reason.
class ComicWriteError : public ComicError {
public:
    ComicWriteError(const QString& fileName, const QString& reason)
        : ComicError(QStringLiteral("Ovlin could not write \u201C%1\u201D: %2.").arg(fileName, reason)),
          m_reason(reason) { }

    // The system's reason alone, for a caller that names the file differently.
    const QString& reason() const noexcept { return m_reason; }

private:
    QString m_reason;
};

// Exports are written straight to a device as they are made, so that no whole file waits in
// memory. These helpers turn every short write into a ComicWriteError at once, rather than
// leaving a truncated file that looks finished.
namespace ComicExportOutput {

// Writes every byte or throws ComicWriteError naming the device's file.
void write(QIODevice& output, const char* data, qint64 size);
inline void write(QIODevice& output, const QByteArray& bytes)
{
    write(output, bytes.constData(), bytes.size());
}

// Pushes what a file device still buffers to the system; throws ComicWriteError when that
// fails. A device that buffers nothing passes.
void flush(QIODevice& output);

// The error for a failed write to `output`, naming its file (or "export" when it has none).
ComicWriteError writeError(const QIODevice& output);

}
