#include "FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

bool isPackageFolder(const QString& path)
{
    return path.endsWith(ovlinPackageExtension, Qt::CaseInsensitive) && QFileInfo(path).isDir();
}

// The file manager shows a package as an ordinary folder; entering one in the dialog (a double
// click, or typing its name) chooses it instead of listing its insides.
class ProjectOpenDialog : public QFileDialog {
public:
    explicit ProjectOpenDialog(QWidget* parent) : QFileDialog(parent, tr("Open Project"))
    {
        setOption(QFileDialog::DontUseNativeDialog);
        setFileMode(QFileDialog::ExistingFile);
        setAcceptMode(QFileDialog::AcceptOpen);
        setNameFilters({tr("Ovlin projects (*.ovlin document.json *.json)"), tr("All files (*)")});
        setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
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

class SystemFileDialogs : public FileDialogs {
public:
    QString openProject(QWidget* parent) override
    {
        ProjectOpenDialog dialog(parent);
        dialog.setWindowModality(Qt::WindowModal);
        return dialog.exec() == QDialog::Accepted ? dialog.chosen() : QString();
    }

    QString saveProject(QWidget* parent, const QString& suggestedName) override
    {
        QFileDialog dialog(parent, QObject::tr("Save Project"));
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // Replacing is asked by the document, which also refuses what is not a project.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(QObject::tr("Ovlin projects (*.ovlin)"));
        dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        dialog.selectFile(withOvlinPackageExtension(suggestedName));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return withOvlinPackageExtension(dialog.selectedFiles().first());
    }

    QStringList openImages(QWidget* parent, const QString& startFolder, int maxCount) override
    {
        QFileDialog dialog(parent, QObject::tr("Import Images"), startFolder);
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setFileMode(maxCount > 1 ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        dialog.setNameFilter(QObject::tr(
            "Images (*.png *.jpg *.jpeg *.tif *.tiff *.gif *.webp *.bmp *.heic *.heif)"));
        if (dialog.exec() != QDialog::Accepted)
            return {};
        return dialog.selectedFiles().mid(0, qMax(maxCount, 0));
    }

    QString saveExport(QWidget* parent, const QString& name, const QString& filter) override
    {
        QFileDialog dialog(parent, QObject::tr("Export"));
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(filter);
        dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        dialog.selectFile(name);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().first();
    }
};

FileDialogs* installed = nullptr;

}

FileDialogs& FileDialogs::instance()
{
    static SystemFileDialogs system;
    return installed ? *installed : system;
}

void FileDialogs::setInstance(FileDialogs* dialogs)
{
    installed = dialogs;
}

QString withOvlinPackageExtension(const QString& path)
{
    if (path.isEmpty() || path.endsWith(ovlinPackageExtension, Qt::CaseInsensitive))
        return path;
    return path + ovlinPackageExtension;
}
