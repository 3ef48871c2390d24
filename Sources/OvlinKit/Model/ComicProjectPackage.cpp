#include "ComicProjectPackage.h"

#include <QHash>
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
    // Only the elements that hold such a reference are written; the others stay shared with the
    // project being saved.
    page.elements.writeWhere(
        [&panels](const ComicElement& element) {
            return element.attachedPanelID
                && (element.kind != ComicElementKind::balloon || !panels.contains(*element.attachedPanelID));
        },
        [](ComicElement& element) { element.attachedPanelID.reset(); });
    page.elements.writeWhere([](const ComicElement& element) { return element.imageStoragePath && !element.imageData; },
                             [](ComicElement& element) { element.imageStoragePath.reset(); });
}

// The "Assets" folder being built. Each image gets the name of its element's id; a second
// element with the same id keeps that name only when it holds the same bytes, so that no image
// is ever replaced by another element's. Naming looks each image up by its bytes, so that many
// elements sharing an id cost no more than as many with ids of their own.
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
    // The names given so far to the images of one id.
    struct Names {
        QHash<QByteArray, QString> byBytes;
        int copies = 0;
    };

    QString nameFor(const QUuid& id, const QByteArray& bytes)
    {
        const QString stem = id.toString(QUuid::WithoutBraces).toLower();
        Names& names = m_namesByStem[stem];
        if (const auto it = names.byBytes.constFind(bytes); it != names.byBytes.cend())
            return *it;
        ++names.copies;
        const QString name = names.copies == 1
            ? stem + assetExtension
            : stem + QLatin1Char('-') + QString::number(names.copies) + assetExtension;
        names.byBytes.insert(bytes, name);
        return name;
    }

    FileTree::Children m_files;
    QHash<QString, Names> m_namesByStem;
};

