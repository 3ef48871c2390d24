/*
 * Shows the application's file dialogs and hands the chosen paths to a callback. The static entry
 * points work out the starting folder and name, wrap the answer and pass both to the current
 * instance, which is either the system dialogs or an installed replacement. The system dialogs
 * return at once and answer when the dialog finishes; a cancelled dialog answers with an empty
 * path or list, so callers must treat empty as no choice.
 */
#include "FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "Design/WindowDialogs.h"

namespace {

bool isPackageFolder(const QString& path)
{
    // Both tests count: an ordinary file with the extension, or a new name typed for saving, is
    // not a package folder and takes the dialog's usual path.
    return path.endsWith(ovlinPackageExtension, Qt::CaseInsensitive) && QFileInfo(path).isDir();
}

// The file manager shows a package as an ordinary folder; in a project dialog entering one (a
// double click, or typing its name and accepting) chooses it instead of listing its insides, to
// open it or to save over it.
class ProjectFileDialog : public QFileDialog {
public:
    ProjectFileDialog(QWidget* parent, const QString& title) : QFileDialog(parent, title)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        connect(this, &QFileDialog::directoryEntered, this, [this](const QString& folder) {
            if (isPackageFolder(folder))
                choose(folder);
        });
    }

    // `m_chosen` comes first because a package may have been chosen by entering it, when the
    // dialog's own selection need not name it. With nothing selected, `value(0)` gives an empty
    // string.
    QString chosen() const { return m_chosen.isEmpty() ? selectedFiles().value(0) : m_chosen; }

    // The base class answers a folder in these file modes by listing it, so a package has to be
    // caught before the call.
    void accept() override
    {
        const QString selected = selectedFiles().value(0);
        if (isPackageFolder(selected))
            choose(selected);
        else
            QFileDialog::accept();
    }

private:
    void choose(const QString& folder)
    {
        m_chosen = QDir::cleanPath(folder);
        // Finishes directly, without `QFileDialog::accept()`, and emits `finished`, which is what
        // `openThenAnswer()` waits for.
        done(QDialog::Accepted);
    }

    QString m_chosen;
};

// Lists `start`'s folder with its name in the name field. Set after the dialog is made, because
// Qt's dialog otherwise goes back to the folder any dialog of the process last showed.
void startAt(QFileDialog* dialog, const FileDialogStart& start)
{
    // The folder is set before the name, so that the name is selected in the folder being listed.
    dialog->setDirectory(start.folder);
    if (!start.name.isEmpty())
        dialog->selectFile(start.name);
}

QFileDialog* makeOpenProjectDialog(QWidget* parent, const FileDialogStart& start)
{
    auto* dialog = new ProjectFileDialog(parent, QObject::tr("Open Project"));
    // This mode fits a bare JSON project. A package is a folder and is chosen through
    // `ProjectFileDialog` instead.
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters(
        {QObject::tr("Ovlin projects (*.ovlin document.json *.json)"), QObject::tr("All files (*)")});
    startAt(dialog, start);
    return dialog;
}

QFileDialog* makeSaveProjectDialog(QWidget* parent, const FileDialogStart& start)
{
    auto* dialog = new ProjectFileDialog(parent, QObject::tr("Save Project"));
    // Replacing is asked by the document, which also refuses what is not a project.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // Lets a name be accepted that does not exist yet.
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QObject::tr("Ovlin projects (*.ovlin)"));
    startAt(dialog, start);
    return dialog;
}

// Shows `dialog` window-modal over its parent without a nested event loop; `answer` gets the
// dialog when it finishes accepted, and the dialog goes away afterwards.
void openThenAnswer(QFileDialog* dialog, std::function<void(QFileDialog*, bool accepted)> answer)
{
    dialog->setWindowModality(dialog->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    // Runs for a cancelled dialog too, with `accepted` false, so that the caller still gets its
    // empty answer. `deleteLater()` only queues the deletion, so the dialog is still there for
    // `answer` to read its selection.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer = std::move(answer)](int result) {
        dialog->deleteLater();
        answer(dialog, result == QDialog::Accepted);
    });
    dialog->open();
}

class SystemFileDialogs : public FileDialogs {
public:
    void showOpenProject(QWidget* parent, const FileDialogStart& start, PathAnswer answer) override
    {
        openThenAnswer(makeOpenProjectDialog(parent, start), [answer](QFileDialog* dialog, bool accepted) {
            // The cast holds because `makeOpenProjectDialog()` always creates a
            // `ProjectFileDialog`. `chosen()` is needed here, as `selectedFiles()` would miss a
            // package that was entered.
            answer(accepted ? static_cast<ProjectFileDialog*>(dialog)->chosen() : QString());
        });
    }

