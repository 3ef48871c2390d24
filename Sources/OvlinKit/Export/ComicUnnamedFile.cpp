#include "Export/ComicUnnamedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUuid>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Export/ComicExportOutput.h"

namespace {

// How open(O_TMPFILE) says that the folder's file system makes no nameless files (EISDIR from a
// kernel that does not know the flag).
bool refusesNamelessFiles(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

QByteArray procLinkOf(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

// A hidden name beside `target`, for the moment between a file's link and its rename.
QString hiddenNameBeside(const QFileInfo& target, const QString& suffix)
{
    return target.dir().filePath(u'.' + target.fileName() + u'.' + suffix);
}

}

ComicUnnamedFile::ComicUnnamedFile(const QString& targetPath, Naming naming)
    : m_target(targetPath)
{
    const QFileInfo target(targetPath);
    const auto failure = [&](const QString& reason) { return ComicWriteError(target.fileName(), reason); };
    if (naming == Naming::unnamedWherePossible) {
        // Private to its owner while it is written, as a named work file would be.
        m_fd = ::open(QFile::encodeName(target.absolutePath()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (m_fd < 0 && !refusesNamelessFiles(errno))
            throw failure(qt_error_string(errno));
        // Without /proc the file could neither be opened by a writer nor be given its name.
        if (m_fd >= 0 && ::access(procLinkOf(m_fd).constData(), W_OK) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    if (m_fd >= 0)
        return;
    m_named = std::make_unique<QTemporaryFile>(hiddenNameBeside(target, QStringLiteral("XXXXXX")));
    if (!m_named->open())
        throw failure(m_named->errorString());
}

ComicUnnamedFile::~ComicUnnamedFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString ComicUnnamedFile::writablePath() const
{
    return isUnnamed() ? QFile::decodeName(procLinkOf(m_fd)) : m_named->fileName();
}

int ComicUnnamedFile::handle() const
{
    return isUnnamed() ? m_fd : m_named->handle();
}

void ComicUnnamedFile::commit()
{
    const auto fail = [this](int error) {
        throw ComicWriteError(QFileInfo(m_target).fileName(), qt_error_string(error));
    };
    if (m_committed)
        fail(EINVAL);
    // On the disk before it takes the target's name, as a save file would be.
    if (::fsync(handle()) != 0 && errno != EINVAL)
        fail(errno);
    if (::fchmod(handle(), permissionsFor(m_target)) != 0)
        fail(errno);
    if (isUnnamed()) {
        linkIntoPlace();
    } else {
        if (std::rename(QFile::encodeName(m_named->fileName()).constData(), QFile::encodeName(m_target).constData()) != 0)
            fail(errno);
        m_named->setAutoRemove(false);
    }
    m_committed = true;
}

void ComicUnnamedFile::linkIntoPlace()
{
    const auto fail = [this](int error) {
        throw ComicWriteError(QFileInfo(m_target).fileName(), qt_error_string(error));
    };
    // Linking through the process's own link to the file needs no privilege, unlike linking the
    // descriptor itself (AT_EMPTY_PATH).
    const QByteArray source = procLinkOf(m_fd);
    const QByteArray target = QFile::encodeName(m_target);
    // Where nothing has the name yet, the link gives it in one step.
    if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0)
        return;
    if (errno != EEXIST)
        fail(errno);
    // A link cannot replace: link to a hidden name, then rename that over the target.
    for (;;) {
        const QByteArray hidden = QFile::encodeName(
            hiddenNameBeside(QFileInfo(m_target), QUuid::createUuid().toString(QUuid::Id128).left(12)));
        if (::linkat(AT_FDCWD, source.constData(), AT_FDCWD, hidden.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            fail(errno);
        }
        if (std::rename(hidden.constData(), target.constData()) != 0) {
            const int error = errno;
            ::unlink(hidden.constData());
            fail(error);
        }
        return;
    }
}

mode_t ComicUnnamedFile::permissionsFor(const QString& path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) == 0)
        return info.st_mode & 0777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}
