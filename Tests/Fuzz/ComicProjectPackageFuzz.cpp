// libFuzzer target: the input describes a package directory.
//
// The first byte chooses which entries exist (bit 0 "document.json", bit 1 "Recovery", bit 2
// "Assets", bit 3 the recovery copy is a folder instead of a file, bit 4 an unreadable main
// copy). The rest is split at "\n@@\n": the main document, the recovery document, then one asset
// per piece, its name up to the first line break and its bytes after it.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"

namespace {

FileTree packageFrom(const QByteArray& input)
{
    const std::uint8_t flags = std::uint8_t(input.at(0));
    QList<QByteArray> parts;
    const QByteArray separator("\n@@\n");
    QByteArray rest = input.mid(1);
    for (qsizetype at = rest.indexOf(separator); at >= 0; at = rest.indexOf(separator)) {
        parts.append(rest.left(at));
        rest = rest.mid(at + separator.size());
    }
    parts.append(rest);

    const QString document = ComicProjectPackage::documentFileName;
    FileTree::Children entries;
    if (flags & 1) {
        entries.insert(document, (flags & 16) ? FileTree::unreadableFile(parts.value(0).size())
                                              : FileTree::file(parts.value(0)));
    }
    if (flags & 2) {
        const FileTree copy = (flags & 8) ? FileTree::directory() : FileTree::file(parts.value(1));
        entries.insert(ComicProjectPackage::recoveryFolderName, FileTree::directory({{document, copy}}));
    }
    if (flags & 4) {
        FileTree::Children assets;
        for (qsizetype i = 2; i < parts.size(); ++i) {
            const qsizetype lineEnd = parts[i].indexOf('\n');
            const QString name = QString::fromUtf8(lineEnd < 0 ? parts[i] : parts[i].left(lineEnd));
            const QByteArray bytes = lineEnd < 0 ? QByteArray() : parts[i].mid(lineEnd + 1);
            assets.insert(name, FileTree::file(bytes, name));
        }
        entries.insert(ComicProjectPackage::assetsFolderName, FileTree::directory(assets));
    }
    return FileTree::directory(entries);
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::useFixedClock();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    FuzzSupport::decodeAndReopen(packageFrom(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))));
    return 0;
}
