#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

#include "Model/ComicError.h"

// One named block of bytes for an archive; "/" separates folders in the path.
struct ZIPArchiveEntry {
    QString path;
    QByteArray data;

    bool operator==(const ZIPArchiveEntry&) const = default;
};

// Packs entries into one ZIP archive held in memory: every entry stored without compression, in
// the given order, with its UTF-8 name, no timestamps, extra fields, comments, folder entries or
// ZIP64 records. That is the simplest archive that ZIP, comic and EPUB readers all accept, and
// because nothing is compressed the first entry's bytes start at a fixed place (an EPUB's
// "mimetype" entry relies on it).
namespace ZIPArchiveWriter {

class ArchiveError : public ComicError {
public:
    enum class Case { entryTooLarge, invalidPath, tooManyEntries };

    // `name` is the entry's path, or "archive" when the whole archive is too large.
    static ArchiveError entryTooLarge(const QString& name)
    {
        return ArchiveError(Case::entryTooLarge, name,
                            QStringLiteral("The export file \u201C") + name
                                + QStringLiteral("\u201D is too large."));
    }
    static ArchiveError invalidPath(const QString& path)
    {
        return ArchiveError(Case::invalidPath, path,
                            QStringLiteral("The export contains an invalid path: ") + path);
    }
    static ArchiveError tooManyEntries()
    {
        return ArchiveError(Case::tooManyEntries, QString(),
                            QStringLiteral("This export contains too many files."));
    }

    Case errorCase() const noexcept { return m_case; }
    // The path (or "archive") the message names; empty for tooManyEntries.
    const QString& name() const noexcept { return m_name; }

private:
    ArchiveError(Case errorCase, QString name, QString message)
        : ComicError(std::move(message)), m_case(errorCase), m_name(std::move(name)) { }

    Case m_case;
    QString m_name;
};

// The archive's bytes: the local records of all entries, then their central directory records,
// then the end record. Throws ArchiveError for more than 65,535 entries (before looking at any),
// for a path that is empty, absolute or has a ".." component, and for a name, data, offset or
// archive that does not fit the format's 16- and 32-bit fields. A failure returns nothing at
// all, never a partial archive. Pure: safe on any thread.
QByteArray archive(const QList<ZIPArchiveEntry>& entries);

// The same archive written entry by entry to a device as the entries are made, so that an
// export holds one entry at a time; only the central directory (46 bytes and the name per
// entry) waits in memory until finish(). Each add() checks its entry as archive() does and
// throws ArchiveError before writing any of it; the 65,536th entry throws tooManyEntries. A
// write the device refuses throws ComicWriteError. After a throw the device holds a partial
// archive: the caller discards it. One thread at a time.
class Stream {
public:
    explicit Stream(QIODevice& output);

    void add(const QString& path, const QByteArray& data);
    // Adds the entries in their order, as add() does each one.
    void add(const QList<ZIPArchiveEntry>& entries);
    // Writes the central directory and the end record.
    void finish();

    qsizetype entryCount() const { return m_entryCount; }

private:
    QIODevice& m_output;
    QByteArray m_central;
    qint64 m_localBytes = 0;
    qsizetype m_entryCount = 0;
};

}
