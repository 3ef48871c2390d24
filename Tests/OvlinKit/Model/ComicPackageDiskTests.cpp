#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Model/ComicEnvironment.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectJSON.h"
#include "Model/ComicProjectPackage.h"
#include "Model/ComicProjectValidation.h"
#include "OvlinKit/TestSupport.h"

namespace {

using ComicProjectPackage::PackageError;
using VError = ComicProjectValidationError;

const QDateTime createdAt(QDate(2025, 1, 2), QTime(3, 4, 5), Qt::UTC);
const QByteArray imageBytes("\x89PNG disk image", 15);
using OvlinTest::jsonFailureLead;

ComicProject projectTitled(const QString& title)
{
    ComicPage page = ComicPage::blank(1);
    ComicElement panel = ComicElement::make(ComicElementKind::panel, {300, 300});
    panel.replaceImageData(imageBytes, ComicImageContentMode::fill);
    page.elements.append(panel);
    return ComicProject(2, QUuid::createUuid(), title, createdAt, createdAt, {page});
}

QString assetNameOf(const ComicProject& project)
{
    return project.pages[0].elements[0].id.toString(QUuid::WithoutBraces).toLower() + ".image";
}

QString decodeFailure(const QString& path)
{
    try {
        ComicProjectPackage::decode(ComicPackageDisk::read(path));
    } catch (const ComicError& error) {
        return error.message();
    }
    return {};
}

QString titleAt(const QString& path)
{
    return ComicProjectPackage::decode(ComicPackageDisk::read(path)).title;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Every entry of the folder, hidden ones included.
QStringList entriesOf(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
    names.sort();
    return names;
}

struct Crash { };

class ComicPackageDiskTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        packagePath = root.filePath("Comic.ovlin");
        outside = root.filePath("outside");
        QDir().mkpath(outside);
    }

    ComicProject save(const QString& title)
    {
        ComicProject project = projectTitled(title);
        ComicPackageDisk::write(ComicProjectPackage::encode(project), packagePath);
        return project;
    }

    QString inPackage(const QString& relative) const { return packagePath + "/" + relative; }

    // Changes both copies of the document the same way.
    void rewriteDocuments(const std::function<QByteArray(QByteArray)>& change)
    {
        for (const QString& copy : {QStringLiteral("document.json"), QStringLiteral("Recovery/document.json")})
            writeFile(inPackage(copy), change(OvlinTest::readFile(inPackage(copy))));
    }

    QTemporaryDir root;
    QString packagePath;
    QString outside;
};

TEST_F(ComicPackageDiskTest, WrittenPackageReadsBackWhole)
{
    ComicClock::setSource([] { return createdAt; });
    const ComicProject project = save("Disk");
    ComicClock::setSource({});

    EXPECT_EQ(entriesOf(root.path()), (QStringList{"Comic.ovlin", "outside"}));
    EXPECT_EQ(entriesOf(packagePath), (QStringList{"Assets", "Recovery", "document.json"}));
    EXPECT_EQ(OvlinTest::readFile(inPackage("Assets/" + assetNameOf(project))), imageBytes);
    EXPECT_EQ(OvlinTest::readFile(inPackage("Recovery/document.json")), OvlinTest::readFile(inPackage("document.json")));

    ComicProject expected = project;
    expected.pages[0].elements.writable(0).imageStoragePath = "Assets/" + assetNameOf(project);
    EXPECT_EQ(ComicProjectPackage::decode(ComicPackageDisk::read(packagePath)), expected);

    // A bare project file at the path is replaced by a package; a missing path reads as nothing.
    const QString barePath = root.filePath("Bare.ovlin");
    writeFile(barePath, ComicProjectJSON::encodeDocument(projectTitled("bare")));
    EXPECT_EQ(titleAt(barePath), "bare");
    ComicPackageDisk::write(ComicProjectPackage::encode(projectTitled("package")), barePath);
    EXPECT_EQ(titleAt(barePath), "package");
    EXPECT_EQ(decodeFailure(root.filePath("nothing.ovlin")), PackageError::missingManifest().message());
}

