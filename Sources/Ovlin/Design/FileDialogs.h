#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The one way the application asks the user for files: every open, save and import dialog goes
// through the installed instance, so that tests can replace it with answers of their own. Each
// dialog is window-modal on `parent` and asynchronous: the answer comes later, or at once, and
// is empty when the user cancels. An answer for a parent that has gone is dropped, and until it
// comes the parent's window counts the dialog as showing (WindowDialogs).
class FileDialogs {
public:
    using PathAnswer = std::function<void(const QString& path)>;
    using PathsAnswer = std::function<void(const QStringList& paths)>;

    virtual ~FileDialogs() = default;

    // A project to open: a ".ovlin" package folder (choosing or entering one picks it), the
    // "document.json" inside one, or a bare JSON project.
    static void openProject(QWidget* parent, PathAnswer answer);
    // Where to save a project package; the answer always ends with ".ovlin".
    static void saveProject(QWidget* parent, const QString& suggestedName, PathAnswer answer);
    // Up to `maxCount` image files, starting in `startFolder`.
    static void openImages(QWidget* parent, const QString& startFolder, int maxCount, PathsAnswer answer);
    // Where to write an export named `name`; `filter` is a name filter such as "PDF (*.pdf)".
    static void saveExport(QWidget* parent, const QString& name, const QString& filter, PathAnswer answer);

    // What an installed instance shows for each of the calls above; `answer` is already guarded.
    virtual void showOpenProject(QWidget* parent, PathAnswer answer) = 0;
    virtual void showSaveProject(QWidget* parent, const QString& suggestedName, PathAnswer answer) = 0;
    virtual void showOpenImages(QWidget* parent, const QString& startFolder, int maxCount,
                                PathsAnswer answer) = 0;
    virtual void showSaveExport(QWidget* parent, const QString& name, const QString& filter,
                                PathAnswer answer) = 0;

    // The installed dialogs: the system file dialogs unless a test installed others.
    static FileDialogs& instance();
    // Installs `dialogs` (not owned) until it is replaced; nullptr puts the system dialogs back.
    static void setInstance(FileDialogs* dialogs);
};

// The package extension, with its dot, and `path` with it appended unless it already ends so.
inline const QString ovlinPackageExtension = QStringLiteral(".ovlin");
QString withOvlinPackageExtension(const QString& path);
