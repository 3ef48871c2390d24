#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "ComicError.h"
#include "ComicProject.h"
#include "FileTree.h"

// Moves project packages between the disk and FileTree values.
//
// Reading treats the folder as outside input. It reads the entries a package is made of
// ("document.json", "Recovery/document.json" and the files directly inside "Assets") and
// nothing else; it follows no symbolic link inside the package, opens only regular files (a
// link, a device or a fifo becomes an unreadable file node), and checks every size before it
// reads, so that no file over the limits below is read at all. The files of a package folder are
// listed, and read only when the tree is asked for their contents: a package whose main document
// is whole opens without reading its second copy, and the beginning of the document can be read
// before the rest of it (FileTree::regularFileHead()). The path it is given may itself be a
// link: that is the user's own choice of file.
//
// Writing replaces a package atomically: the whole tree goes into a hidden sibling folder next
// to the target, every file and folder is flushed to disk, and the new folder is then swapped
// with the old one in one rename. A crash at any moment leaves either the old package or the
// new one whole at the target path. Where the file system cannot swap, the old package is
// renamed aside before the new one is renamed in, and reading falls back to it in between.
namespace ComicPackageDisk {

// A project document is never larger than the largest valid bare file: all images at the
// project limit in Base64 (4/3 of the bytes) plus room for the rest of the document.
constexpr qint64 maximumDocumentBytes = ComicProject::maximumProjectImageBytes / 3 * 4 + 128 * 1024 * 1024;
// One asset file holds one element's image. Asset files are read only when the package decoder
// asks for them, which it does for the images the document names, within the load limits.
constexpr qint64 maximumAssetBytes = ComicProject::maximumEmbeddedImageBytes;
// Entries of "Assets" looked at; more are ignored.
constexpr qint64 maximumAssetCount = 2 * (ComicProject::maximumElementCount + ComicProject::maximumMasterPageElementCount);

class DiskError : public ComicError {
public:
    using ComicError::ComicError;
};

// Reads a package folder, or a single file (a bare project document), into a tree. While the
// tree can still read files of the package, saves into the folder around the package wait (see
// write). A path that cannot be opened gives an unreadable file node, which the package decoder
// reports as a missing document. A path that does not exist because a save was cut short between
// its two renames (see write) gives the old package from its hidden name. Never throws.
FileTree read(const QString& path);

// What tells one state of a package on disk from another: the file identity, size and
// modification time of its document ("document.json", else the recovery copy; of a bare project
// file, the file itself). A save writes every file anew, so each save leaves a new stamp.
// Entries inside a package are looked at without following links: a document that is a link is
// stamped as the link itself, so that a file elsewhere that it names never counts.
struct Stamp {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNanoseconds = 0;
    bool operator==(const Stamp&) const = default;
};
// The stamp of the package or file at `path`; nothing when it holds no document (a package's
// document is a regular file or a link).
std::optional<Stamp> stamp(const QString& path);
// Whether `path` is a package folder that holds its document or the recovery copy of it: a
// folder of anything else is no package, and no save replaces it unasked.
bool isPackageFolder(const QString& path);

// The points of a save at which the observer is called; a test throws from it to stop the
// save there, as a crash would (nothing is cleaned up on the way out), or waits in it to hold
// the save there.
enum class WriteStep {
    waitsForAnotherSave, // another save holds the folder: this one waits for its turn (see write)
    temporaryWritten, // the new tree is complete and flushed in the hidden sibling folder
    oldMovedAside,    // (only without the swap) the old tree was renamed to its hidden name
    swapped,          // the new tree is in place; the old one waits under a hidden name
};
using WriteObserver = std::function<void(WriteStep)>;

// Looks at what the target holds once the save has its turn, and refuses the save by throwing.
// `current` is what the target holds then, read as read() reads it; its files can be read during
// the call only (the save's hold on the folder guards them, not the tree).
using WriteCheck = std::function<void(const FileTree& current)>;

struct WriteOptions {
    WriteObserver observer;
    // Replace the old tree by two renames, as on a file system that cannot swap two entries.
    bool withoutSwap = false;
    // How long a save waits for another save into the same folder to finish.
    std::chrono::milliseconds lockPatience = std::chrono::seconds(60);
    // Called after the save has its turn in the folder and before it writes anything, so that no
    // other save can come between what the check saw and what this save writes. Whatever it
    // throws goes out of write() unchanged, with nothing written.
    WriteCheck check = {};
};

// Writes `tree` to `path` atomically, replacing what is there (a package folder or a file; where
// `path` is a link, what it points to), and then removes what earlier, interrupted saves left
// behind: those of the same path, and the hidden saving trees of saves of any name into the same
// folder that were cut short (a crash, a kill), never one that a live save is writing. Every name in the
// tree must be a plain file name: not empty, not "." or "..", no "/" and no NUL character.
// Saves into one folder, from any thread or process, run one after the other: a save waits for
// the one before it (up to options.lockPatience). A read-only package (or a read-only folder
// directly inside it) is refused.
// Throws DiskError with a sentence for the user when the tree cannot be written; the old package
// is then left untouched and the temporary folder removed.
void write(const FileTree& tree, const QString& path, const WriteOptions& options = {});

}
