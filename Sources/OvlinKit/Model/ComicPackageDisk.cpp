#include "ComicPackageDisk.h"

#include "ComicBoundedFile.h"
#include "ComicProjectPackage.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>
#include <utility>
#include <cerrno>
#include <limits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ComicProjectPackage::documentFileName;
using ComicProjectPackage::assetsFolderName;
using ComicProjectPackage::recoveryFolderName;

using ComicBoundedFile::Descriptor;
using ComicBoundedFile::readHead;
using ComicBoundedFile::readUpTo;

QByteArray nativeName(const QString& name) { return QFile::encodeName(name); }

// Opens `name` inside `dirfd` without following a link. The flags keep a fifo or a device
// from blocking or becoming the terminal.
int openEntry(int dirfd, const QString& name, int flags)
{
    return ::openat(dirfd, nativeName(name).constData(),
                    flags | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}

// A node for an opened entry: a regular file within `limit` is read; a directory becomes an
// empty directory node (packages nest no further than the layout says); anything else is an
// unreadable file.
FileTree nodeForOpened(int fd, const QString& name, qint64 limit)
{
    struct stat info;
    if (::fstat(fd, &info) != 0)
        return FileTree::unreadableFile(-1, name).withFilename(name);
    if (S_ISDIR(info.st_mode))
        return FileTree::directory({}, name).withFilename(name);
    if (!S_ISREG(info.st_mode))
        return FileTree::unreadableFile(-1, name).withFilename(name);

    const qint64 size = info.st_size;
    if (size > limit)
        return FileTree::unreadableFile(size, name).withFilename(name);
    std::optional<QByteArray> bytes = readUpTo(fd, size, limit);
    if (!bytes)
        return FileTree::unreadableFile(size, name).withFilename(name);
    return FileTree::file(std::move(*bytes), name).withFilename(name);
}

// The entry `name` of `dirfd`: nothing when there is no such entry.
std::optional<FileTree> readEntry(int dirfd, const QString& name, qint64 limit)
{
    // Only files and folders are opened at all: opening a device or a fifo can have effects of
    // its own. The opened entry is checked again, in case it was replaced in between.
    struct stat info;
    if (::fstatat(dirfd, nativeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        return FileTree::unreadableFile(-1, name).withFilename(name);
    }
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode))
        return FileTree::unreadableFile(-1, name).withFilename(name); // a link, a device, a fifo...
    const Descriptor fd(openEntry(dirfd, name, O_RDONLY));
    if (!fd.isValid()) {
        if (errno == ENOENT)
            return std::nullopt;
        return FileTree::unreadableFile(-1, name).withFilename(name); // a link (ELOOP), no permission...
    }
    return nodeForOpened(fd.get(), name, limit);
}

int openDirectoryEntry(int dirfd, const QString& name)
{
    return openEntry(dirfd, name, O_RDONLY | O_DIRECTORY);
}

// The names in a directory, "." and ".." left out, at most `limit` of them, sorted.
QStringList listNames(int dirfd, qint64 limit)
{
    QStringList names;
    const int listing = ::dup(dirfd);
    if (listing < 0)
        return names;
    DIR* dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray raw(entry->d_name);
        if (raw == "." || raw == "..")
            continue;
        const QString name = QFile::decodeName(raw);
        if (QFile::encodeName(name) != raw)
            continue; // a name that does not survive the round trip cannot be opened by it
        names.append(name);
        if (names.size() >= limit)
            break;
    }
    ::closedir(dir);
    names.sort();
    return names;
}

