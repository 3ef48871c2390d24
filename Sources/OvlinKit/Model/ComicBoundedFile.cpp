#include "ComicBoundedFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ComicBoundedFile {

Descriptor::~Descriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace {

// One read into `buffer`, repeated when a signal interrupts it: the bytes read (0 at the end of
// the file), or -1 for an error.
ssize_t readOnce(int fd, char* buffer, qint64 size)
{
    for (;;) {
        const ssize_t count = ::read(fd, buffer, size_t(size));
        if (count >= 0 || errno != EINTR)
            return count;
    }
}

}

std::optional<QByteArray> readUpTo(int fd, qint64 expectedSize, qint64 limit)
{
    // One byte beyond the expected size, so that the end of the file is found without growing
    // (and copying) the array.
    QByteArray bytes(std::clamp<qint64>(expectedSize, 0, limit) + 1, Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            // The file may have grown since its size was taken: room for what follows, within
            // the limit (one byte more than the limit tells a file that is too large).
            const qint64 room = std::min<qint64>(std::max<qint64>(bytes.size(), 65536), limit + 1 - filled);
            if (room <= 0)
                return std::nullopt;
            bytes.resize(filled + room);
        }
        const ssize_t count = readOnce(fd, bytes.data() + filled, bytes.size() - filled);
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            break;
        filled += count;
        if (filled > limit)
            return std::nullopt; // the file grew past the limit while it was read
    }
    bytes.truncate(filled);
    return bytes;
}

std::optional<QByteArray> readHead(int fd, qint64 length)
{
    QByteArray bytes(std::max<qint64>(length, 0), Qt::Uninitialized);
    qint64 filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = readOnce(fd, bytes.data() + filled, bytes.size() - filled);
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            break;
        filled += count;
    }
    bytes.truncate(filled);
    return bytes;
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit)
{
    // Non-blocking, so that opening a fifo returns at once; then only a regular file is read.
    const Descriptor file(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat info;
    if (!file.isValid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > limit)
        return std::nullopt;
    return readUpTo(file.get(), info.st_size, limit);
}

}
