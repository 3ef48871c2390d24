/*
 * Asks for project, image and export paths and hands the result to a callback, without blocking.
 * The static calls guard the callback and pass it to the installed instance, or to the Qt dialogs
 * here when none is installed. Cancelling gives an empty path or list. A project is a folder that
 * has to behave like a file, so opening uses a dialog subclass that picks packages, and saving
 * adds the package extension.
 */
#include "FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "App/WindowDialogs.h"

namespace {

bool isPackageFolder(const QString& path)
{
    // Both tests are needed: a plain file named "a.ovlin" is not a package, nor is a folder
    // without the extension.
    return path.endsWith(ovlinPackageExtension, Qt::CaseInsensitive) && QFileInfo(path).isDir();
}

// The file manager shows a package as an ordinary folder; entering one in the dialog (a double
// click, or typing its name) chooses it instead of listing its insides.
class ProjectOpenDialog : public QFileDialog {
public:
    explicit ProjectOpenDialog(QWidget* parent) : QFileDialog(parent, tr("Open Project"))
    {
        setOption(QFileDialog::DontUseNativeDialog);
        // In this mode QFileDialog::accept() enters a selected folder instead of returning it,
        // which is why accept() is overridden for packages.
        setFileMode(QFileDialog::ExistingFile);
        setAcceptMode(QFileDialog::AcceptOpen);
        setNameFilters({tr("Ovlin projects (*.ovlin document.json *.json)"), tr("All files (*)")});
        setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        connect(this, &QFileDialog::directoryEntered, this, [this](const QString& folder) {
            if (isPackageFolder(folder))
                choose(folder);
        });
    }

    // After a package has been entered, the dialog's selection no longer names that folder, so the
    // remembered path wins. Without one, the selected file is used, or an empty string if there is
    // none.
    QString chosen() const { return m_chosen.isEmpty() ? selectedFiles().value(0) : m_chosen; }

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
        // Normalises the path, so "/a/x/../b.ovlin" becomes "/a/b.ovlin".
        m_chosen = QDir::cleanPath(folder);
        // Finishes directly, since accept() would look at the current selection again rather than
        // at m_chosen.
        done(QDialog::Accepted);
    }

    QString m_chosen;
};

// Shows `dialog` window-modal over its parent without a nested event loop; `answer` gets the
// dialog when it finishes accepted, and the dialog goes away afterwards.
void openThenAnswer(QFileDialog* dialog, std::function<void(QFileDialog*, bool accepted)> answer)
{
    dialog->setWindowModality(dialog->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    // `finished` also fires on cancel, so `answer` runs then too, with `accepted` false. The
    // queued deletion keeps the dialog readable during the call.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer = std::move(answer)](int result) {
        dialog->deleteLater();
        answer(dialog, result == QDialog::Accepted);
    });
    dialog->open();
}

class SystemFileDialogs : public FileDialogs {
public:
    void showOpenProject(QWidget* parent, PathAnswer answer) override
    {
        openThenAnswer(new ProjectOpenDialog(parent), [answer](QFileDialog* dialog, bool accepted) {
            // The cast holds because this callback is tied to the ProjectOpenDialog created just
            // above.
            answer(accepted ? static_cast<ProjectOpenDialog*>(dialog)->chosen() : QString());
        });
    }

    void showSaveProject(QWidget* parent, const QString& suggestedName, PathAnswer answer) override
    {
        auto* dialog = new QFileDialog(parent, QObject::tr("Save Project"));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        // Replacing is asked by the document, which also refuses what is not a project.
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setNameFilter(QObject::tr("Ovlin projects (*.ovlin)"));
        dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        dialog->selectFile(withOvlinPackageExtension(suggestedName));
        openThenAnswer(dialog, [answer](QFileDialog* finished, bool accepted) {
            const QString chosen = accepted ? finished->selectedFiles().value(0) : QString();
            // A cancelled dialog passes through as an empty path, because the helper adds no
            // extension to an empty string.
            answer(withOvlinPackageExtension(chosen));
        });
    }

    void showOpenImages(QWidget* parent, const QString& startFolder, int maxCount, PathsAnswer answer) override
    {
        auto* dialog = new QFileDialog(parent, QObject::tr("Import Images"), startFolder);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        // A limit of one or less allows only a single selection.
        dialog->setFileMode(maxCount > 1 ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        dialog->setNameFilter(QObject::tr(
            "Images (*.png *.jpg *.jpeg *.tif *.tiff *.gif *.webp *.bmp *.heic *.heif)"));
        openThenAnswer(dialog, [answer, maxCount](QFileDialog* finished, bool accepted) {
            // The dialog itself does not enforce the limit: with maxCount 3 and five files chosen,
            // the first three are kept. A negative length would make mid() return the whole list,
            // so it is raised to 0, which gives an empty list.
            answer(accepted ? finished->selectedFiles().mid(0, qMax(maxCount, 0)) : QStringList());
        });
    }

    void showSaveExport(QWidget* parent, const QString& name, const QString& filter, PathAnswer answer) override
    {
        auto* dialog = new QFileDialog(parent, QObject::tr("Export"));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        // Overwrite confirmation stays on here, unlike in the project dialog, so this dialog
        // itself asks before an existing file is accepted.
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setNameFilter(filter);
        dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        dialog->selectFile(name);
        openThenAnswer(dialog, [answer](QFileDialog* finished, bool accepted) {
            answer(accepted ? finished->selectedFiles().value(0) : QString());
        });
    }
};

FileDialogs* installed = nullptr;

}

FileDialogs& FileDialogs::instance()
{
    static SystemFileDialogs system;
    // Chosen anew on each call, so replacing the instance affects later requests but not a dialog
    // already showing.
    return installed ? *installed : system;
}

void FileDialogs::setInstance(FileDialogs* dialogs)
{
    installed = dialogs;
}

void FileDialogs::openProject(QWidget* parent, PathAnswer answer)
{
    instance().showOpenProject(parent, guardedAnswer(parent, std::move(answer)));
}

void FileDialogs::saveProject(QWidget* parent, const QString& suggestedName, PathAnswer answer)
{
    instance().showSaveProject(parent, suggestedName, guardedAnswer(parent, std::move(answer)));
}

void FileDialogs::openImages(QWidget* parent, const QString& startFolder, int maxCount, PathsAnswer answer)
{
    instance().showOpenImages(parent, startFolder, maxCount, guardedAnswer(parent, std::move(answer)));
}

void FileDialogs::saveExport(QWidget* parent, const QString& name, const QString& filter, PathAnswer answer)
{
    instance().showSaveExport(parent, name, filter, guardedAnswer(parent, std::move(answer)));
}

QString withOvlinPackageExtension(const QString& path)
{
    // The check ignores case, so "Comic.OVLIN" stays as it is, while "Comic.json" becomes
    // "Comic.json.ovlin": another extension is kept, not replaced.
    if (path.isEmpty() || path.endsWith(ovlinPackageExtension, Qt::CaseInsensitive))
        return path;
    return path + ovlinPackageExtension;
}
