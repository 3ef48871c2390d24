/*
 * Builds and reads the nodes of the file tree. Each factory fills a fresh Data and passes it on as
 * a pointer to const, which lets copies of a node share it. The fields that are set tell the files
 * apart: bytes, a loader, or neither for an unreadable one. Reading tries the loaders before the
 * stored bytes.
 */
#include "FileTree.h"

#include <algorithm>

struct FileTree::Data {
    bool isDirectory = true;
    std::optional<QByteArray> contents; // files only; absent when unreadable
    Loader load;                        // files read on demand only
    HeadLoader loadHead;                // files read on demand that can be read in part
    qint64 size = 0;
    Children children;                  // directories only
    QString preferredFilename;
    QString filename;
};

FileTree::FileTree() : d(std::make_shared<const Data>()) { }

FileTree::FileTree(std::shared_ptr<const Data> data) : d(std::move(data)) { }

FileTree FileTree::file(QByteArray contents, QString preferredFilename)
{
    auto data = std::make_shared<Data>();
    data->isDirectory = false;
    // The size is taken before the move, which may leave contents empty.
    data->size = contents.size();
    data->contents = std::move(contents);
    data->preferredFilename = std::move(preferredFilename);
    return FileTree(std::move(data));
}

FileTree FileTree::unreadableFile(qint64 size, QString preferredFilename)
{
    auto data = std::make_shared<Data>();
    data->isDirectory = false;
    data->size = size;
    data->preferredFilename = std::move(preferredFilename);
    return FileTree(std::move(data));
}

FileTree FileTree::fileOnDemand(qint64 size, Loader load, QString preferredFilename, HeadLoader loadHead)
{
    auto data = std::make_shared<Data>();
    data->isDirectory = false;
    data->size = size;
    data->load = std::move(load);
    data->loadHead = std::move(loadHead);
    data->preferredFilename = std::move(preferredFilename);
    return FileTree(std::move(data));
}

FileTree FileTree::directory(Children children, QString preferredFilename)
{
    // isDirectory keeps its default of true and size stays 0.
    auto data = std::make_shared<Data>();
    data->children = std::move(children);
    data->preferredFilename = std::move(preferredFilename);
    return FileTree(std::move(data));
}

bool FileTree::isRegularFile() const { return !d->isDirectory; }

bool FileTree::isDirectory() const { return d->isDirectory; }

std::optional<QByteArray> FileTree::regularFileContents() const
{
    if (d->isDirectory)
        return std::nullopt;
    // The result is not kept in the node, so every call runs the loader again.
    if (d->load)
        return d->load();
    return d->contents;
}

std::optional<QByteArray> FileTree::regularFileHead(qint64 length) const
{
    if (d->isDirectory)
        return std::nullopt;
    if (d->loadHead)
        return d->loadHead(std::max<qint64>(length, 0));
    // Without a head loader the whole file is read and then cut: of 10 bytes, length 4 gives the
    // first 4, and length -1 gives an empty array, not nothing.
    std::optional<QByteArray> contents = regularFileContents();
    if (contents && contents->size() > length)
        return contents->left(std::max<qint64>(length, 0));
    return contents;
}

std::optional<FileTree::Children> FileTree::children() const
{
    if (!d->isDirectory)
        return std::nullopt;
    return d->children;
}

std::optional<FileTree> FileTree::child(const QString& name) const
{
    if (!d->isDirectory)
        return std::nullopt;
    const auto it = d->children.constFind(name);
    if (it == d->children.cend())
        return std::nullopt;
    return *it;
}

qint64 FileTree::fileSize() const { return d->size; }

QString FileTree::preferredFilename() const { return d->preferredFilename; }

QString FileTree::filename() const { return d->filename; }

FileTree FileTree::withFilename(QString filename) const
{
    // Data is const once shared, so the name goes into a copy and the original node keeps its own.
    auto data = std::make_shared<Data>(*d);
    data->filename = std::move(filename);
    return FileTree(std::move(data));
}

bool FileTree::operator==(const FileTree& other) const
{
    // Shared data is equal without any loading. Otherwise files on demand are read in full,
    // directories compare child by child, and two unreadable files are equal even when their sizes
    // differ.
    if (d == other.d)
        return true;
    return d->isDirectory == other.d->isDirectory && regularFileContents() == other.regularFileContents()
        && d->children == other.d->children;
}