    void showSaveProject(QWidget* parent, const FileDialogStart& start, PathAnswer answer) override
    {
        openThenAnswer(makeSaveProjectDialog(parent, start), [answer](QFileDialog* dialog, bool accepted) {
            // The extension is added to a typed name such as "Book", but an empty path stays
            // empty, so cancelling is still recognisable.
            answer(withOvlinPackageExtension(accepted ? static_cast<ProjectFileDialog*>(dialog)->chosen() : QString()));
        });
    }

    void showOpenImages(QWidget* parent, const FileDialogStart& start, int maxCount, PathsAnswer answer) override
    {
        auto* dialog = new QFileDialog(parent, QObject::tr("Import Images"));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setFileMode(maxCount > 1 ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        dialog->setNameFilter(QObject::tr(
            "Images (*.png *.jpg *.jpeg *.tif *.tiff *.gif *.webp *.bmp *.heic *.heif)"));
        startAt(dialog, start);
        openThenAnswer(dialog, [answer, maxCount](QFileDialog* finished, bool accepted) {
            // The dialog itself does not limit how many files are selected: with a limit of 3 and
            // five files chosen, the first three are passed on. A negative length would make
            // `mid()` return the whole list, hence the `qMax`.
            answer(accepted ? finished->selectedFiles().mid(0, qMax(maxCount, 0)) : QStringList());
        });
    }

    void showSaveExport(QWidget* parent, const FileDialogStart& start, const QString& filter, PathAnswer answer) override
    {
        // Overwrite confirmation stays on here, unlike in the save dialog for projects.
        auto* dialog = new QFileDialog(parent, QObject::tr("Export"));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setNameFilter(filter);
        startAt(dialog, start);
        openThenAnswer(dialog, [answer](QFileDialog* finished, bool accepted) {
            answer(accepted ? finished->selectedFiles().value(0) : QString());
        });
    }
};

// Not owned; null means the system dialogs are used.
FileDialogs* installedDialogs = nullptr;

}

FileDialogs& FileDialogs::instance()
{
    static SystemFileDialogs system;
    return installedDialogs ? *installedDialogs : system;
}

void FileDialogs::setInstance(FileDialogs* dialogs)
{
    // Only the pointer is kept, so the object must live for as long as it is installed. Passing
    // null brings the system dialogs back.
    installedDialogs = dialogs;
}

void FileDialogs::openProject(QWidget* parent, const QString& projectPath, PathAnswer answer)
{
    // Nothing is suggested as a name, which leaves the name field alone.
    const FileDialogStart start = FileDialogStarts::shared().besideProject(projectPath, {});
    instance().showOpenProject(parent, start, guardedAnswer(parent, std::move(answer)));
}

void FileDialogs::saveProject(QWidget* parent, const QString& projectPath, const QString& projectName,
                              PathAnswer answer)
{
    const FileDialogStart start =
        FileDialogStarts::shared().besideProject(projectPath, withOvlinPackageExtension(projectName));
    instance().showSaveProject(parent, start, guardedAnswer(parent, std::move(answer)));
}

void FileDialogs::openImages(QWidget* parent, ImageDialogKind kind, int maxCount, PathsAnswer answer)
{
    // The import folder is recorded before the caller's answer runs, so an import dialog opened
    // from that answer already starts there. A cancelled dialog passes an empty list, which
    // `imagesImported()` ignores, and photos leave the folder untouched.
    PathsAnswer remembered = [kind, answer = std::move(answer)](const QStringList& paths) {
        if (kind == ImageDialogKind::import)
            FileDialogStarts::shared().imagesImported(paths);
        answer(paths);
    };
    instance().showOpenImages(parent, FileDialogStarts::shared().forImages(kind), maxCount,
                              guardedAnswer(parent, std::move(remembered)));
}

void FileDialogs::saveExport(QWidget* parent, const QString& projectPath, const QString& name,
                             const QString& filter, PathAnswer answer)
{
    // The name is offered without an added extension, so the caller includes one if it wants it
    // shown.
    const FileDialogStart start = FileDialogStarts::shared().besideProject(projectPath, name);
    instance().showSaveExport(parent, start, filter, guardedAnswer(parent, std::move(answer)));
}

QString withOvlinPackageExtension(const QString& path)
{
    // The empty test keeps a cancelled choice from turning into a path made of the extension
    // alone. Case is ignored, so a name already ending in the extension in capitals does not get a
    // second one.
    if (path.isEmpty() || path.endsWith(ovlinPackageExtension, Qt::CaseInsensitive))
        return path;
    return path + ovlinPackageExtension;
}
