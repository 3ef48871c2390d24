#include "ComicProjectPackage.h"

#include <QSet>

#include "ComicEnvironment.h"
#include "ComicProjectJSON.h"
#include "ComicProjectValidation.h"

namespace {

using namespace ComicProjectPackage;

const QString assetExtension = QStringLiteral(".image");

// --- Writing ------------------------------------------------------------------------------

// Clears what load validation would refuse in a page element's references. Everything else an
// operation could get wrong is the operation's to prevent; these two are references that an
// edit elsewhere (a removed panel, a cleared image) can leave dangling.
void dropDanglingReferences(ComicPage& page)
{
    QSet<QUuid> panels;
    for (const ComicElement& element : page.elements) {
        if (element.kind == ComicElementKind::panel)
            panels.insert(element.id);
    }
    for (ComicElement& element : page.elements) {
        if (element.attachedPanelID
            && (element.kind != ComicElementKind::balloon || !panels.contains(*element.attachedPanelID)))
            element.attachedPanelID.reset();
        if (element.imageStoragePath && !element.imageData)
            element.imageStoragePath.reset();
    }
}

// The "Assets" folder being built. Each image gets the name of its element's id; a second
// element with the same id keeps that name only when it holds the same bytes, so that no image
// is ever replaced by another element's.
class AssetFolder {
public:
    // Stores the element's bytes and points the element at them.
    void take(ComicElement& element)
    {
        const QString name = nameFor(element.id, *element.imageData);
        m_files.insert(name, FileTree::file(*element.imageData, name));
        element.imageStoragePath = assetsFolderName + QLatin1Char('/') + name;
        element.imageData.reset();
    }

    FileTree tree() const { return FileTree::directory(m_files, assetsFolderName); }

private:
    QString nameFor(const QUuid& id, const QByteArray& bytes) const
    {
        const QString stem = id.toString(QUuid::WithoutBraces).toLower();
        QString name = stem + assetExtension;
        for (int copy = 2; holdsOtherBytes(name, bytes); ++copy)
            name = stem + QLatin1Char('-') + QString::number(copy) + assetExtension;
        return name;
    }

    bool holdsOtherBytes(const QString& name, const QByteArray& bytes) const
    {
        const auto it = m_files.constFind(name);
        return it != m_files.cend() && it->regularFileContents() != bytes;
    }

    FileTree::Children m_files;
};

void moveImagesToAssets(QList<ComicElement>& elements, AssetFolder& assets)
{
    for (ComicElement& element : elements) {
        if (element.imageData)
            assets.take(element);
    }
}

FileTree regularFile(const QByteArray& bytes, const QString& name)
{
    return FileTree::file(bytes, name);
}

// --- Reading ------------------------------------------------------------------------------

std::optional<QByteArray> documentIn(const std::optional<FileTree>& folder)
{
    if (!folder)
        return std::nullopt;
    const std::optional<FileTree> document = folder->child(documentFileName);
    if (!document)
        return std::nullopt;
    return document->regularFileContents();
}

// Decodes one copy of the document: strict reading, a newer version refused, an older one
// migrated.
ComicProject readDocument(const QByteArray& bytes)
{
    return ComicProjectJSON::decodeDocument(bytes);
}

// The main copy when it can be used, else the recovery copy, whose failure is the one reported.
ComicProject readPackageDocument(const FileTree& package)
{
    const std::optional<QByteArray> main = documentIn(package);
    const std::optional<QByteArray> recovery = documentIn(package.child(recoveryFolderName));
    if (main) {
        try {
            return readDocument(*main);
        } catch (const ComicError&) {
            // The recovery copy decides.
        }
    }
    if (!recovery)
        throw PackageError::corruptManifest();
    return readDocument(*recovery);
}

// The name an image is looked up by: the last non-empty piece of its storage path. The folders
// written in the path are not looked at, so no path can lead outside "Assets".
std::optional<QString> assetName(const QString& storagePath)
{
    const QStringList pieces = storagePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    const QString& name = pieces.last();
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return std::nullopt;
    return name;
}

class AssetLookup {
public:
    explicit AssetLookup(const FileTree& package)
    {
        if (const std::optional<FileTree> folder = package.child(assetsFolderName)) {
            if (std::optional<FileTree::Children> children = folder->children())
                m_files = std::move(*children);
        }
    }

    // Puts the bytes of the element's asset back into the element; leaves it as it is when it
    // already has bytes, has no storage path, or its file is absent or unreadable.
    void hydrate(ComicElement& element) const
    {
        if (element.imageData || !element.imageStoragePath)
            return;
        const std::optional<QString> name = assetName(*element.imageStoragePath);
        if (!name)
            return;
        if (const std::optional<FileTree> file = find(*name))
            element.imageData = file->regularFileContents();
    }

    void hydrate(QList<ComicElement>& elements) const
    {
        for (ComicElement& element : elements)
            hydrate(element);
    }

private:
    std::optional<FileTree> find(const QString& name) const
    {
        const auto it = m_files.constFind(name);
        if (it != m_files.cend())
            return *it;
        for (const FileTree& file : m_files) {
            if (file.preferredFilename() == name || file.filename() == name)
                return file;
        }
        return std::nullopt;
    }

    FileTree::Children m_files;
};

}

namespace ComicProjectPackage {

FileTree encode(const ComicProject& project, const std::optional<QByteArray>& previewData)
{
    ComicProject copy = project;
    copy.migrateToCurrentFormat();
    copy.modifiedAt = ComicClock::now();

    AssetFolder assets;
    for (ComicPage& page : copy.pages) {
        dropDanglingReferences(page);
        moveImagesToAssets(page.elements, assets);
    }
    if (copy.masterPages) {
        for (ComicMasterPage& masterPage : *copy.masterPages)
            moveImagesToAssets(masterPage.elements, assets);
    }

    const QByteArray document = ComicProjectJSON::encodeDocument(copy);

    FileTree::Children entries;
    entries.insert(documentFileName, regularFile(document, documentFileName));
    entries.insert(assetsFolderName, assets.tree());
    entries.insert(recoveryFolderName,
                   FileTree::directory({{documentFileName, regularFile(document, documentFileName)}},
                                       recoveryFolderName));
    if (previewData)
        entries.insert(previewFileName, regularFile(*previewData, previewFileName));
    return FileTree::directory(entries);
}

ComicProject decode(const FileTree& tree)
{
    if (tree.isRegularFile()) {
        const std::optional<QByteArray> bytes = tree.regularFileContents();
        if (!bytes)
            throw PackageError::missingManifest();
        ComicProject project = readDocument(*bytes);
        project.validateForLoading();
        return project;
    }
    if (!tree.children())
        throw PackageError::missingManifest();

    ComicProject project = readPackageDocument(tree);
    const AssetLookup assets(tree);
    for (ComicPage& page : project.pages)
        assets.hydrate(page.elements);
    if (project.masterPages) {
        for (ComicMasterPage& masterPage : *project.masterPages)
            assets.hydrate(masterPage.elements);
    }
    project.validateForLoading();
    return project;
}

}
