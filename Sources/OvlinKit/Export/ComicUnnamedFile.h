#pragma once

#include <QString>
#include <memory>
#include <sys/types.h>

class QTemporaryFile;

// A file written in the folder of the file it is to become, which takes that file's name only
// once it is complete. Until then it has no name at all: the system frees a nameless file with
// its last descriptor, so a process killed while writing leaves nothing behind, however large the
// file had grown. Where the folder's file system makes no nameless files, it is a hidden file
// beside the target (".name.XXXXXX") instead, removed when the writer lets go of it unfinished.
class ComicUnnamedFile {
public:
    enum class Naming {
        unnamedWherePossible,
        namedOnly, // as on a file system that makes no nameless files
    };

    // A new, empty file in the folder of `targetPath`. Throws ComicWriteError naming the target
    // when that folder takes no file.
    explicit ComicUnnamedFile(const QString& targetPath, Naming naming = Naming::unnamedWherePossible);
    // A file that was not committed goes.
    ~ComicUnnamedFile();
    ComicUnnamedFile(const ComicUnnamedFile&) = delete;
    ComicUnnamedFile& operator=(const ComicUnnamedFile&) = delete;

    bool isUnnamed() const { return m_fd >= 0; }
    // A path that opens the file for a writer that takes a file name (a printer): the process's
    // own link to the nameless file, else the hidden name.
    QString writablePath() const;

    // Puts the file, flushed to the disk, under the target's name in one step, replacing what
    // is there; it gets the permissions of the file it replaces, else those of a new file. A
    // file is committed once. Throws ComicWriteError ("Ovlin could not write “name”: reason.")
    // when that fails; the target is then untouched.
    void commit();

    // The permission bits a file put at `path` gets: those of the file it replaces, else what a
    // new file gets under the process's umask.
    static mode_t permissionsFor(const QString& path);

private:
    int handle() const;
    void linkIntoPlace();

    QString m_target;
    int m_fd = -1;
    std::unique_ptr<QTemporaryFile> m_named;
    bool m_committed = false;
};