TEST_F(ComicPackageDiskTest, SavingThroughALinkUpdatesThePackageItPointsTo)
{
    save("old");
    const QString link = root.filePath("Link.ovlin");
    ASSERT_EQ(::symlink(qPrintable(packagePath), qPrintable(link)), 0);
    ComicPackageDisk::write(ComicProjectPackage::encode(projectTitled("new")), link);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(titleAt(packagePath), "new");
    EXPECT_EQ(titleAt(link), "new");
}

// A package from anywhere: whatever it holds, reading it gives one sentence and reads nothing
// outside the package.
TEST_F(ComicPackageDiskTest, HostilePackagesGiveASentence)
{
    const QString missingImage = VError::missingImageAsset(1).message();
    const QString corruptManifest = PackageError::corruptManifest().message();
    struct Row {
        const char* name;
        std::function<void(ComicPackageDiskTest&, const QString& asset)> tamper;
        QString failure; // the sentence, or its beginning for the decoder's errors
    };
    const std::vector<Row> rows = {
        {"document is a link to a valid document outside, no recovery",
         [](ComicPackageDiskTest& t, const QString&) {
             writeFile(t.outside + "/document.json", ComicProjectJSON::encodeDocument(projectTitled("outside")));
             QFile::remove(t.inPackage("document.json"));
             QDir(t.inPackage("Recovery")).removeRecursively();
             ASSERT_EQ(::symlink(qPrintable(t.outside + "/document.json"), qPrintable(t.inPackage("document.json"))), 0);
         },
         corruptManifest},
        {"Recovery is a link to a folder outside",
         [](ComicPackageDiskTest& t, const QString&) {
             writeFile(t.outside + "/document.json", ComicProjectJSON::encodeDocument(projectTitled("outside")));
             QFile::remove(t.inPackage("document.json"));
             QDir(t.inPackage("Recovery")).removeRecursively();
             ASSERT_EQ(::symlink(qPrintable(t.outside), qPrintable(t.inPackage("Recovery"))), 0);
         },
         corruptManifest},
        {"asset is a link to an image outside",
         [](ComicPackageDiskTest& t, const QString& asset) {
             writeFile(t.outside + "/" + asset, imageBytes);
             QFile::remove(t.inPackage("Assets/" + asset));
             ASSERT_EQ(::symlink(qPrintable(t.outside + "/" + asset), qPrintable(t.inPackage("Assets/" + asset))), 0);
         },
         missingImage},
        {"Assets is a link to a folder outside",
         [](ComicPackageDiskTest& t, const QString& asset) {
             writeFile(t.outside + "/" + asset, imageBytes);
             QDir(t.inPackage("Assets")).removeRecursively();
             ASSERT_EQ(::symlink(qPrintable(t.outside), qPrintable(t.inPackage("Assets"))), 0);
         },
         missingImage},
        {"storage path climbs out of the package",
         [](ComicPackageDiskTest& t, const QString& asset) {
             writeFile(t.root.filePath("secret.image"), imageBytes);
             writeFile(t.outside + "/secret.image", imageBytes);
             t.rewriteDocuments([&](QByteArray document) {
                 return document.replace(("Assets/" + asset).toUtf8(), "Assets/../../secret.image");
             });
         },
         missingImage},
        {"asset larger than an image may be",
         [](ComicPackageDiskTest& t, const QString& asset) {
             ASSERT_EQ(::truncate(qPrintable(t.inPackage("Assets/" + asset)), ComicProject::maximumEmbeddedImageBytes + 1), 0);
         },
         missingImage},
        {"truncated document, no recovery",
         [](ComicPackageDiskTest& t, const QString&) {
             const QByteArray document = OvlinTest::readFile(t.inPackage("document.json"));
             writeFile(t.inPackage("document.json"), document.left(document.size() / 2));
             QDir(t.inPackage("Recovery")).removeRecursively();
         },
         corruptManifest},
        {"both copies truncated",
         [](ComicPackageDiskTest& t, const QString&) {
             t.rewriteDocuments([](const QByteArray& document) { return document.left(document.size() - 3); });
         },
         jsonFailureLead},
        {"NaN in a frame",
         [](ComicPackageDiskTest& t, const QString&) {
             t.rewriteDocuments([](QByteArray document) {
                 return QString::fromUtf8(document)
                     .replace(QRegularExpression("\"width\": *[0-9.]+"), "\"width\": NaN")
                     .toUtf8();
             });
         },
         jsonFailureLead},
        {"infinity in a frame",
         [](ComicPackageDiskTest& t, const QString&) {
             t.rewriteDocuments([](QByteArray document) {
                 return QString::fromUtf8(document)
                     .replace(QRegularExpression("\"width\": *[0-9.]+"), "\"width\": 1e999")
                     .toUtf8();
             });
         },
         jsonFailureLead},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(packagePath).removeRecursively();
        const ComicProject project = save("victim");
        row.tamper(*this, assetNameOf(project));
        const QString failure = decodeFailure(packagePath);
        EXPECT_TRUE(!row.failure.isEmpty() && failure.startsWith(row.failure)) << failure.toStdString();
    }
}