void moveImagesToAssets(ComicElementList& elements, AssetFolder& assets)
{
    elements.writeWhere([](const ComicElement& element) { return element.imageData.has_value(); },
                        [&assets](ComicElement& element) { assets.take(element); });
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
// The recovery copy is read only when it is needed: it is as large as the main copy.
ComicProject readPackageDocument(const FileTree& package, const std::optional<QByteArray>& main)
{
    if (main) {
        try {
            return readDocument(*main);
        } catch (const ComicError&) {
            // The recovery copy decides.
        }
    }
    const std::optional<QByteArray> recovery = documentIn(package.child(recoveryFolderName));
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

// Attaches the images the document names, reading each asset file only then, within the
// load limits: the page images as validation counts them (each file at most one image's limit,
// all of them together at most the project's), the master page images within their own limits.
// Files the document does not name are never read, so a package that passes validation opens
// however many other files "Assets" holds.
class AssetLookup {
public:
    explicit AssetLookup(const FileTree& package)
    {
        if (const std::optional<FileTree> folder = package.child(assetsFolderName)) {
            if (std::optional<FileTree::Children> children = folder->children())
                m_files = std::move(*children);
        }
        // The files by their preferred file name and their file name, the first in folder order
        // winning: the lookup's fallback, indexed once.
        for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
            for (const QString& name : {it->preferredFilename(), it->filename()}) {
                if (!name.isEmpty() && !m_byFileName.contains(name))
                    m_byFileName.insert(name, it.key());
            }
        }
    }

    void hydratePage(ComicElementList& elements)
    {
        for (ComicElement& element : elements.forWriting()) {
            const std::optional<QString> key = assetKey(element);
            if (!key)
                continue;
            if (m_files.value(*key).fileSize() > ComicProject::maximumEmbeddedImageBytes)
                continue; // left without bytes: validation reports the image as missing
            if (const std::optional<QByteArray> bytes = load(*key)) {
                m_pageImageBytes += bytes->size();
                if (m_pageImageBytes > ComicProject::maximumProjectImageBytes)
                    throw ComicProjectValidationError::projectImagesTooLarge();
                element.imageData = bytes;
            }
        }
    }

    // The images of the first page shown before the whole project is read: attached like a
    // page's, and read into the same store, so that the whole reads no file twice. The totals
    // are left to the whole project's hydratePage().
    void hydrateFirstPage(ComicElementList& elements)
    {
        for (ComicElement& element : elements.forWriting()) {
            const std::optional<QString> key = assetKey(element);
            if (!key || m_files.value(*key).fileSize() > ComicProject::maximumEmbeddedImageBytes)
                continue;
            if (const std::optional<QByteArray> bytes = load(*key))
                element.imageData = bytes;
        }
    }

    // A master page element whose image cannot be attached loads without it.
    void hydrateMaster(ComicElementList& elements)
    {
        for (ComicElement& element : elements.forWriting()) {
            const std::optional<QString> key = assetKey(element);
            if (!key)
                continue;
            const qint64 size = m_files.value(*key).fileSize();
            if (size > ComicProject::maximumEmbeddedImageBytes
                || m_masterImageBytes + size > ComicProject::maximumMasterPageImageBytes)
                continue;
            if (const std::optional<QByteArray> bytes = load(*key)) {
                if (m_masterImageBytes + bytes->size() > ComicProject::maximumMasterPageImageBytes)
                    continue;
                m_masterImageBytes += bytes->size();
                element.imageData = bytes;
            }
        }
    }

private:
    // The key in "Assets" of the element's file: nothing when the element already has bytes,
    // has no storage path, or no file answers to it.
    std::optional<QString> assetKey(const ComicElement& element) const
    {
        if (element.imageData || !element.imageStoragePath)
            return std::nullopt;
        const std::optional<QString> name = assetName(*element.imageStoragePath);
        if (!name)
            return std::nullopt;
        if (m_files.contains(*name))
            return name;
        if (const auto it = m_byFileName.constFind(*name); it != m_byFileName.cend())
            return *it;
        return std::nullopt;
    }

    // Each file is read once; elements naming the same file share its bytes.
    std::optional<QByteArray> load(const QString& key)
    {
        if (const auto it = m_loaded.constFind(key); it != m_loaded.cend())
            return *it;
        std::optional<QByteArray> bytes = m_files.value(key).regularFileContents();
        if (bytes)
            m_loaded.insert(key, *bytes);
        return bytes;
    }

    FileTree::Children m_files;
    QHash<QString, QString> m_byFileName;
    QHash<QString, QByteArray> m_loaded;
    qint64 m_pageImageBytes = 0;
    qint64 m_masterImageBytes = 0;
};

// The images of the first page and of the master page it shows.
void hydrateFirstPage(ComicProject& project, AssetLookup& assets)
{
    ComicPage& page = project.pages.first();
    assets.hydrateFirstPage(page.elements);
    if (page.masterPageID && project.masterPages) {
        for (ComicMasterPage& master : *project.masterPages) {
            if (master.id == *page.masterPageID)
                assets.hydrateFirstPage(master.elements);
        }
    }
}

// The first page is cut from the beginning of the document, read on its own, so that a large
// document's first page is shown before the rest of its text has even been read. The beginning
// read grows until it holds that page; a first page that the largest of them does not hold is
// not offered.
constexpr qint64 firstPageHeadBytes = 256 * 1024;
constexpr qint64 largestFirstPageHeadBytes = 16 * 1024 * 1024;

std::optional<QByteArray> firstPageOfHead(const FileTree& document)
{
    for (qint64 length = firstPageHeadBytes; length <= largestFirstPageHeadBytes; length *= 8) {
        const std::optional<QByteArray> head = document.regularFileHead(length);
        if (!head)
            return std::nullopt;
        if (std::optional<QByteArray> cut = ComicProjectJSON::firstPageDocument(*head))
            return cut;
        if (head->size() < length)
            return std::nullopt; // the whole document was read: it has no first page to cut
    }
    return std::nullopt;
}

// Hands the first page of the document on before the whole is decoded: the document cut down to
// that page (`cut`), decoded and checked as strictly as the whole, with its images. Whatever goes
// wrong here is left for the whole document to report (or to recover from): only a page that
// would also load on its own is offered.
void offerFirstPage(const std::optional<QByteArray>& cut, AssetLookup* assets, const FirstPageHandler& firstPageRead)
{
    if (!cut)
        return;
    ComicProject firstPage;
    try {
        firstPage = readDocument(*cut);
        if (assets && !firstPage.pages.isEmpty())
            hydrateFirstPage(firstPage, *assets);
        firstPage.validateForLoading();
    } catch (const ComicError&) {
        return;
    }
    firstPageRead(firstPage);
}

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

ComicProject decode(const FileTree& tree, const FirstPageHandler& firstPageRead)
{
    if (tree.isRegularFile()) {
        const std::optional<QByteArray> bytes = tree.regularFileContents();
        if (!bytes)
            throw PackageError::missingManifest();
        if (firstPageRead)
            offerFirstPage(ComicProjectJSON::firstPageDocument(*bytes), nullptr, firstPageRead);
        ComicProject project = readDocument(*bytes);
        project.validateForLoading();
        return project;
    }
    if (!tree.children())
        throw PackageError::missingManifest();

    AssetLookup assets(tree);
    const std::optional<FileTree> mainFile = tree.child(documentFileName);
    if (mainFile && firstPageRead)
        offerFirstPage(firstPageOfHead(*mainFile), &assets, firstPageRead);
    const std::optional<QByteArray> main = mainFile ? mainFile->regularFileContents() : std::nullopt;
    ComicProject project = readPackageDocument(tree, main);
    for (ComicPage& page : project.pages)
        assets.hydratePage(page.elements);
    if (project.masterPages) {
        for (ComicMasterPage& masterPage : *project.masterPages)
            assets.hydrateMaster(masterPage.elements);
    }
    project.validateForLoading();
    return project;
}

}
