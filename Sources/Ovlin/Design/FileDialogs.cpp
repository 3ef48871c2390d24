#include "FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include "Design/WindowDialogs.h"

namespace {

bool isPackageFolder(const QString& path)
{
    return path.endsWith(ovlinPackageExtension, Qt::CaseInsensitive) && QFileInfo(path).isDir();
}

// The kinds of file dialog; each starts in the folder where the last one of its kind ended.
enum class DialogKind { openProject, saveProject, openImages, saveExport };

QString& lastFolder(DialogKind kind)
{
    static QHash<DialogKind, QString> folders;
    return folders[kind];
}

// The folder a dialog of `kind` starts in: the one it last used, else `fallback`.
QString startFolder(DialogKind kind, const QString& fallback)
{
    const QString& last = lastFolder(kind);
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : fallback;
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Remembers the folder that holds `chosen` (a package counts as a file) for the next dialog of `kind`.
void rememberFolder(DialogKind kind, const QString& chosen)
{
    if (!chosen.isEmpty())
        lastFolder(kind) = QFileInfo(QDir::cleanPath(chosen)).absolutePath();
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
        m_chosen = QDir::cleanPath(folder);
        done(QDialog::Accepted);
    }

    QString m_chosen;
};

QFileDialog* makeOpenProjectDialog(QWidget* parent)
{
    auto* dialog = new ProjectFileDialog(parent, QObject::tr("Open Project"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters(
        {QObject::tr("Ovlin projects (*.ovlin document.json *.json)"), QObject::tr("All files (*)")});
    dialog->setDirectory(startFolder(DialogKind::openProject, documentsFolder()));
    return dialog;
}

QFileDialog* makeSaveProjectDialog(QWidget* parent, const QString& suggestedName)
{
    auto* dialog = new ProjectFileDialog(parent, QObject::tr("Save Project"));
    // Replacing is asked by the document, which also refuses what is not a project.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QObject::tr("Ovlin projects (*.ovlin)"));
    dialog->setDirectory(startFolder(DialogKind::saveProject, documentsFolder()));
    dialog->selectFile(withOvlinPackageExtension(suggestedName));
    return dialog;
}

// Shows `dialog` window-modal over its parent without a nested event loop; `answer` gets the
// dialog when it finishes accepted, and the dialog goes away afterwards.
void openThenAnswer(QFileDialog* dialog, std::function<void(QFileDialog*, bool accepted)> answer)
{
    dialog->setWindowModality(dialog->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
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
        openThenAnswer(makeOpenProjectDialog(parent), [answer](QFileDialog* dialog, bool accepted) {
            const QString chosen = accepted ? static_cast<ProjectFileDialog*>(dialog)->chosen() : QString();
            rememberFolder(DialogKind::openProject, chosen);
            answer(chosen);
        });
    }

    void showSaveProject(QWidget* parent, const QString& suggestedName, PathAnswer answer) override
    {
        openThenAnswer(makeSaveProjectDialog(parent, suggestedName), [answer](QFileDialog* dialog, bool accepted) {
            const QString chosen = accepted ? static_cast<ProjectFileDialog*>(dialog)->chosen() : QString();
            rememberFolder(DialogKind::saveProject, chosen);
            answer(withOvlinPackageExtension(chosen));
        });
    }

    void showOpenImages(QWidget* parent, const QString& folder, int maxCount, PathsAnswer answer) override
    {
        auto* dialog = new QFileDialog(parent, QObject::tr("Import Images"), startFolder(DialogKind::openImages, folder));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setFileMode(maxCount > 1 ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        dialog->setNameFilter(QObject::tr(
            "Images (*.png *.jpg *.jpeg *.tif *.tiff *.gif *.webp *.bmp *.heic *.heif)"));
        openThenAnswer(dialog, [answer, maxCount](QFileDialog* finished, bool accepted) {
            const QStringList chosen = accepted ? finished->selectedFiles().mid(0, qMax(maxCount, 0)) : QStringList();
            rememberFolder(DialogKind::openImages, chosen.value(0));
            answer(chosen);
        });
    }

    void showSaveExport(QWidget* parent, const QString& name, const QString& filter, PathAnswer answer) override
    {
        auto* dialog = new QFileDialog(parent, QObject::tr("Export"));
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setNameFilter(filter);
        dialog->setDirectory(startFolder(DialogKind::saveExport, documentsFolder()));
        dialog->selectFile(name);
        openThenAnswer(dialog, [answer](QFileDialog* finished, bool accepted) {
            const QString chosen = accepted ? finished->selectedFiles().value(0) : QString();
            rememberFolder(DialogKind::saveExport, chosen);
            answer(chosen);
        });
    }
};

FileDialogs* installedDialogs = nullptr;

}

FileDialogs& FileDialogs::instance()
{
    static SystemFileDialogs system;
    return installedDialogs ? *installedDialogs : system;
}

void FileDialogs::setInstance(FileDialogs* dialogs)
{
    installedDialogs = dialogs;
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
    if (path.isEmpty() || path.endsWith(ovlinPackageExtension, Qt::CaseInsensitive))
        return path;
    return path + ovlinPackageExtension;
}
