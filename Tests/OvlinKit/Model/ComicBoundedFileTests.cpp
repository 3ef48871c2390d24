/*
 * Exercises reading a file under a byte limit, by path and by open descriptor. A result is either
 * the whole content or std::nullopt, never a shortened prefix, and each test works on a file in
 * its own temporary folder.
 */
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>

#include "Model/ComicBoundedFile.h"

namespace {

// The QFile is closed as it goes out of scope, which flushes the bytes before the caller opens the
// path. The name is fixed, so a second call in the same folder would replace the file.
QString writtenFile(const QTemporaryDir& folder, const QByteArray& bytes)
{
    const QString path = folder.filePath(QStringLiteral("file.bin"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

}

TEST(ComicBoundedFile, ReadsAFileUpToTheLimitAndNothingPastIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray bytes("0123456789");
    const QString path = writtenFile(folder, bytes);

    EXPECT_EQ(ComicBoundedFile::readRegularFile(path, 10), bytes);
    // The limit is inclusive: ten bytes pass at 10 and are refused at 9.
    EXPECT_EQ(ComicBoundedFile::readRegularFile(path, 9), std::nullopt);
    EXPECT_EQ(ComicBoundedFile::readRegularFile(folder.path(), 100), std::nullopt);
    EXPECT_EQ(ComicBoundedFile::readRegularFile(folder.filePath(QStringLiteral("absent")), 100),
              std::nullopt);
}

// The size a file had when it was looked at only sizes the first read: a file that grew since is
// read whole within the limit, and refused past it.
TEST(ComicBoundedFile, AFileLargerThanExpectedIsReadOnlyWithinTheLimit)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray bytes(100000, 'x');
    const QString path = writtenFile(folder, bytes);
    // Opens the file anew for each call, so every read begins at its start.
    const auto readWith = [&](qint64 expected, qint64 limit) {
        const ComicBoundedFile::Descriptor file(
            ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC));
        EXPECT_TRUE(file.isValid());
        return ComicBoundedFile::readUpTo(file.get(), expected, limit);
    };
    EXPECT_EQ(readWith(10, 100000), bytes);
    EXPECT_EQ(readWith(0, 99999), std::nullopt);
    // An expected size above both the file and the limit neither refuses the file nor pads the
    // result.
    EXPECT_EQ(readWith(200000, 100000), bytes);
}