TEST_F(ComicPackageDiskTest, OversizedAssetIsNeverRead)
{
    const ComicProject project = save("big");
    const qint64 size = ComicProject::maximumEmbeddedImageBytes + 1;
    ASSERT_EQ(::truncate(qPrintable(inPackage("Assets/" + assetNameOf(project))), size), 0);
    const FileTree asset = *ComicPackageDisk::read(packagePath).child("Assets")->child(assetNameOf(project));
    EXPECT_TRUE(asset.isRegularFile());
    EXPECT_FALSE(asset.regularFileContents());
    EXPECT_EQ(asset.fileSize(), size);
}

TEST_F(ComicPackageDiskTest, FifoInPlaceOfTheDocumentNeitherBlocksNorStopsRecovery)
{
    save("recovered");
    QFile::remove(inPackage("document.json"));
    ASSERT_EQ(::mkfifo(qPrintable(inPackage("document.json")), 0600), 0);
    EXPECT_EQ(titleAt(packagePath), "recovered");
}

// A save cut short at any step, as by a crash (nothing is cleaned up), leaves a package that
// opens: the old one until the new one is in place. The next save clears the leftovers.
TEST_F(ComicPackageDiskTest, InterruptedSaveLeavesAPackageThatOpens)
{
    using Step = ComicPackageDisk::WriteStep;
    const struct {
        bool withoutSwap;
        Step stopAt;
        const char* opens;
    } rows[] = {
        {false, Step::temporaryWritten, "old"},
        {false, Step::swapped, "new"},
        {true, Step::temporaryWritten, "old"},
        {true, Step::oldMovedAside, "old"},
        {true, Step::swapped, "new"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "without swap " << row.withoutSwap << ", step " << int(row.stopAt));
        QDir(packagePath).removeRecursively();
        save("old");

        ComicPackageDisk::WriteOptions options;
        options.withoutSwap = row.withoutSwap;
        options.observer = [&](Step step) {
            if (step == row.stopAt)
                throw Crash();
        };
        EXPECT_THROW(ComicPackageDisk::write(ComicProjectPackage::encode(projectTitled("new")), packagePath, options),
                     Crash);
        EXPECT_EQ(titleAt(packagePath), row.opens);

        options.observer = {};
        ComicPackageDisk::write(ComicProjectPackage::encode(projectTitled("newest")), packagePath, options);
        EXPECT_EQ(titleAt(packagePath), "newest");
        EXPECT_EQ(entriesOf(root.path()), (QStringList{"Comic.ovlin", "outside"}));
    }
}

