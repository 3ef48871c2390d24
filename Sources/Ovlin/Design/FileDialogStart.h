#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

// Where a file dialog opens: the folder it lists and the text its name field starts with (empty
// for a dialog that opens files).
struct FileDialogStart {
    QString folder;
    QString name;

    bool operator==(const FileDialogStart&) const = default;
};

// The images a dialog chooses: files to import start where the last import came from, photos
// always in the Pictures folder.
enum class ImageDialogKind { import, photos };

// Decides where every file dialog starts. A project's dialogs (open, save and export) start in
// the folder holding the asking window's project package; an untitled window's in the folder
// holding the project opened or saved last; never inside a package, so that nothing is saved or
// exported into one. The name field holds the name the caller gives, as a file name: a folder's
// name never stands in for it. Only an accepted dialog leaves a trace (the last import); a
// cancelled one changes nothing. A folder that does not exist is passed over for the next.
class FileDialogStarts {
public:
    // The user's standard folders, the last fallback of every start.
    struct Places {
        QString documents;
        QString pictures;
        QString home;
    };
    // The project opened or saved last (a package, a file inside one or a bare project), if any.
    using LastProject = std::function<QString()>;

    explicit FileDialogStarts(Places places, LastProject lastProject = {});

    // A dialog of the window whose project is at `projectPath` (empty: untitled), with `name` in
    // its name field.
    FileDialogStart besideProject(const QString& projectPath, const QString& name) const;
    FileDialogStart forImages(ImageDialogKind kind) const;
    // The files an import dialog was accepted with; the next import starts where the first was.
    void imagesImported(const QStringList& files);

    void setLastProject(LastProject lastProject) { m_lastProject = std::move(lastProject); }

    // The folder that holds `path`, outside the outermost package that holds or is `path`.
    static QString holdingFolder(const QString& path);
    // `name` as one file name: a path separator would send the file into another folder.
    static QString asFileName(const QString& name);

    // The starts every dialog of the application asks, over the user's standard folders.
    static FileDialogStarts& shared();

private:
    QString firstFolder(std::initializer_list<QString> candidates) const;

    Places m_places;
    LastProject m_lastProject;
    QString m_lastImportFolder;
};
