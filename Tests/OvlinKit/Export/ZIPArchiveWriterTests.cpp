/*
 * Checks the archive on two levels: single fields read at known byte offsets, and a reading of the
 * whole archive through ArchiveCheck. The offsets are worked out by hand from the ZIP layout: a
 * 30-byte local header, name and data for each entry, then a 46-byte central record and name for
 * each, then a 22-byte end record. The read helpers decode little-endian fields, and
 * centralDirectoryOffset leads from the end record back to the central records. Lists that must be
 * refused go through expectArchiveError, which compares the case, name and message of the thrown
 * ArchiveError.
 */
#include <gtest/gtest.h>

#include "Export/ZIPArchiveWriter.h"
#include "OvlinKit/Support/ArchiveCheck.h"

namespace {

using ZIPArchiveWriter::ArchiveError;

// The casts to quint8 matter where char is signed: a byte such as 0xF4 would otherwise widen to a
// negative number and set the high bits. The low byte comes first, so 36 00 gives 54. The result
// is 32 bits wide so that readUInt32 can shift it by 16 without losing bits. The caller keeps
// offset + 1 inside the array.
quint32 readUInt16(const QByteArray& bytes, qsizetype offset)
{
    return quint8(bytes[offset]) | quint32(quint8(bytes[offset + 1])) << 8;
}

quint32 readUInt32(const QByteArray& bytes, qsizetype offset)
{
    return readUInt16(bytes, offset) | readUInt16(bytes, offset + 2) << 16;
}

// Where the central directory starts, as the end record (the last 22 bytes) says.
qsizetype centralDirectoryOffset(const QByteArray& archive)
{
    // The offset field lies 16 bytes into the end record, so a 134-byte archive is read at 128.
    // This holds only while no archive comment follows the record.
    return readUInt32(archive, archive.size() - 22 + 16);
}

// The paths p/0, p/1 and so on all differ and carry no data, which leaves the number of entries as
// the limit under test.
QList<ZIPArchiveEntry> manyEntries(qsizetype count)
{
    QList<ZIPArchiveEntry> entries;
    entries.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        entries.append({QStringLiteral("p/%1").arg(i), QByteArray()});
    return entries;
}

// Runs the archive and expects it to fail with `errorCase` naming `name`.
void expectArchiveError(const QList<ZIPArchiveEntry>& entries, ArchiveError::Case errorCase,
                        const QString& name, const QString& message)
{
    try {
        ZIPArchiveWriter::archive(entries);
        // Reached only when nothing was thrown. Names are cut to 40 characters in failure output
        // because one test passes a name of 32,768 letters.
        ADD_FAILURE() << "no error for " << name.left(40).toStdString();
    } catch (const ArchiveError& error) {
        EXPECT_EQ(error.errorCase(), errorCase) << name.left(40).toStdString();
        EXPECT_EQ(error.name(), name);
        EXPECT_EQ(error.message(), message);
    }
}

// zipinfo lists one stored entry of each size, in order, under its name; a non-ASCII name is
// shown through Info-ZIP's code-page translation (OvlinKit/Support/ArchiveCheck.h), so only its ASCII part
// is compared.
void expectListedStoredInOrder(const QByteArray& archive, const QStringList& names,
                               const QList<qint64>& sizes)
{
    QList<ArchiveCheck::ListedEntry> listed;
    // A failed ASSERT leaves this helper only; the calling test goes on. The size check below
    // keeps listed[i] in range, while `sizes` must be given as long as `names`.
    ASSERT_TRUE(ArchiveCheck::zipinfoEntries(archive, &listed));
    ASSERT_EQ(listed.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        EXPECT_EQ(listed[i].method, QStringLiteral("stor")) << i;
        EXPECT_EQ(listed[i].size, sizes[i]) << i;
        const QString& name = names[i];
        // Counts the leading ASCII characters. "OEBPS/images/Seite Über.png" stops at 19, so the
        // listed name has to start with "OEBPS/images/Seite "; a name that is ASCII throughout is
        // compared whole.
        qsizetype ascii = 0;
        while (ascii < name.size() && name[ascii].unicode() < 0x80)
            ++ascii;
        if (ascii == name.size())
            EXPECT_EQ(listed[i].name, name);
        else
            EXPECT_TRUE(listed[i].name.startsWith(name.left(ascii))) << listed[i].name.toStdString();
    }
}

TEST(ZIPArchiveWriter, NoEntriesGiveTheEndRecordAlone)
{
    const QByteArray archive = ZIPArchiveWriter::archive({});
    // 22 bytes: the signature, two disk numbers, two entry counts, the size and offset of the
    // central directory, and the comment length, with everything after the signature zero.
    EXPECT_EQ(archive, QByteArray::fromHex("504b0506" "0000" "0000" "0000" "0000" "00000000" "00000000" "0000"));
}

TEST(ZIPArchiveWriter, MimetypeEntryIsWrittenByteForByte)
{
    const QByteArray archive =
        ZIPArchiveWriter::archive({{QStringLiteral("mimetype"), "application/epub+zip"}});

    // After the signature come version 20, flags 0x0800, method 0 (stored), a zero time and date,
    // the CRC, both sizes as 0x14 = 20, the name length 8 and no extra field. With a fixed time
    // and date the same entries can be compared byte for byte.
    const QByteArray local = QByteArray::fromHex(
        "504b0304" "1400" "0008" "0000" "0000" "0000" "6f61ab2c" "14000000" "14000000" "0800" "0000")
        + "mimetype" + "application/epub+zip";
    // The central record repeats the local fields and ends with the offset of the local record, 0
    // for the first entry.
    const QByteArray central = QByteArray::fromHex(
        "504b0102" "1400" "1400" "0008" "0000" "0000" "0000" "6f61ab2c" "14000000" "14000000" "0800"
        "0000" "0000" "0000" "0000" "00000000" "00000000") + "mimetype";
    // One entry on this disk and one in total; the central directory is 0x36 = 54 bytes long and
    // starts at 0x3a = 58.
    const QByteArray end = QByteArray::fromHex(
        "504b0506" "0000" "0000" "0100" "0100" "36000000" "3a000000" "0000");
    EXPECT_EQ(archive.toHex(), (local + central + end).toHex());

    // The fixed places an EPUB reader relies on.
    ASSERT_EQ(archive.size(), 134);
    // 30 bytes of header plus the 8 bytes of "mimetype"; an extra field in the local header would
    // push the data further back.
    EXPECT_EQ(archive.indexOf("application/epub+zip"), 38);
    EXPECT_EQ(centralDirectoryOffset(archive), 58);
    // Byte 12 of the end record holds the size of the central directory: 46 + 8 = 54.
    EXPECT_EQ(readUInt32(archive, 134 - 22 + 12), 54u);
    EXPECT_TRUE(ArchiveCheck::passesUnzipTest(archive));
    EXPECT_TRUE(ArchiveCheck::listsStoredEntries(archive, {QStringLiteral("mimetype")}));
}

TEST(ZIPArchiveWriter, LaterEntriesCarryTheirLocalRecordOffsets)
{
    const QList<ZIPArchiveEntry> entries = {
        {QStringLiteral("first.txt"), QByteArray(1000, 'a')},
        {QStringLiteral("second/page-001.png"), "abc"},
        {QStringLiteral("third"), QByteArray()},
    };
    const QByteArray archive = ZIPArchiveWriter::archive(entries);

    // The second local record starts at 1039 and the third at 1039 + 52 = 1091. The differing name
    // and data lengths make a wrong sum show up in the later offsets.
    const quint32 secondOffset = 30 + 9 + 1000;
    const quint32 thirdOffset = secondOffset + 30 + 19 + 3;
    EXPECT_EQ(readUInt32(archive, secondOffset), 0x04034B50u);
    EXPECT_EQ(readUInt32(archive, thirdOffset), 0x04034B50u);

    const qsizetype central = centralDirectoryOffset(archive);
    EXPECT_EQ(central, thirdOffset + 30 + 5);
    // Central records follow each other without gaps: 1126, 1126 + 55 = 1181 and 1181 + 65 = 1246.
    // Byte 42 of each holds the offset of its local record.
    const qsizetype secondCentral = central + 46 + 9;
    const qsizetype thirdCentral = secondCentral + 46 + 19;
    EXPECT_EQ(readUInt32(archive, central + 42), 0u);
    EXPECT_EQ(readUInt32(archive, secondCentral + 42), secondOffset);
    EXPECT_EQ(readUInt32(archive, thirdCentral + 42), thirdOffset);
    EXPECT_EQ(readUInt16(archive, archive.size() - 22 + 10), 3u);
    EXPECT_EQ(readUInt32(archive, archive.size() - 22 + 12), quint32(46 * 3 + 9 + 19 + 5));

    EXPECT_TRUE(ArchiveCheck::passesUnzipTest(archive));
    EXPECT_TRUE(ArchiveCheck::listsStoredEntries(
        archive, {QStringLiteral("first.txt"), QStringLiteral("second/page-001.png"), QStringLiteral("third")}));
}

TEST(ZIPArchiveWriter, RefusesPathsThatAreEmptyAbsoluteOrClimbOut)
{
    // The component ".." is tried at the start, in the middle, at the end and alone, because a
    // check for "../" by itself would let "a/.." through.
    const QString refused[] = {
        QString(), QStringLiteral("/cover.png"), QStringLiteral("a/../b.png"), QStringLiteral(".."),
        QStringLiteral("../b.png"), QStringLiteral("a/.."), QStringLiteral("/"),
    };
    for (const QString& path : refused)
        // A valid entry before the bad one is not enough to return anything.
        expectArchiveError({{QStringLiteral("ok.png"), "x"}, {path, "y"}}, ArchiveError::Case::invalidPath,
                           path, QStringLiteral("The export contains an invalid path: ") + path);
}

TEST(ZIPArchiveWriter, WritesOtherPathsUnchanged)
{
    // Only a component of exactly two dots climbs out; everything else is an ordinary name.
    const QString accepted[] = {
        QStringLiteral("..a/b.png"), QStringLiteral("a/./b.png"), QStringLiteral("a//b.png"),
        QStringLiteral("a\\..\\b.png"), QStringLiteral("a/..."), QStringLiteral("a../b"),
    };
    // These paths are ASCII, so path.size() is also their length in bytes; the name checks below
    // depend on that. "a\..\b.png" is accepted since the backslash does not separate components
    // here.
    for (const QString& path : accepted) {
        const QByteArray archive = ZIPArchiveWriter::archive({{path, "data"}});
        EXPECT_EQ(archive.mid(30, path.size()), path.toUtf8()) << path.toStdString();
        EXPECT_EQ(readUInt16(archive, 26), quint32(path.size()));
    }

    QList<ZIPArchiveEntry> together;
    for (const QString& path : accepted)
        together.append({path, path.toUtf8()});
    const QByteArray archive = ZIPArchiveWriter::archive(together);
    EXPECT_TRUE(ArchiveCheck::passesUnzipTest(archive));
    EXPECT_TRUE(ArchiveCheck::listsStoredEntries(archive, QStringList(std::begin(accepted), std::end(accepted))));
}

TEST(ZIPArchiveWriter, NamesAreUTF8AndMeasuredInBytes)
{
    const QString name = QStringLiteral("Bände/Grüße 😀.png");
    const QByteArray utf8 = name.toUtf8();
    // The name has 18 UTF-16 units but 23 bytes in UTF-8. If the two were equal, the length check
    // below could not tell which one the writer stored.
    ASSERT_NE(utf8.size(), name.size());
    const QByteArray archive =
        ZIPArchiveWriter::archive({{QStringLiteral("plain.txt"), "a"}, {name, "b"}});

    // The second local record follows 30 bytes of header, the 9 of "plain.txt" and 1 byte of data,
    // so it starts at 40.
    const qsizetype second = 30 + 9 + 1;
    EXPECT_EQ(readUInt16(archive, second + 26), quint32(utf8.size()));
    EXPECT_EQ(archive.mid(second + 30, utf8.size()), utf8);
    // Bit 11 is set on every entry, plain ASCII names included, in both records.
    const qsizetype central = centralDirectoryOffset(archive);
    // These are offsets, not flag values: the flags lie at byte 6 of a local header and at byte 8
    // of a central record.
    for (qsizetype flags : {qsizetype(6), second + 6, central + 8, central + 46 + 9 + 8})
        EXPECT_EQ(readUInt16(archive, flags), 0x0800u) << flags;

    EXPECT_TRUE(ArchiveCheck::passesUnzipTest(archive));
    expectListedStoredInOrder(archive, {QStringLiteral("plain.txt"), name}, {1, 1});
}

TEST(ZIPArchiveWriter, ChecksumsAndSizesOfTheData)
{
    const QByteArray archive = ZIPArchiveWriter::archive(
        {{QStringLiteral("empty"), QByteArray()}, {QStringLiteral("digits"), "123456789"}});

    // "digits" starts at 35, after the header and name of an entry without data. In a local header
    // the CRC and the two sizes lie at 14, 18 and 22, in a central record at 16, 20 and 24.
    const qsizetype digits = 30 + 5;
    const qsizetype central = centralDirectoryOffset(archive);
    const qsizetype digitsCentral = central + 46 + 5;
    // The empty entry: CRC 0, sizes 0, in both records.
    for (qsizetype field : {qsizetype(14), qsizetype(18), qsizetype(22), central + 16, central + 20, central + 24})
        EXPECT_EQ(readUInt32(archive, field), 0u) << field;
    // The check value of the ZIP CRC-32.
    EXPECT_EQ(readUInt32(archive, digits + 14), 0xCBF43926u);
    EXPECT_EQ(readUInt32(archive, digitsCentral + 16), 0xCBF43926u);
    // Stored data has equal compressed and uncompressed sizes, so reading the first in the local
    // header and the second in the central record must give 9 both times.
    EXPECT_EQ(readUInt32(archive, digits + 18), 9u);
    EXPECT_EQ(readUInt32(archive, digitsCentral + 24), 9u);

    EXPECT_TRUE(ArchiveCheck::passesUnzipTest(archive));
}

TEST(ZIPArchiveWriter, WritesTheSamePathTwiceInOrder)
{
    const QByteArray archive = ZIPArchiveWriter::archive(
        {{QStringLiteral("page.png"), "one"}, {QStringLiteral("page.png"), "second"}});
    EXPECT_EQ(readUInt16(archive, archive.size() - 22 + 10), 2u);
    EXPECT_EQ(archive.indexOf("one"), 38);
    // The second entry's data starts at 79: the first data at 38, its 3 bytes, then another header
    // and name of 30 + 8.
    EXPECT_EQ(archive.indexOf("second"), 38 + 3 + 30 + 8);

    QList<ArchiveCheck::ListedEntry> listed;
    ASSERT_TRUE(ArchiveCheck::zipinfoEntries(archive, &listed));
    EXPECT_EQ(listed, (QList<ArchiveCheck::ListedEntry>{{QStringLiteral("page.png"), QStringLiteral("stor"), 3},
                                                        {QStringLiteral("page.png"), QStringLiteral("stor"), 6}}));
}

TEST(ZIPArchiveWriter, AcceptsAtMost65535Entries)
{
    const QList<ZIPArchiveEntry> most = manyEntries(65535);
    const QByteArray archive = ZIPArchiveWriter::archive(most);
    // Byte 8 counts the entries on this disk and byte 10 those of the whole archive. Both fields
    // are 16 bits wide, so 65535 is the most they can hold.
    EXPECT_EQ(readUInt16(archive, archive.size() - 22 + 8), 65535u);
    EXPECT_EQ(readUInt16(archive, archive.size() - 22 + 10), 65535u);
    // 0xFFFF is also the count that announces ZIP64 records; a reader must take it as it is.
    EXPECT_TRUE(ArchiveCheck::passesUnzipTest(archive));

    QList<ZIPArchiveEntry> tooMany = manyEntries(65536);
    // The error concerns the list as a whole, so it carries an empty name.
    expectArchiveError(tooMany, ArchiveError::Case::tooManyEntries, QString(),
                       QStringLiteral("This export contains too many files."));
    // The count is checked before any entry is looked at.
    tooMany.first().path = QStringLiteral("/absolute");
    expectArchiveError(tooMany, ArchiveError::Case::tooManyEntries, QString(),
                       QStringLiteral("This export contains too many files."));
}

TEST(ZIPArchiveWriter, RefusesNamesLongerThan65535UTF8Bytes)
{
    // 32,768 two-byte letters: half the limit in characters, one byte over it in UTF-8.
    const QString tooLong(32768, QChar(0x00E9));
    expectArchiveError({{QStringLiteral("cover.png"), "x"}, {tooLong, "y"}}, ArchiveError::Case::entryTooLarge,
                       tooLong, QStringLiteral("The export file \u201C") + tooLong + QStringLiteral("\u201D is too large."));

    // As many characters as tooLong, 32,768, but 2 × 32,767 + 1 = 65,535 bytes. Only a limit
    // measured in UTF-8 bytes accepts this name and refuses the other.
    const QString longest = QString(32767, QChar(0x00E9)) + u'a';
    const QByteArray archive = ZIPArchiveWriter::archive({{longest, "y"}});
    EXPECT_EQ(readUInt16(archive, 26), 65535u);

    EXPECT_EQ(ArchiveError::entryTooLarge(QStringLiteral("archive")).message(),
              QStringLiteral("The export file “archive” is too large."));
}

TEST(ZIPArchiveWriter, AnEPUBShapedArchiveReadsBack)
{
    const QStringList names = {
        QStringLiteral("mimetype"), QStringLiteral("META-INF/container.xml"),
        QStringLiteral("OEBPS/content.opf"), QStringLiteral("OEBPS/pages/page-001.xhtml"),
        QStringLiteral("OEBPS/images/Seite Über.png"),
    };
    QList<ZIPArchiveEntry> entries;
    // Each 700-byte body is filled with the length of its name as the byte value. The lengths 22,
    // 17, 26 and 27 differ, so the four bodies differ too.
    for (const QString& name : names)
        entries.append({name, name == QStringLiteral("mimetype") ? QByteArray("application/epub+zip")
                                                                  : QByteArray(700, char(name.size()))});
    const QByteArray archive = ZIPArchiveWriter::archive(entries);
    // Name and data must touch: 8 + 20 = 28 bytes straight after the first header.
    EXPECT_EQ(archive.mid(30, 28), QByteArray("mimetypeapplication/epub+zip"));
    EXPECT_TRUE(ArchiveCheck::passesUnzipTest(archive));
    expectListedStoredInOrder(archive, names, {20, 700, 700, 700, 700});
}

}
