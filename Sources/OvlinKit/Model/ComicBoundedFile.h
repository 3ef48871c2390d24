#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Reading files whose size is not to be trusted (a project document, a picture the user names)
// without ever holding more than a limit of their bytes, and without blocking on a fifo or a
// device.
namespace ComicBoundedFile {

// A file descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) { }
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The bytes from `fd` to its end, at most `limit` of them; nothing when there are more or a
// read fails. `expectedSize` (the size the file had when it was looked at) sizes the array, so
// that a large file is read straight into the array returned, without a second copy.
std::optional<QByteArray> readUpTo(int fd, qint64 expectedSize, qint64 limit);

// The first `length` bytes from `fd` (fewer when the file ends before), read into an array of
// at most that size; nothing when a read fails.
std::optional<QByteArray> readHead(int fd, qint64 length);

// The contents of the regular file at `path` (a link to one is followed), at most `limit` bytes
// of them; nothing for a folder, a fifo, a device, a larger file or a failed read. A fifo or
// device is opened without blocking and never read.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit);

}
