#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <sys/stat.h>

#include "Export/ComicExportOutput.h"
#include "Export/ComicUnnamedFile.h"

namespace {

using Naming = ComicUnnamedFile::Naming;

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Writes `bytes` as a writer that takes a file name does.
void writeThroughPath(const ComicUnnamedFile& file, const QByteArray& bytes)
{
    QFile writer(file.writablePath());
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly)) << writer.errorString().toStdString();
    ASSERT_EQ(writer.write(bytes), bytes.size());
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

mode_t modeOf(const QString& path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
}

}

// Nameless where the file system allows, else hidden beside the target: either way a committed
// file takes the target's name (new, or replacing it with its permissions kept), an uncommitted
// one goes without a trace, and nothing else is left in the folder.
TEST(ComicUnnamedFile, CommittedFileTakesTheTargetsNameAndAnUncommittedOneGoes)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    for (const Naming naming : {Naming::unnamedWherePossible, Naming::namedOnly}) {
        SCOPED_TRACE(int(naming));
        QTemporaryDir folder;
        const QString target = folder.filePath("out.pdf");

        auto first = std::make_unique<ComicUnnamedFile>(target, naming);
        EXPECT_EQ(first->isUnnamed(), naming == Naming::unnamedWherePossible);
        writeThroughPath(*first, "first");
        const QStringList whileWriting = entriesOf(folder.path());
        if (naming == Naming::namedOnly) {
            ASSERT_EQ(whileWriting.size(), 1);
            EXPECT_TRUE(whileWriting.first().startsWith(".out.pdf.")) << whileWriting.first().toStdString();
        } else {
            EXPECT_EQ(whileWriting, QStringList());
        }
        first->commit();
        first.reset();
        EXPECT_EQ(entriesOf(folder.path()), QStringList{"out.pdf"});
        EXPECT_EQ(contentsOf(target), "first");
        EXPECT_EQ(modeOf(target), 0666 & ~mask);

        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
        ComicUnnamedFile second(target, naming);
        writeThroughPath(second, "second");
        second.commit();
        EXPECT_EQ(entriesOf(folder.path()), QStringList{"out.pdf"});
        EXPECT_EQ(contentsOf(target), "second");
        EXPECT_EQ(modeOf(target), 0640u);

        {
            ComicUnnamedFile dropped(target, naming);
            writeThroughPath(dropped, "dropped");
        }
        EXPECT_EQ(entriesOf(folder.path()), QStringList{"out.pdf"});
        EXPECT_EQ(contentsOf(target), "second");
    }
}

// A folder that takes no file fails at once; a target that cannot be replaced (a folder) fails
// the commit, and leaves it and the folder around it as they were.
TEST(ComicUnnamedFile, FailuresNameTheTargetAndLeaveNothingBehind)
{
    for (const Naming naming : {Naming::unnamedWherePossible, Naming::namedOnly}) {
        SCOPED_TRACE(int(naming));
        QTemporaryDir folder;
        try {
            ComicUnnamedFile missing(folder.filePath("missing/out.pdf"), naming);
            ADD_FAILURE() << "made a file in a missing folder";
        } catch (const ComicWriteError& error) {
            EXPECT_TRUE(error.message().startsWith(u"Ovlin could not write \u201Cout.pdf\u201D: "))
                << error.message().toStdString();
        }

        const QString target = folder.filePath("out.pdf");
        ASSERT_TRUE(QDir().mkpath(target + "/inside"));
        {
            ComicUnnamedFile file(target, naming);
            writeThroughPath(file, "pages");
            EXPECT_THROW(file.commit(), ComicWriteError);
        }
        EXPECT_EQ(entriesOf(folder.path()), QStringList{"out.pdf"});
        EXPECT_EQ(entriesOf(target), QStringList{"inside"});
    }
}