TEST_F(ComicPackageDiskTest, RefusedSaveLeavesTheOldPackage)
{
    save("old");
    const FileTree badName = FileTree::directory({{"..", FileTree::file("x")}});
    const FileTree unreadable = FileTree::directory({{"document.json", FileTree::unreadableFile()}});
    for (const FileTree& tree : {badName, unreadable}) {
        EXPECT_THROW(ComicPackageDisk::write(tree, packagePath), ComicPackageDisk::DiskError);
        EXPECT_EQ(titleAt(packagePath), "old");
        EXPECT_EQ(entriesOf(root.path()), (QStringList{"Comic.ovlin", "outside"}));
    }
    EXPECT_THROW(ComicPackageDisk::write(FileTree(), root.filePath("missing/Comic.ovlin")),
                 ComicPackageDisk::DiskError);
}

// Saves of one package from two threads and a second process at once: each save waits for the
// one before it, and after every save the package opens.
TEST_F(ComicPackageDiskTest, ConcurrentSavesEachLeaveAPackageThatOpens)
{
    save("first");
    constexpr int savesEach = 50;
    const QStringList titles = {"first", "thread 0", "thread 1", "process"};
    // Saves and checks that the package then opens; gives the number of failures.
    const auto saveRepeatedly = [&](const QString& title) {
        int failures = 0;
        for (int i = 0; i < savesEach; ++i) {
            try {
                ComicPackageDisk::write(ComicProjectPackage::encode(projectTitled(title)), packagePath);
                if (!titles.contains(titleAt(packagePath)))
                    ++failures;
            } catch (const ComicError&) {
                ++failures;
            }
        }
        return failures;
    };

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(std::min(saveRepeatedly("process"), 100));
    std::atomic<int> failures = 0;
    std::thread first([&] { failures += saveRepeatedly("thread 0"); });
    std::thread second([&] { failures += saveRepeatedly("thread 1"); });
    first.join();
    second.join();
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(titles.contains(titleAt(packagePath)));
    EXPECT_EQ(entriesOf(root.path()), (QStringList{"Comic.ovlin", "outside"}));
}

// A save that cannot have its turn in time fails with a sentence and changes nothing. The first
// save holds its turn until the second has given up, however slowly either thread runs.
TEST_F(ComicPackageDiskTest, SaveWaitingTooLongForAnotherFails)
{
    save("old");
    std::promise<void> holding;
    std::promise<void> release;
    ComicPackageDisk::WriteOptions slow;
    slow.observer = [&holding, released = release.get_future().share()](ComicPackageDisk::WriteStep step) {
        if (step == ComicPackageDisk::WriteStep::temporaryWritten) {
            holding.set_value();
            released.wait();
        }
    };
    std::thread first([&] { ComicPackageDisk::write(ComicProjectPackage::encode(projectTitled("slow")), packagePath, slow); });
    holding.get_future().wait();
    ComicPackageDisk::WriteOptions impatient;
    impatient.lockPatience = std::chrono::milliseconds(50);
    try {
        ComicPackageDisk::write(ComicProjectPackage::encode(projectTitled("impatient")), packagePath, impatient);
        ADD_FAILURE() << "saved";
    } catch (const ComicPackageDisk::DiskError& error) {
        EXPECT_EQ(error.message(), "The project could not be saved because another save of it is still in progress.");
    }
    release.set_value();
    first.join();
    EXPECT_EQ(titleAt(packagePath), "slow");
}

// A save's check looks at the target once the save has its turn: a refusal from it goes out
// unchanged and writes nothing at all.
TEST_F(ComicPackageDiskTest, ACheckThatRefusesTheSaveLeavesEverythingAsItWas)
{
    save("old");
    const QByteArray document = OvlinTest::readFile(inPackage("document.json"));
    ComicPackageDisk::WriteOptions refusing;
    QString seen;
    refusing.check = [&seen](const FileTree& current) {
        seen = ComicProjectPackage::decode(current).title;
        throw Crash{};
    };
    EXPECT_THROW(ComicPackageDisk::write(ComicProjectPackage::encode(projectTitled("new")), packagePath, refusing),
                 Crash);
    EXPECT_EQ(seen, "old");
    EXPECT_EQ(OvlinTest::readFile(inPackage("document.json")), document);
    EXPECT_EQ(entriesOf(root.path()), (QStringList{"Comic.ovlin", "outside"}));

    // The lock was let go: the next save goes through.
    ComicPackageDisk::write(ComicProjectPackage::encode(projectTitled("next")), packagePath);
    EXPECT_EQ(titleAt(packagePath), "next");
}

