#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// An in-memory directory of files and folders: the form in which a project package is built and
// read, apart from the disk (Model/ComicPackageDisk.h moves it to and from a folder).
//
// A node is a regular file, which holds bytes, or a directory, which holds named child nodes.
// A file node may also stand for a file that was found but could not be read (not a regular
// file, a symbolic link, too large, not permitted): it is a regular file whose contents give
// nothing. Nodes are immutable values that share their data; copying one is cheap.
class FileTree {
public:
    using Children = QMap<QString, FileTree>; // listed in name order

    // An empty directory.
    FileTree();

    static FileTree file(QByteArray contents, QString preferredFilename = {});
    // A file that was found but whose bytes could not be read; `size` is its size when known
    // (-1 otherwise).
    static FileTree unreadableFile(qint64 size = -1, QString preferredFilename = {});
    static FileTree directory(Children children = {}, QString preferredFilename = {});
    // A file of `size` bytes found on disk, read only when its contents are asked for (each
    // time they are): a package holds many files that a reader may never need. `load` gives
    // nothing when the file cannot be read. `loadHead`, when given, reads only the file's first
    // bytes (regularFileHead()).
    using Loader = std::function<std::optional<QByteArray>()>;
    using HeadLoader = std::function<std::optional<QByteArray>(qint64 length)>;
    static FileTree fileOnDemand(qint64 size, Loader load, QString preferredFilename = {},
                                 HeadLoader loadHead = {});

    bool isRegularFile() const;
    bool isDirectory() const;

    // A regular file's bytes; nothing for a directory or an unreadable file.
    std::optional<QByteArray> regularFileContents() const;
    // The first `length` bytes of a regular file (all of them when it is shorter): of a file read
    // on demand with a head loader, only those are read. Nothing for a directory or an
    // unreadable file.
    std::optional<QByteArray> regularFileHead(qint64 length) const;
    // A directory's children; nothing for a file.
    std::optional<Children> children() const;
    // The child of a directory under `name`; nothing when there is none or this is a file.
    std::optional<FileTree> child(const QString& name) const;

    // The size of a file's bytes (of an unreadable file: as found on disk, or -1); 0 for a directory.
    qint64 fileSize() const;

    // The name the maker gave the node, and the name under which it was read from disk.
    QString preferredFilename() const;
    QString filename() const;
    FileTree withFilename(QString filename) const;

    // Kind, bytes (readable or not) and children; the names do not take part.
    bool operator==(const FileTree& other) const;

private:
    struct Data;
    explicit FileTree(std::shared_ptr<const Data> data);
    std::shared_ptr<const Data> d;
};
