#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The one way the application asks the user for files: every open, save and import dialog goes
// through the installed instance, so that tests can replace it with answers of their own. Each
// call is window-modal on `parent` and returns an empty result when the user cancels.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // A project to open: a ".ovlin" package folder (choosing or entering one picks it), the
    // "document.json" inside one, or a bare JSON project.
    virtual QString openProject(QWidget* parent) = 0;
    // Where to save a project package; the answer always ends with ".ovlin".
    virtual QString saveProject(QWidget* parent, const QString& suggestedName) = 0;
    // Up to `maxCount` image files, starting in `startFolder`.
    virtual QStringList openImages(QWidget* parent, const QString& startFolder, int maxCount) = 0;
    // Where to write an export named `name`; `filter` is a name filter such as "PDF (*.pdf)".
    virtual QString saveExport(QWidget* parent, const QString& name, const QString& filter) = 0;

    // The installed dialogs: the system file dialogs unless a test installed others.
    static FileDialogs& instance();
    // Installs `dialogs` (not owned) until it is replaced; nullptr puts the system dialogs back.
    static void setInstance(FileDialogs* dialogs);
};

// The package extension, with its dot, and `path` with it appended unless it already ends so.
inline const QString ovlinPackageExtension = QStringLiteral(".ovlin");
QString withOvlinPackageExtension(const QString& path);