// Two saves of one package, the first held in the middle of its write: the second waits for
// it, and its check sees what the first wrote, not what was there when the second began.
TEST_F(ComicPackageDiskTest, TheCheckOfASaveThatWaitedSeesTheSaveBeforeIt)
{
    save("old");
    std::promise<void> firstHeld, releaseFirst, secondWaits;
    ComicPackageDisk::WriteOptions holding;
    holding.observer = [&](ComicPackageDisk::WriteStep step) {
        if (step == ComicPackageDisk::WriteStep::temporaryWritten) {
            firstHeld.set_value();
            releaseFirst.get_future().wait();
        }
    };
    std::thread first([&] { ComicPackageDisk::write(ComicProjectPackage::encode(projectTitled("first")), packagePath, holding); });
    firstHeld.get_future().wait();

    QString seen;
    ComicPackageDisk::WriteOptions checking;
    checking.observer = [&](ComicPackageDisk::WriteStep step) {
        if (step == ComicPackageDisk::WriteStep::waitsForAnotherSave)
            secondWaits.set_value();
    };
    checking.check = [&seen](const FileTree& current) { seen = ComicProjectPackage::decode(current).title; };
    std::thread second([&] { ComicPackageDisk::write(ComicProjectPackage::encode(projectTitled("second")), packagePath, checking); });
    secondWaits.get_future().wait();
    releaseFirst.set_value();
    first.join();
    second.join();
    EXPECT_EQ(seen, "first");
    EXPECT_EQ(titleAt(packagePath), "second");
}

// Stamps look at the entries of a package without following links: a document that is a link
// is stamped as the link, and the file it names is never looked at.
TEST_F(ComicPackageDiskTest, StampsDoNotFollowALinkInsideThePackage)
{
    save("linked");
    const QString target = outside + "/document.json";
    writeFile(target, OvlinTest::readFile(inPackage("document.json")));
    ASSERT_TRUE(QFile::remove(inPackage("document.json")));
    ASSERT_EQ(::symlink(qPrintable(target), qPrintable(inPackage("document.json"))), 0);

    const std::optional<ComicPackageDisk::Stamp> before = ComicPackageDisk::stamp(packagePath);
    ASSERT_TRUE(before.has_value());
    struct stat link, file;
    ASSERT_EQ(::lstat(qPrintable(inPackage("document.json")), &link), 0);
    ASSERT_EQ(::stat(qPrintable(target), &file), 0);
    EXPECT_EQ(before->inode, quint64(link.st_ino));
    EXPECT_NE(before->inode, quint64(file.st_ino));
    writeFile(target, "{ grown and changed elsewhere }");
    EXPECT_EQ(ComicPackageDisk::stamp(packagePath), before);
}

