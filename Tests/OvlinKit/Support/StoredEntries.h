#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>
#include <utility>

// The entries of an archive whose entries are all stored (as every archive the export writes
// is), read from their local records in archive order: enough to look at the files inside
// after unzip has vouched for the archive. Stops at the first record it does not recognise.
namespace StoredEntries {

inline QList<std::pair<QString, QByteArray>> read(const QByteArray& archive)
{
    QList<std::pair<QString, QByteArray>> entries;
    const auto u16 = [&](qsizetype at) { return qFromLittleEndian<quint16>(archive.constData() + at); };
    const auto u32 = [&](qsizetype at) { return qFromLittleEndian<quint32>(archive.constData() + at); };
    qsizetype offset = 0;
    while (offset + 30 <= archive.size() && u32(offset) == 0x04034b50u) {
        const qsizetype size = u32(offset + 18);
        const qsizetype nameLength = u16(offset + 26);
        const qsizetype extraLength = u16(offset + 28);
        const qsizetype data = offset + 30 + nameLength + extraLength;
        if (data + size > archive.size())
            break;
        entries.append({QString::fromUtf8(archive.mid(offset + 30, nameLength)), archive.mid(data, size)});
        offset = data + size;
    }
    return entries;
}

inline QStringList names(const QByteArray& archive)
{
    QStringList names;
    for (const auto& [name, data] : read(archive))
        names.append(name);
    return names;
}

inline QByteArray data(const QByteArray& archive, const QString& name)
{
    for (const auto& [entryName, bytes] : read(archive))
        if (entryName == name)
            return bytes;
    return QByteArray();
}

}
