#include "ComicBoundedFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ComicBoundedFile {

Descriptor::~Descriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace {

// Asks the system to back the whole pages inside a large buffer with huge pages where it can:
// filling tens of megabytes of fresh memory otherwise traps into the system once for every 4 KiB
// page, which costs more than reading the bytes. Only advice: the buffer works the same either way.
void preferHugePages(char* data, qint64 size)
{
#if defined(MADV_HUGEPAGE)
    constexpr qint64 smallest = qint64(4) << 20;
    if (size < smallest)
        return;
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr begin = (quintptr(data) + page - 1) / page * page;
    const quintptr end = (quintptr(data) + quintptr(size)) / page * page;
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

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

// Reads into `bytes` from `filled` on until the array is full or the file ends: how many bytes
// it then holds, or none for an error.
std::optional<qint64> fill(int fd, QByteArray& bytes, qint64 filled)
{
    while (filled < bytes.size()) {
        const ssize_t count = readOnce(fd, bytes.data() + filled, bytes.size() - filled);
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            break;
        filled += count;
    }
    return filled;
}

}

std::optional<QByteArray> readUpTo(int fd, qint64 expectedSize, qint64 limit)
{
    // One byte beyond the expected size, so that the end of the file is found without growing
    // (and copying) the array.
    QByteArray bytes(std::clamp<qint64>(expectedSize, 0, limit) + 1, Qt::Uninitialized);
    preferHugePages(bytes.data(), bytes.size());
    qint64 filled = 0;
    for (;;) {
        const std::optional<qint64> read = fill(fd, bytes, filled);
        if (!read)
            return std::nullopt;
        filled = *read;
        if (filled > limit)
            return std::nullopt; // the file grew past the limit while it was read
        if (filled < bytes.size())
            break; // the end of the file
        // The file may have grown since its size was taken: room for what follows, within the
        // limit (one byte more than the limit tells a file that is too large).
        const qint64 room = std::min<qint64>(std::max<qint64>(bytes.size(), 65536), limit + 1 - filled);
        if (room <= 0)
            return std::nullopt;
        bytes.resize(filled + room);
    }
    bytes.truncate(filled);
    return bytes;
}

std::optional<QByteArray> readHead(int fd, qint64 length)
{
    QByteArray bytes(std::max<qint64>(length, 0), Qt::Uninitialized);
    const std::optional<qint64> filled = fill(fd, bytes, 0);
    if (!filled)
        return std::nullopt;
    bytes.truncate(*filled);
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