// The first `length` bytes of the regular file `name` inside `dirfd`, checked as readEntry()
// checks what it opens.
std::optional<QByteArray> readEntryHead(int dirfd, const QString& name, qint64 length)
{
    const Descriptor fd(openEntry(dirfd, name, O_RDONLY));
    struct stat info;
    if (!fd.isValid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return readHead(fd.get(), std::min<qint64>(length, info.st_size));
}

// A file of a package folder whose bytes are read only when asked for: the document, whose
// beginning the decoder can read before the rest; asset files, of which it reads the ones the
// document names; and the recovery copy of the document, which it reads only when the main copy
// cannot be used.
std::optional<FileTree> onDemandEntry(const std::shared_ptr<const Descriptor>& folder,
                                      const std::shared_ptr<const void>& readLock, const QString& name,
                                      qint64 limit)
{
    struct stat info;
    if (::fstatat(folder->get(), nativeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    if (!S_ISREG(info.st_mode))
        return readEntry(folder->get(), name, 0); // a folder, a link, a device...: nothing to read
    const auto load = [folder, readLock, name, limit]() -> std::optional<QByteArray> {
        const std::optional<FileTree> file = readEntry(folder->get(), name, limit);
        return file ? file->regularFileContents() : std::nullopt;
    };
    const auto loadHead = [folder, readLock, name, limit](qint64 length) {
        return readEntryHead(folder->get(), name, std::min(length, limit));
    };
    return FileTree::fileOnDemand(info.st_size, load, name, loadHead).withFilename(name);
}

// `readLock` is held by the tree for as long as it can read asset files.
FileTree readPackageFolder(int dirfd, const std::shared_ptr<const void>& readLock)
{
    FileTree::Children children;
    auto package = std::make_shared<const Descriptor>(::fcntl(dirfd, F_DUPFD_CLOEXEC, 0));
    if (package->isValid()) {
        if (auto document = onDemandEntry(package, readLock, documentFileName, ComicPackageDisk::maximumDocumentBytes))
            children.insert(documentFileName, *document);
    }

    auto recovery = std::make_shared<const Descriptor>(openDirectoryEntry(dirfd, recoveryFolderName));
    if (recovery->isValid()) {
        FileTree::Children recoveryChildren;
        if (auto copy = onDemandEntry(recovery, readLock, documentFileName, ComicPackageDisk::maximumDocumentBytes))
            recoveryChildren.insert(documentFileName, *copy);
        children.insert(recoveryFolderName, FileTree::directory(recoveryChildren, recoveryFolderName).withFilename(recoveryFolderName));
    }

    auto assets = std::make_shared<const Descriptor>(openDirectoryEntry(dirfd, assetsFolderName));
    if (assets->isValid()) {
        FileTree::Children assetChildren;
        for (const QString& name : listNames(assets->get(), ComicPackageDisk::maximumAssetCount)) {
            if (auto asset = onDemandEntry(assets, readLock, name, ComicPackageDisk::maximumAssetBytes))
                assetChildren.insert(name, *asset);
        }
        children.insert(assetsFolderName, FileTree::directory(assetChildren, assetsFolderName).withFilename(assetsFolderName));
    }
    return FileTree::directory(children);
}

// --- Writing ------------------------------------------------------------------------------

[[noreturn]] void failSaving(int error)
{
    throw ComicPackageDisk::DiskError(QStringLiteral("The project could not be saved: %1.")
                                          .arg(qt_error_string(error)));
}

bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(u'\0'));
}

void requirePlainNames(const FileTree& node)
{
    const auto children = node.children();
    if (!children)
        return;
    for (auto it = children->cbegin(); it != children->cend(); ++it) {
        if (!isPlainName(it.key()))
            throw ComicPackageDisk::DiskError(
                QStringLiteral("The project could not be saved because it holds an invalid file name."));
        requirePlainNames(it.value());
    }
}

void syncOrFail(int fd)
{
    if (::fsync(fd) != 0 && errno != EINVAL) // EINVAL: the file system does not sync directories
        failSaving(errno);
}

void writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t count = ::write(fd, data, size_t(left));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            failSaving(errno);
        }
        data += count;
        left -= count;
    }
}