// Only a folder holding its document (or the recovery copy) counts as a package.
TEST_F(ComicPackageDiskTest, OnlyAFolderHoldingItsDocumentIsAPackage)
{
    save("package");
    const QString onlyRecovery = root.filePath("Recovered.ovlin");
    ComicPackageDisk::write(ComicProjectPackage::encode(projectTitled("recovered")), onlyRecovery);
    ASSERT_TRUE(QFile::remove(onlyRecovery + "/document.json"));
    const QString otherFiles = root.filePath("Other.ovlin");
    QDir().mkpath(otherFiles + "/Recovery");
    writeFile(otherFiles + "/notes.txt", "notes");
    const QString bare = root.filePath("Bare.ovlin");
    writeFile(bare, ComicProjectJSON::encodeDocument(projectTitled("bare")));

    const struct {
        QString path;
        bool isPackage;
    } rows[] = {
        {packagePath, true}, {onlyRecovery, true}, {otherFiles, false}, {bare, false}, {root.filePath("none"), false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ComicPackageDisk::isPackageFolder(row.path), row.isPackage) << row.path.toStdString();
}

// A package the user made read-only is left as it is.
TEST_F(ComicPackageDiskTest, ReadOnlyPackageIsRefused)
{
    save("kept");
    for (const QString& readOnly : {packagePath, inPackage("Assets")}) {
        SCOPED_TRACE(readOnly.toStdString());
        ASSERT_EQ(::chmod(qPrintable(readOnly), 0555), 0);
        try {
            ComicPackageDisk::write(ComicProjectPackage::encode(projectTitled("new")), packagePath);
            ADD_FAILURE() << "saved";
        } catch (const ComicPackageDisk::DiskError& error) {
            EXPECT_EQ(error.message(), "The project could not be saved because it is read-only.");
        }
        EXPECT_EQ(titleAt(packagePath), "kept");
        EXPECT_EQ(QFileInfo(readOnly).permissions() & QFile::WriteOwner, 0);
        EXPECT_EQ(entriesOf(root.path()), (QStringList{"Comic.ovlin", "outside"}));
        ASSERT_EQ(::chmod(qPrintable(readOnly), 0755), 0);
    }
}

// Where saves replace the package by two renames, saves cut short one after the other still
// leave the newest complete save to open.
TEST_F(ComicPackageDiskTest, InterruptedTwoRenameSavesOpenTheNewestCompleteSave)
{
    using Step = ComicPackageDisk::WriteStep;
    save("original");
    const auto saveCutShort = [&](const QString& title, Step stopAt) {
        ComicPackageDisk::WriteOptions options;
        options.withoutSwap = true;
        options.observer = [&](Step step) {
            if (step == stopAt)
                throw Crash();
        };
        EXPECT_THROW(ComicPackageDisk::write(ComicProjectPackage::encode(projectTitled(title)), packagePath, options),
                     Crash);
    };
    saveCutShort("second", Step::swapped);       // complete, its old tree left aside
    saveCutShort("third", Step::swapped);        // complete, its old tree left aside
    saveCutShort("fourth", Step::oldMovedAside); // cut short between its renames
    EXPECT_EQ(titleAt(packagePath), "third");
}

// Removing a leftover takes no open file per folder level: a folder chain deeper than the
// number of files the process may open goes too.
TEST_F(ComicPackageDiskTest, DeepLeftoverIsRemoved)
{
    const QByteArray leftover = ".Comic.ovlin.saving-0123456789ab";
    int fd = ::open(qPrintable(root.path()), O_RDONLY | O_DIRECTORY);
    for (int depth = 0; depth < 2000; ++depth) {
        const QByteArray name = depth == 0 ? leftover : QByteArray("d");
        ASSERT_EQ(::mkdirat(fd, name.constData(), 0755), 0);
        const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        ASSERT_GE(next, 0);
        fd = next;
    }
    ::close(::openat(fd, "file", O_WRONLY | O_CREAT, 0644));
    ::close(fd);

    rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit lowered = saved;
    lowered.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    save("saved");
    ::setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(entriesOf(root.path()), (QStringList{"Comic.ovlin", "outside"}));
}

// A save of another package in the folder, killed while it writes, leaves its hidden saving tree
// beside the package; the next save into the folder, of whatever name, removes it.
TEST_F(ComicPackageDiskTest, TreeOfAKilledSaveGoesWithTheNextSaveIntoItsFolder)
{
    save("mine");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ComicPackageDisk::WriteOptions options;
        options.observer = [&](ComicPackageDisk::WriteStep step) {
            if (step != ComicPackageDisk::WriteStep::temporaryWritten)
                return;
            if (::write(ready[1], "w", 1) != 1)
                ::_exit(2);
            for (;;)
                ::pause();
        };
        ComicPackageDisk::write(ComicProjectPackage::encode(projectTitled("other")), root.filePath("Other.ovlin"), options);
        ::_exit(1);
    }
    ::close(ready[1]);
    char written = 0;
    const ssize_t told = ::read(ready[0], &written, 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(told, 1);
    ASSERT_TRUE(WIFSIGNALED(status));
    const QStringList left = entriesOf(root.path());
    ASSERT_EQ(left.size(), 3) << left.join(", ").toStdString();
    EXPECT_EQ(left.filter(QRegularExpression(R"(^\.Other\.ovlin\.saving-[0-9a-f]{12}$)")).size(), 1);

    save("mine again");
    EXPECT_EQ(entriesOf(root.path()), (QStringList{"Comic.ovlin", "outside"}));
    EXPECT_EQ(titleAt(packagePath), "mine again");
}

// Only saving trees that no live save holds go: not one that a save is still writing (it holds
// the tree's lock), not a link by such a name (nor what it points to), not a name that only looks
// like one, not the old tree of another package put aside (its only copy, should its save have
// been cut short between two renames).
TEST_F(ComicPackageDiskTest, ClearingLeftoversSparesLiveSavesLinksAndLookalikes)
{
    const QString held = ".Live.ovlin.saving-fedcba987654";
    ASSERT_TRUE(QDir(root.path()).mkpath(held + "/Assets"));
    writeFile(root.filePath(held + "/document.json"), "{}");
    const int holder = ::open(qPrintable(root.filePath(held)), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

    writeFile(outside + "/kept", "outside");
    const QString link = ".Link.ovlin.saving-0123456789ab";
    ASSERT_TRUE(QFile::link(outside, root.filePath(link)));
    const QStringList lookalikes = {
        "..saving-0123456789ab",              // no package name
        ".Other.ovlin.saving-0123",           // too short
        ".Other.ovlin.saving-0123456789abc",  // too long
        ".Other.ovlin.saving-0123456789AB",   // not as the save names it
        "Other.ovlin.saving-0123456789ab",    // not hidden
        ".Other.ovlin.replaced-0123456789ab", // another package's old tree
    };
    for (const QString& name : lookalikes)
        ASSERT_TRUE(QDir(root.path()).mkdir(name));
    writeFile(root.filePath(".Bare.json.saving-00000000000a"), "{}"); // a bare project file's save

    save("saved");
    QStringList spared = QStringList{"Comic.ovlin", "outside", held, link} + lookalikes;
    spared.sort();
    EXPECT_EQ(entriesOf(root.path()), spared);
    EXPECT_EQ(OvlinTest::readFile(outside + "/kept"), "outside");

    ::close(holder); // the save that held it ended
    save("saved again");
    spared.removeOne(held);
    EXPECT_EQ(entriesOf(root.path()), spared);
}

// A package whose "Assets" holds many files the document does not name opens, and only the
// named files are read and counted: big files around them take nothing from the images' budget.
TEST_F(ComicPackageDiskTest, OnlyTheAssetsTheDocumentNamesAreRead)
{
    ComicProject project = projectTitled("many files");
    ComicMasterPage master{QUuid::createUuid(), "Master", {}};
    for (int i = 0; i < 2000; ++i) {
        ComicElement element = ComicElement::make(ComicElementKind::panel, {100, 100});
        element.imageStoragePath = QStringLiteral("Assets/absent-%1.image").arg(i);
        master.elements.append(element);
    }
    project.masterPages = QList<ComicMasterPage>{master};
    ComicPackageDisk::write(ComicProjectPackage::encode(project), packagePath);

    // Files of an image's largest size, more than twice the project's images together, sort
    // before the named one.
    for (int i = 0; i < 17; ++i) {
        const QString big = inPackage(QStringLiteral("Assets/0-big-%1.image").arg(i));
        writeFile(big, "x");
        ASSERT_EQ(::truncate(qPrintable(big), ComicProject::maximumEmbeddedImageBytes), 0);
    }
    for (int i = 0; i < 80000; ++i)
        writeFile(inPackage(QStringLiteral("Assets/extra-%1.image").arg(i)), "x");

    const ComicProject opened = ComicProjectPackage::decode(ComicPackageDisk::read(packagePath));
    EXPECT_EQ(opened.pages[0].elements[0].imageData, imageBytes);
    EXPECT_EQ(opened.masterPages->at(0).elements.size(), 2000);
    EXPECT_FALSE(opened.masterPages->at(0).elements[0].imageData);
}

}
