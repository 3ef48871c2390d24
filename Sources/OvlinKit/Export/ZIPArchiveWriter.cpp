#include "ZIPArchiveWriter.h"

#include <QBuffer>
#include <QStringView>
#include <array>

#include "Export/ComicExportOutput.h"

namespace {

// The format's field widths. Sizes and offsets are compared in 64-bit arithmetic so that 4 GiB
// and more is caught rather than wrapped.
constexpr qint64 maxEntries = 0xFFFF;
constexpr qint64 maxNameBytes = 0xFFFF;
constexpr qint64 max32 = 0xFFFFFFFF;

constexpr qint64 localHeaderBytes = 30;
constexpr qint64 centralHeaderBytes = 46;
constexpr qint64 endRecordBytes = 22;

constexpr quint32 localSignature = 0x04034B50;
constexpr quint32 centralSignature = 0x02014B50;
constexpr quint32 endSignature = 0x06054B50;
// Written as both "made by" and "needed to extract", although stored entries need only 10.
constexpr quint16 version = 20;
// Bit 11: the name is UTF-8. Set on every entry, whether or not its name needs it.
constexpr quint16 utf8NameFlag = 0x0800;
constexpr quint16 storedMethod = 0;

// The CRC-32 of ISO 3309 / ITU-T V.42 that ZIP uses (reflected polynomial 0xEDB88320, register
// preset to all ones and complemented at the end). The table holds, for each byte, the result of
// the eight shift-and-xor steps, so one lookup replaces eight bit steps with the same outcome.
namespace CRC32 {

constexpr std::array<quint32, 256> makeTable()
{
    std::array<quint32, 256> table{};
    for (quint32 byte = 0; byte < 256; ++byte) {
        quint32 value = byte;
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? (value >> 1) ^ 0xEDB88320u : value >> 1;
        table[byte] = value;
    }
    return table;
}

constexpr std::array<quint32, 256> table = makeTable();

quint32 checksum(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data)
        crc = table[(crc ^ quint8(c)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

}

void appendUInt16(QByteArray& out, quint16 value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8));
}

void appendUInt32(QByteArray& out, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xFF));
}

// Only a component that is exactly ".." climbs out; "." components, empty components and
// backslashes are ordinary name characters to a ZIP reader and stay as they are.
bool hasParentComponent(const QString& path)
{
    for (const QStringView component : QStringView(path).split(u'/'))
        if (component == u"..")
            return true;
    return false;
}

void checkPath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(u'/') || hasParentComponent(path))
        throw ZIPArchiveWriter::ArchiveError::invalidPath(path);
}

// The name length and sizes fit 16 and 32 bits, and so does the offset at which the entry's
// local record would start.
void checkEntryFits(const QString& path, qint64 nameBytes, qint64 dataBytes, qint64 localOffset)
{
    if (nameBytes > maxNameBytes || dataBytes > max32 || localOffset > max32)
        throw ZIPArchiveWriter::ArchiveError::entryTooLarge(path);
}

// The fields that a local record and a central record share, from "version needed" to the
// name length.
void appendCommonFields(QByteArray& out, quint32 crc, qint64 dataBytes, qint64 nameBytes)
{
    appendUInt16(out, version);
    appendUInt16(out, utf8NameFlag);
    appendUInt16(out, storedMethod);
    appendUInt16(out, 0); // modification time: undated
    appendUInt16(out, 0); // modification date: undated
    appendUInt32(out, crc);
    appendUInt32(out, quint32(dataBytes)); // compressed size
    appendUInt32(out, quint32(dataBytes)); // uncompressed size
    appendUInt16(out, quint16(nameBytes));
    appendUInt16(out, 0); // extra field length
}

// The local record's header and name; the entry's data follows it unchanged.
QByteArray localRecordHeader(const QByteArray& name, qint64 dataBytes, quint32 crc)
{
    QByteArray out;
    out.reserve(localHeaderBytes + name.size());
    appendUInt32(out, localSignature);
    appendCommonFields(out, crc, dataBytes, name.size());
    out.append(name);
    return out;
}

void appendCentralRecord(QByteArray& out, const QByteArray& name, qint64 dataBytes, quint32 crc,
                         qint64 localOffset)
{
    appendUInt32(out, centralSignature);
    appendUInt16(out, version); // made by
    appendCommonFields(out, crc, dataBytes, name.size());
    appendUInt16(out, 0); // comment length
    appendUInt16(out, 0); // disk number where the entry starts
    appendUInt16(out, 0); // internal attributes
    appendUInt32(out, 0); // external attributes
    appendUInt32(out, quint32(localOffset));
    out.append(name);
}

void appendEndRecord(QByteArray& out, qint64 entryCount, qint64 centralBytes,
                     qint64 centralOffset)
{
    appendUInt32(out, endSignature);
    appendUInt16(out, 0); // number of this disk
    appendUInt16(out, 0); // disk where the central directory starts
    appendUInt16(out, quint16(entryCount)); // entries on this disk
    appendUInt16(out, quint16(entryCount)); // entries in total
    appendUInt32(out, quint32(centralBytes));
    appendUInt32(out, quint32(centralOffset));
    appendUInt16(out, 0); // comment length
}

}

namespace ZIPArchiveWriter {

QByteArray archive(const QList<ZIPArchiveEntry>& entries)
{
    if (entries.size() > maxEntries)
        throw ArchiveError::tooManyEntries();
    qint64 archiveBytes = endRecordBytes;
    for (const ZIPArchiveEntry& entry : entries)
        archiveBytes += localHeaderBytes + centralHeaderBytes + 2 * entry.path.toUtf8().size() + entry.data.size();

    QByteArray result;
    // Reserved up front, so that a large archive is not copied while it grows; only when it can
    // be valid, since a larger one fails anyway.
    if (archiveBytes <= max32)
        result.reserve(archiveBytes);
    QBuffer buffer(&result);
    buffer.open(QIODevice::WriteOnly);
    Stream stream(buffer);
    stream.add(entries);
    stream.finish();
    buffer.close();
    return result;
}

Stream::Stream(QIODevice& output)
    : m_output(output)
{
}

void Stream::add(const QString& path, const QByteArray& data)
{
    if (m_entryCount >= maxEntries)
        throw ArchiveError::tooManyEntries();
    checkPath(path);
    const QByteArray name = path.toUtf8();
    const qint64 localOffset = m_localBytes;
    checkEntryFits(path, name.size(), data.size(), localOffset);
    const quint32 crc = CRC32::checksum(data);
    const QByteArray header = localRecordHeader(name, data.size(), crc);
    ComicExportOutput::write(m_output, header);
    ComicExportOutput::write(m_output, data);
    m_localBytes += header.size() + data.size();
    appendCentralRecord(m_central, name, data.size(), crc, localOffset);
    ++m_entryCount;
}

void Stream::add(const QList<ZIPArchiveEntry>& entries)
{
    for (const ZIPArchiveEntry& entry : entries)
        add(entry.path, entry.data);
}

void Stream::finish()
{
    if (m_localBytes > max32 || m_central.size() > max32)
        throw ArchiveError::entryTooLarge(QStringLiteral("archive"));
    const qint64 centralBytes = m_central.size();
    appendEndRecord(m_central, m_entryCount, centralBytes, m_localBytes);
    ComicExportOutput::write(m_output, m_central);
}

}