// Creates `name` inside `dirfd` (it must not exist yet) with the node's content, flushed.
// `created`, when given, is called with the new entry's descriptor before anything goes in.
void writeNode(int dirfd, const QString& name, const FileTree& node, const std::function<void(int)>& created = {})
{
    const QByteArray native = nativeName(name);
    if (const auto children = node.children()) {
        if (::mkdirat(dirfd, native.constData(), 0777) != 0)
            failSaving(errno);
        const Descriptor sub(openDirectoryEntry(dirfd, name));
        if (!sub.isValid())
            failSaving(errno);
        if (created)
            created(sub.get());
        for (auto it = children->cbegin(); it != children->cend(); ++it)
            writeNode(sub.get(), it.key(), it.value());
        syncOrFail(sub.get());
        return;
    }
    const auto contents = node.regularFileContents();
    if (!contents)
        throw ComicPackageDisk::DiskError(
            QStringLiteral("The project could not be saved because one of its files could not be read."));
    const Descriptor fd(::openat(dirfd, native.constData(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.isValid())
        failSaving(errno);
    if (created)
        created(fd.get());
    writeAll(fd.get(), *contents);
    syncOrFail(fd.get());
}

// Removes `name` inside `dirfd` and everything under it, following no link. Best effort: it
// clears away temporary and replaced trees, whose leftovers harm nothing; it gives up at the
// first entry it cannot remove.
//
// The walk goes down one folder at a time and keeps only the last few folders open, opening
// the path again from the top when it climbs above them: a chain of folders deeper than the
// number of files a process may hold open is removed too.
class TreeRemover {
public:
    TreeRemover(int top, const QString& name) : m_top(top), m_path{name} { }
    ~TreeRemover()
    {
        for (const auto& [depth, fd] : m_open)
            ::close(fd);
    }
    TreeRemover(const TreeRemover&) = delete;
    TreeRemover& operator=(const TreeRemover&) = delete;

    void run()
    {
        while (!m_path.isEmpty()) {
            const int parent = folderAt(m_path.size() - 1);
            if (parent < 0)
                return;
            const QByteArray last = nativeName(m_path.last());
            struct stat info;
            if (::fstatat(parent, last.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
                return;
            if (!S_ISDIR(info.st_mode)) {
                if (::unlinkat(parent, last.constData(), 0) != 0)
                    return;
                m_path.removeLast();
                continue;
            }
            const int folder = folderAt(m_path.size());
            if (folder < 0)
                return;
            bool emptied = true;
            if (const std::optional<QString> subfolder = removeFilesFindingSubfolder(folder, emptied)) {
                m_path.append(*subfolder);
                continue;
            }
            if (!emptied)
                return;
            closeFrom(m_path.size());
            if (::unlinkat(parent, last.constData(), AT_REMOVEDIR) != 0)
                return;
            m_path.removeLast();
        }
    }

private:
    static constexpr int openFolderLimit = 16;

    // Removes the folder's files and gives the name of one subfolder, if it has any.
    std::optional<QString> removeFilesFindingSubfolder(int folder, bool& emptied)
    {
        for (const QString& child : listNames(folder, std::numeric_limits<qint64>::max())) {
            const QByteArray native = nativeName(child);
            struct stat info;
            if (::fstatat(folder, native.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISDIR(info.st_mode))
                return child;
            if (::unlinkat(folder, native.constData(), 0) != 0)
                emptied = false;
        }
        return std::nullopt;
    }

    // The open folder at `depth` (0: the top; d: the top's path m_path[0..d-1]), or -1.
    int folderAt(qsizetype depth)
    {
        if (depth == 0)
            return m_top;
        if (const auto it = m_open.find(depth); it != m_open.end())
            return it->second;
        // The deepest open folder above it, then down from there.
        qsizetype from = depth - 1;
        while (from > 0 && !m_open.contains(from))
            --from;
        int fd = folderAt(from);
        for (qsizetype d = from + 1; d <= depth; ++d) {
            fd = openDirectoryEntry(fd, m_path[d - 1]);
            if (fd < 0)
                return -1;
            keepOpen(d, fd);
        }
        return fd;
    }

    // Keeps the folder open, closing the shallowest ones beyond the limit (never the folder
    // just above it, which the caller may hold).
    void keepOpen(qsizetype depth, int fd)
    {
        m_open[depth] = fd;
        while (m_open.size() > openFolderLimit && m_open.begin()->first < depth - 1) {
            ::close(m_open.begin()->second);
            m_open.erase(m_open.begin());
        }
    }

    // Closes the folders at `depth` and below, which are about to go.
    void closeFrom(qsizetype depth)
    {
        for (auto it = m_open.lower_bound(depth); it != m_open.end();) {
            ::close(it->second);
            it = m_open.erase(it);
        }
    }

    int m_top;
    QStringList m_path;
    std::map<qsizetype, int> m_open;
};

void removeEntry(int dirfd, const QString& name)
{
    TreeRemover(dirfd, name).run();
}

// Hidden names next to the package: ".<name>.saving-<random>" for a tree being written,
// ".<name>.replaced-<random>" for the old tree while it is being replaced.
const char* const savingPurpose = "saving";
const char* const replacedPurpose = "replaced";

QString siblingPrefix(const QString& base, const char* purpose)
{
    return QLatin1Char('.') + base + QLatin1Char('.') + QLatin1String(purpose) + QLatin1Char('-');
}

constexpr qsizetype siblingRandomLength = 12;

QString siblingName(const QString& base, const char* purpose)
{
    return siblingPrefix(base, purpose) + QUuid::createUuid().toString(QUuid::Id128).left(siblingRandomLength);
}

// Whether `name` is a hidden name that siblingName() gives for `purpose`, of any package name.
bool isSiblingName(const QString& name, const char* purpose)
{
    const QString marker = QLatin1Char('.') + QLatin1String(purpose) + QLatin1Char('-');
    const qsizetype markerAt = name.size() - siblingRandomLength - marker.size();
    if (markerAt < 2 || !name.startsWith(QLatin1Char('.')) || QStringView(name).mid(markerAt, marker.size()) != marker)
        return false;
    const QStringView random = QStringView(name).last(siblingRandomLength);
    return std::all_of(random.begin(), random.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

QStringList siblingsOf(int dirfd, const QString& base, const char* purpose)
{
    const QString prefix = siblingPrefix(base, purpose);
    QStringList found;
    for (const QString& name : listNames(dirfd, std::numeric_limits<qint64>::max())) {
        if (name.startsWith(prefix))
            found.append(name);
    }
    return found;
}

bool entryExists(int dirfd, const QString& name)
{
    struct stat info;
    return ::fstatat(dirfd, nativeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool renameEntry(int dirfd, const QString& from, const QString& to, unsigned flags = 0)
{
    return ::renameat2(dirfd, nativeName(from).constData(), dirfd, nativeName(to).constData(), flags) == 0;
}

// A save holds a lock on its tree for as long as the tree is under its saving name. A process
// that dies lets go of it, so a saving tree that can be locked was left by a save that was cut
// short. One that cannot be locked (held, or on a file system without locks) is left alone.
class SavingTreeHold {
public:
    void take(int fd)
    {
        m_fd.emplace(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
        if (m_fd->isValid())
            ::flock(m_fd->get(), LOCK_EX | LOCK_NB);
    }

    // Whether the saving tree `name` inside `dirfd` was left by a save that ended: a folder or a
    // file (never a link or anything else) that no save holds.
    static bool isAbandoned(int dirfd, const QString& name)
    {
        struct stat info;
        if (::fstatat(dirfd, nativeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0
            || !(S_ISDIR(info.st_mode) || S_ISREG(info.st_mode)))
            return false;
        const Descriptor entry(openEntry(dirfd, name, O_RDONLY));
        return entry.isValid() && ::flock(entry.get(), LOCK_EX | LOCK_NB) == 0;
    }

private:
    std::optional<Descriptor> m_fd;
};

// After a save, the trees that earlier saves left behind when they were cut short are out of
// date: the old trees of this package put aside, and the saving trees of any package in the
// folder that no live save holds (a killed save of another name would otherwise stay until a
// save of that same name).
void removeLeftovers(int dirfd, const QString& base)
{
    for (const QString& name : siblingsOf(dirfd, base, replacedPurpose))
        removeEntry(dirfd, name);
    for (const QString& name : listNames(dirfd, std::numeric_limits<qint64>::max())) {
        if (isSiblingName(name, savingPurpose) && SavingTreeHold::isAbandoned(dirfd, name))
            removeEntry(dirfd, name);
    }
}

// While the package itself exists, every tree put aside under a "replaced" name is older than
// it. Renames them to leftover names, which reading never looks at.
void discardReplacedTrees(int dirfd, const QString& base)
{
    for (const QString& name : siblingsOf(dirfd, base, replacedPurpose))
        renameEntry(dirfd, name, siblingName(base, savingPurpose));
}

// Where a save without the swap was cut short between its two renames, the package path is
// empty and the old package waits, whole, under its hidden name.
std::optional<FileTree> readInterruptedReplacement(const QString& path, const std::shared_ptr<const void>& readLock)
{
    const QFileInfo target(path);
    const Descriptor parent(::open(nativeName(target.absolutePath()).constData(),
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.isValid())
        return std::nullopt;
    for (const QString& name : siblingsOf(parent.get(), target.fileName(), replacedPurpose)) {
        const Descriptor old(openDirectoryEntry(parent.get(), name));
        if (old.isValid())
            return readPackageFolder(old.get(), readLock).withFilename(target.fileName());
    }
    return std::nullopt;
}

// Saves into one folder take turns: each holds an exclusive lock on the folder from before it
// writes its temporary tree until it has cleared the leftovers, so that no save takes another's
// temporary tree for a leftover, and every leftover a save finds belongs to a save that ended.
// Readers hold a shared lock for as long as their tree can still read files from the package,
// so that no save removes the files of a package being opened. A save or a read waits for the
// lock; `lockFolder` gives false when `patience` ran out first. A file system without locks
// counts as locked: nothing can be guarded there.
// `waiting` is called once, when the lock is taken by another and the wait begins.
bool lockFolder(int fd, int operation, std::chrono::milliseconds patience,
                const std::function<void()>& waiting = {})
{
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    bool waited = false;
    while (::flock(fd, operation | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return true;
        if (!std::exchange(waited, true) && waiting)
            waiting();
        if (std::chrono::steady_clock::now() >= giveUp)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

constexpr std::chrono::milliseconds readerPatience = std::chrono::seconds(60);

// The shared lock of a reader on the folder around the package; closing the folder releases it.
class FolderReadLock {
public:
    explicit FolderReadLock(const QString& packagePath)
    {
        const QFileInfo given(packagePath);
        const QString target = given.exists() ? given.canonicalFilePath() : given.absoluteFilePath();
        m_folder = std::make_unique<Descriptor>(::open(nativeName(QFileInfo(target).absolutePath()).constData(),
                                                       O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (m_folder->isValid())
            lockFolder(m_folder->get(), LOCK_SH, readerPatience); // unguarded once patience ran out
    }

private:
    std::unique_ptr<Descriptor> m_folder;
};

class FolderSaveLock {
public:
    FolderSaveLock(int dirfd, std::chrono::milliseconds patience, const std::function<void()>& waiting)
        : m_fd(dirfd)
    {
        if (!lockFolder(m_fd, LOCK_EX, patience, waiting))
            throw ComicPackageDisk::DiskError(QStringLiteral(
                "The project could not be saved because another save of it is still in progress."));
    }
    ~FolderSaveLock() { ::flock(m_fd, LOCK_UN); }
    FolderSaveLock(const FolderSaveLock&) = delete;
    FolderSaveLock& operator=(const FolderSaveLock&) = delete;

private:
    int m_fd;
};

// Whether the entry, and each folder directly inside it, may be changed. A package the user
// made read-only is not replaced by a writable copy: the old tree could not even be removed
// afterwards. Its mode is looked at as well as the access rights, which ignore it for root.
bool isWritable(int dirfd, const QString& name)
{
    const QByteArray native = nativeName(name);
    struct stat info;
    if (::fstatat(dirfd, native.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return true; // nothing there to keep
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0
        || ::faccessat(dirfd, native.constData(), W_OK, AT_EACCESS) != 0)
        return false;
    if (!S_ISDIR(info.st_mode))
        return true;
    const Descriptor folder(openDirectoryEntry(dirfd, name));
    if (!folder.isValid())
        return false;
    for (const QString& child : listNames(folder.get(), std::numeric_limits<qint64>::max())) {
        if (::fstatat(folder.get(), nativeName(child).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISDIR(info.st_mode)
            && ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0
                || ::faccessat(folder.get(), nativeName(child).constData(), W_OK, AT_EACCESS) != 0))
            return false;
    }
    return true;
}

void notify(const ComicPackageDisk::WriteOptions& options, ComicPackageDisk::WriteStep step)
{
    if (options.observer)
        options.observer(step);
}

// `readLock` guards the tree's reads of the package's files for as long as the tree lives; none
// where the caller holds the folder already.
FileTree readGuardedBy(const QString& path, const std::shared_ptr<const void>& readLock)
{
    const QString name = QFileInfo(path).fileName();
    // The path itself is the user's choice and may be a link; nothing inside is followed.
    const Descriptor fd(::open(nativeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.isValid()) {
        if (errno == ENOENT) {
            if (std::optional<FileTree> old = readInterruptedReplacement(path, readLock))
                return *old;
        }
        return FileTree::unreadableFile(-1, name).withFilename(name);
    }
    struct stat info;
    if (::fstat(fd.get(), &info) != 0)
        return FileTree::unreadableFile(-1, name).withFilename(name);
    if (S_ISDIR(info.st_mode))
        return readPackageFolder(fd.get(), readLock).withFilename(name);
    return nodeForOpened(fd.get(), name, ComicPackageDisk::maximumDocumentBytes);
}

ComicPackageDisk::Stamp stampOf(const struct stat& info)
{
    return {quint64(info.st_dev), quint64(info.st_ino), qint64(info.st_size),
            qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// The stamp of the document entry `name` of `dirfd`, looked at without following a link.
std::optional<ComicPackageDisk::Stamp> documentStamp(int dirfd, const QString& name)
{
    struct stat info;
    if (::fstatat(dirfd, nativeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0
        || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)))
        return std::nullopt;
    return stampOf(info);
}

}

namespace ComicPackageDisk {

FileTree read(const QString& path)
{
    return readGuardedBy(path, std::make_shared<const FolderReadLock>(path));
}

std::optional<Stamp> stamp(const QString& path)
{
    // The path itself is the user's choice and may be a link; nothing inside is followed.
    struct stat info;
    if (::stat(nativeName(path).constData(), &info) != 0)
        return std::nullopt;
    if (!S_ISDIR(info.st_mode))
        return S_ISREG(info.st_mode) ? std::optional<Stamp>(stampOf(info)) : std::nullopt;
    const Descriptor package(::open(nativeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!package.isValid())
        return std::nullopt;
    if (std::optional<Stamp> main = documentStamp(package.get(), documentFileName))
        return main;
    const Descriptor recovery(openDirectoryEntry(package.get(), recoveryFolderName));
    if (!recovery.isValid())
        return std::nullopt;
    return documentStamp(recovery.get(), documentFileName);
}

bool isPackageFolder(const QString& path)
{
    return QFileInfo(path).isDir() && stamp(path).has_value();
}

void write(const FileTree& tree, const QString& path, const WriteOptions& options)
{
    requirePlainNames(tree);
    // Saving through a link updates the package it points to and leaves the link in place.
    const QFileInfo given(path);
    const QFileInfo target(given.isSymLink() && given.exists() ? given.canonicalFilePath() : path);
    const QString base = target.fileName();
    if (!isPlainName(base))
        throw DiskError(QStringLiteral("The project could not be saved because its file name is not valid."));

    const Descriptor parent(::open(nativeName(target.absolutePath()).constData(),
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.isValid())
        failSaving(errno);
    const int dirfd = parent.get();
    const FolderSaveLock lock(dirfd, options.lockPatience,
                              [&options] { notify(options, WriteStep::waitsForAnotherSave); });
    if (options.check)
        options.check(readGuardedBy(path, nullptr)); // this save's hold on the folder guards it
    if (!isWritable(dirfd, base))
        throw DiskError(QStringLiteral("The project could not be saved because it is read-only."));

    const QString temporary = siblingName(base, savingPurpose);
    SavingTreeHold hold;
    try {
        writeNode(dirfd, temporary, tree, [&hold](int fd) { hold.take(fd); });
        syncOrFail(dirfd);
    } catch (...) {
        removeEntry(dirfd, temporary);
        throw;
    }
    notify(options, WriteStep::temporaryWritten);

    if (!entryExists(dirfd, base)) {
        if (!renameEntry(dirfd, temporary, base)) {
            const int error = errno;
            removeEntry(dirfd, temporary);
            failSaving(error);
        }
        notify(options, WriteStep::swapped);
        ::fsync(dirfd); // saved already: a failing flush of the folder is no failure of the save
        removeLeftovers(dirfd, base);
        return;
    }

    // Swap old and new in one step; the old tree is then under the temporary name.
    if (!options.withoutSwap) {
        if (renameEntry(dirfd, temporary, base, RENAME_EXCHANGE)) {
            notify(options, WriteStep::swapped);
            ::fsync(dirfd);
            removeLeftovers(dirfd, base);
            return;
        }
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
            const int error = errno;
            removeEntry(dirfd, temporary);
            failSaving(error);
        }
    }

    // A file system without the swap: move the old tree aside first, so that a crash between
    // the two renames leaves both trees whole, the old one under a hidden name that read()
    // falls back to. Older trees put aside by saves that were cut short after their second
    // rename are given up first (renamed to leftover names), so that the tree put aside now is
    // the only one read() can find: the newest complete save.
    discardReplacedTrees(dirfd, base);
    const QString aside = siblingName(base, replacedPurpose);
    if (!renameEntry(dirfd, base, aside)) {
        const int error = errno;
        removeEntry(dirfd, temporary);
        failSaving(error);
    }
    ::fsync(dirfd);
    notify(options, WriteStep::oldMovedAside);
    if (!renameEntry(dirfd, temporary, base)) {
        const int error = errno;
        renameEntry(dirfd, aside, base);
        removeEntry(dirfd, temporary);
        failSaving(error);
    }
    notify(options, WriteStep::swapped);
    ::fsync(dirfd);
    removeLeftovers(dirfd, base);
}

}
