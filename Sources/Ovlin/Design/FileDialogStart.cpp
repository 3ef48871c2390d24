/*
 * Picks the folder and name a file dialog opens with. Each kind of dialog lists its candidate
 * folders in order of preference, and `firstFolder()` takes the first that exists, or else the
 * home folder. The only thing remembered between dialogs is the folder of the last import.
 */
#include "FileDialogStart.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "Design/FileDialogs.h"

FileDialogStarts::FileDialogStarts(Places places, LastProject lastProject)
    : m_places(std::move(places)), m_lastProject(std::move(lastProject))
{
}

FileDialogStart FileDialogStarts::besideProject(const QString& projectPath, const QString& name) const
{
    // The callback is optional, and calling an empty `std::function` would throw.
    const QString lastProject = m_lastProject ? m_lastProject() : QString();
    return {firstFolder({holdingFolder(projectPath), holdingFolder(lastProject), m_places.documents}), asFileName(name)};
}

FileDialogStart FileDialogStarts::forImages(ImageDialogKind kind) const
{
    if (kind == ImageDialogKind::photos)
        return {firstFolder({m_places.pictures}), {}};
    // Before the first import this is empty, so the dialog starts in the home folder.
    return {firstFolder({m_lastImportFolder}), {}};
}

void FileDialogStarts::imagesImported(const QStringList& files)
{
    if (!files.isEmpty())
        m_lastImportFolder = holdingFolder(files.first());
}

QString FileDialogStarts::holdingFolder(const QString& path)
{
    if (path.isEmpty())
        return {};
    // Cleaning drops a trailing slash; with it, `absolutePath()` would return the path itself
    // instead of its parent.
    const QString folder = QFileInfo(QDir::cleanPath(path)).absolutePath();
    const QStringList parts = folder.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // Scanning from the root finds the outermost package. For "/home/a/P/images/x.png" with P
        // a package, the parts are "", "home", "a", "P", "images"; P is at 3, and the first three
        // join to "/home/a". At index 1 the join would give an empty string, so the root is
        // returned.
        if (parts[i].endsWith(ovlinPackageExtension, Qt::CaseInsensitive))
            return i <= 1 ? QStringLiteral("/") : parts.first(i).join(QLatin1Char('/'));
    }
    return folder;
}

QString FileDialogStarts::asFileName(const QString& name)
{
    QString fileName = name;
    // "Part 1/2" becomes "Part 1-2".
    fileName.replace(QLatin1Char('/'), QLatin1Char('-'));
    return fileName;
}

QString FileDialogStarts::firstFolder(std::initializer_list<QString> candidates) const
{
    for (const QString& folder : candidates) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return QDir::cleanPath(folder);
    }
    return m_places.home;
}

FileDialogStarts& FileDialogStarts::shared()
{
    static FileDialogStarts starts({QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                    QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                    QDir::homePath()});
    return starts;
}
