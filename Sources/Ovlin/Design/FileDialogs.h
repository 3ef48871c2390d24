#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "Design/FileDialogStart.h"

class QWidget;

// The one way the application asks the user for files: every open, save and import dialog goes
// through the installed instance, so that tests can replace it with answers of their own. Each
// dialog is window-modal on `parent` and asynchronous: the answer comes later, or at once, and
// is empty when the user cancels. An answer for a parent that has gone is dropped, and until it
// comes the parent's window counts the dialog as showing (WindowDialogs). Where each dialog starts
// is decided by FileDialogStarts::shared(), from the project of the window that asks
// (`projectPath`, empty when it is untitled).
class FileDialogs {
public:
    using PathAnswer = std::function<void(const QString& path)>;
    using PathsAnswer = std::function<void(const QStringList& paths)>;

    virtual ~FileDialogs() = default;

    // A project to open: a ".ovlin" package folder (choosing or entering one picks it), the
    // "document.json" inside one, or a bare JSON project.
    static void openProject(QWidget* parent, const QString& projectPath, PathAnswer answer);
    // Where to save a project package, named `projectName` at first; the answer always ends with
    // ".ovlin".
    static void saveProject(QWidget* parent, const QString& projectPath, const QString& projectName,
                            PathAnswer answer);
    // Up to `maxCount` image files of the given kind.
    static void openImages(QWidget* parent, ImageDialogKind kind, int maxCount, PathsAnswer answer);
    // Where to write an export named `name`; `filter` is a name filter such as "PDF (*.pdf)".
    static void saveExport(QWidget* parent, const QString& projectPath, const QString& name,
                           const QString& filter, PathAnswer answer);

    // What an installed instance shows for each of the calls above, starting at `start`;
    // `answer` is already guarded.
    virtual void showOpenProject(QWidget* parent, const FileDialogStart& start, PathAnswer answer) = 0;
    virtual void showSaveProject(QWidget* parent, const FileDialogStart& start, PathAnswer answer) = 0;
    virtual void showOpenImages(QWidget* parent, const FileDialogStart& start, int maxCount,
                                PathsAnswer answer) = 0;
    virtual void showSaveExport(QWidget* parent, const FileDialogStart& start, const QString& filter,
                                PathAnswer answer) = 0;

    // The installed dialogs: the system file dialogs unless a test installed others.
    static FileDialogs& instance();
    // Installs `dialogs` (not owned) until it is replaced; nullptr puts the system dialogs back.
    static void setInstance(FileDialogs* dialogs);
};

// The package extension, with its dot, and `path` with it appended unless it already ends so.
inline const QString ovlinPackageExtension = QStringLiteral(".ovlin");
QString withOvlinPackageExtension(const QString& path);
