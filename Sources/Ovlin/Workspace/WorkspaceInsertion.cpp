// The commands that put new content on the current page: a new element of a kind, a library
// asset, the font library's target, and pictures from files, photos and the clipboard. Each is
// one write of the current page, so one "Edit Page" step.

#include "Workspace/WorkspaceController.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>
#include <limits>
#include <memory>

#include "App/CompanyComicAssetLoader.h"
#include "App/FileDialogs.h"
#include "App/ImageImportService.h"

namespace {

CanvasPoint pageCenter(const ComicPage& page)
{
    return {page.width * 0.5, page.height * 0.5};
}

const ComicElement* firstEmptyPanel(const ComicPage& page)
{
    for (const ComicElement& element : page.elements) {
        if (element.kind == ComicElementKind::panel && !element.imageData)
            return &element;
    }
    return nullptr;
}

// The selected element's id when it is a panel.
std::optional<QUuid> selectedPanelID(const ComicElement* selected)
{
    if (selected && selected->kind == ComicElementKind::panel)
        return selected->id;
    return std::nullopt;
}

// Where the i-th file of an import lands when no panel takes it: two columns of three rows in
// page points from the top-left corner, whatever the page size, and round again from the seventh.
CanvasPoint importGridPoint(qsizetype index)
{
    const double x = index % 2 == 0 ? 160 : 410;
    const double y = 150 + 190 * double((index / 2) % 3);
    return {x, y};
}

// Puts the picture into `panelID` (or, without one or when it is no panel, into the first empty
// panel); when no panel takes it, a new image element centred on `center` holds it. The id of the
// element that shows it.
QUuid placePicture(ComicPage& page, const QByteArray& picture, const std::optional<QUuid>& panelID,
                   std::optional<CanvasSize> target, CanvasPoint center)
{
    const ComicImageContentMode mode = ImageImportService::suggestedContentMode(picture, target);
    if (const std::optional<QUuid> filled = page.placeImageInPanel(picture, panelID, mode))
        return *filled;
    ComicElement element = ComicElement::make(ComicElementKind::image, center);
    element.replaceImageData(picture, mode);
    page.elements.append(element);
    return element.id;
}

// What a background import hands back to the GUI thread.
struct NormalisedPictures {
    QList<QByteArray> pictures;
    // The sentence of the first failure, when the import stops at it.
    std::optional<QString> failure;
};

// Normalises the files one after the other. With `stopAtFailure` the first file that fails ends
// the work with its sentence; otherwise failing files are left out.
NormalisedPictures normaliseFiles(const QStringList& files, bool stopAtFailure)
{
    NormalisedPictures result;
    for (const QString& file : files) {
        try {
            result.pictures.append(ImageImportService::normalizedImageData(
                file, ImageImportService::defaultMaximumPixelSize));
        } catch (const ComicError& error) {
            if (stopAtFailure) {
                result.failure = error.message();
                return result;
            }
        } catch (const std::exception&) {
            if (stopAtFailure) {
                result.failure = ImageImportService::ImportError::description(
                    ImageImportService::ImportError::Case::unreadableImage);
                return result;
            }
        }
    }
    return result;
}

// Runs `work` on the thread pool and `place` with its result on `owner`'s (the GUI) thread. The
// returned future finishes once `place` has run; when `owner` goes first, nothing is placed and
// the future is cancelled.
QFuture<void> normaliseThenPlace(QObject* owner, std::function<NormalisedPictures()> work,
                                 std::function<void(const NormalisedPictures&)> place)
{
    auto normalising = std::make_shared<QPromise<NormalisedPictures>>();
    auto placed = std::make_shared<QPromise<void>>();
    placed->start();
    auto* watcher = new QFutureWatcher<NormalisedPictures>(owner);
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner, [watcher, placed, place] {
        watcher->deleteLater();
        if (watcher->future().resultCount() > 0)
            place(watcher->result());
        placed->finish();
    });
    watcher->setFuture(normalising->future());
    normalising->start();
    QThreadPool::globalInstance()->start([normalising, work = std::move(work)] {
        normalising->addResult(work());
        normalising->finish();
    });
    return placed->future();
}

// Writes the edited page through the current-page binding. False when the edit path refused it:
// the page changed, yet the project stayed as it was.
bool writePage(const WorkspaceController& workspace, const Binding<ComicPage>& current,
               const ComicPage& edited)
{
    if (current.get() == edited)
        return true;
    const ComicProject before = workspace.project();
    current.set(edited);
    return !(workspace.project() == before);
}

QFuture<void> finishedFuture()
{
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

// The folder the file importer opens in: where the last import came from, at first the home
// folder. Shared by the windows of the process, as the desktop's own dialogs do.
QString& lastImportFolder()
{
    static QString folder = QDir::homePath();
    return folder;
}

}

// --- Elements and library assets ---

void WorkspaceController::selectAlone(const QUuid& id)
{
    setSelectedElementID(id);
    setSelectedElementIDs({id});
}

void WorkspaceController::insertElement(ComicElementKind kind)
{
    const Binding<ComicPage> current = currentPage();
    if (!current)
        return;
    ComicPage page = current.get();
    const CanvasPoint center = pageCenter(page);
    ComicElement element = ComicElement::make(kind, center);
    if (kind == ComicElementKind::balloon)
        element.attachedPanelID = page.panelID(center);
    page.elements.append(element);
    if (writePage(*this, current, page))
        selectAlone(element.id);
}

void WorkspaceController::insertAsset(const ComicAsset& asset)
{
    const Binding<ComicPage> current = currentPage();
    if (!current)
        return;
    ComicPage page = current.get();
    try {
        std::optional<QUuid> shown;
        if (asset.category == ComicAssetCategory::originalScene) {
            const QByteArray picture = CompanyComicAssetLoader::data(asset);
            shown = page.placeImageInPanel(picture, selectedPanelID(firstElement(page, m_selectedElementID)),
                                           ComicImageContentMode::fill);
        }
        if (!shown) {
            const ComicElement element = CompanyComicAssetLoader::makeElement(asset, pageCenter(page));
            page.elements.append(element);
            shown = element.id;
        }
        if (writePage(*this, current, page))
            selectAlone(*shown);
    } catch (const ComicError& error) {
        setErrorMessage(error.message());
    }
}

void WorkspaceController::openArtFonts()
{
    bool keepsSelection = false;
    if (const Binding<ComicPage> current = currentPage()) {
        const ComicPage page = current.get();
        const ComicElement* selected = firstElement(page, m_selectedElementID);
        keepsSelection = selected
            && (selected->kind == ComicElementKind::balloon || selected->kind == ComicElementKind::caption
                || selected->kind == ComicElementKind::lettering);
    }
    if (!keepsSelection)
        insertElement(ComicElementKind::lettering);
    setFontLibraryPresented(true);
}

Binding<std::optional<QString>> WorkspaceController::selectedFont()
{
    if (!m_selectedPageID || !m_selectedElementID)
        return {};
    const QUuid pageID = *m_selectedPageID;
    const QUuid elementID = *m_selectedElementID;
    const ComicPage* page = firstPage(project(), pageID);
    if (!page || !firstElement(*page, elementID))
        return {};
    return Binding<std::optional<QString>>(
        [this, pageID, elementID]() -> std::optional<QString> {
            const ComicPage* page = firstPage(project(), pageID);
            const ComicElement* element = page ? firstElement(*page, elementID) : nullptr;
            return element ? element->fontName : std::nullopt;
        },
        [this, pageID, elementID](const std::optional<QString>& fontName) {
            const ComicPage* page = firstPage(project(), pageID);
            if (!page || !firstElement(*page, elementID))
                return;
            // A font chosen in the library is stored at once, stamped, and is no undo step.
            commitEdit(QString(), Recording::stampOnly, [&](ComicProject& edited) {
                for (ComicElement& element : firstPage(edited, pageID)->elements) {
                    if (element.id == elementID) {
                        element.fontName = fontName;
                        break;
                    }
                }
            });
        });
}

// --- Pictures ---

void WorkspaceController::chooseImagesToImport(QWidget* parent)
{
    QPointer<WorkspaceController> self = this;
    FileDialogs::openImages(parent, lastImportFolder(), std::numeric_limits<int>::max(),
                            [self](const QStringList& files) {
                                if (self)
                                    self->importChosenImages(files);
                            });
}

void WorkspaceController::importChosenImages(const QStringList& files)
{
    setImportingImages(false);
    if (files.isEmpty())
        return;
    lastImportFolder() = QFileInfo(files.first()).absolutePath();
    importImages(files);
}

QFuture<void> WorkspaceController::importImages(const QStringList& files)
{
    if (!currentPage() || files.isEmpty())
        return finishedFuture();
    return normaliseThenPlace(
        this, [files] { return normaliseFiles(files, true); },
        [this](const NormalisedPictures& normalised) {
            if (normalised.failure) {
                setErrorMessage(normalised.failure);
                return;
            }
            const Binding<ComicPage> current = currentPage();
            if (!current)
                return;
            ComicPage page = current.get();
            // Only the first file may go into the selected panel; later ones look for empty ones.
            std::optional<QUuid> preferred = selectedPanelID(firstElement(page, m_selectedElementID));
            QUuid last;
            for (qsizetype i = 0; i < normalised.pictures.size(); ++i) {
                const ComicElement* target = preferred ? firstElement(page, preferred) : firstEmptyPanel(page);
                const std::optional<CanvasSize> targetSize =
                    target ? std::optional<CanvasSize>(target->frame.size) : std::nullopt;
                last = placePicture(page, normalised.pictures[i], preferred, targetSize,
                                    importGridPoint(i));
                preferred.reset();
            }
            if (writePage(*this, current, page))
                selectAlone(last);
        });
}

QFuture<void> WorkspaceController::importPhotoPickerItems(const QStringList& items)
{
    return normaliseThenPlace(
        this, [items] { return normaliseFiles(items, false); },
        [this](const NormalisedPictures& normalised) {
            importImageData(normalised.pictures);
            // Emptied, so that the same photos can be picked again.
            setPhotoPickerItems({});
        });
}

void WorkspaceController::importImageData(const QList<QByteArray>& pictures)
{
    const Binding<ComicPage> current = currentPage();
    if (!current)
        return;
    ComicPage page = current.get();
    QSet<QUuid> placed;
    for (const QByteArray& picture : pictures) {
        const ComicElement* empty = firstEmptyPanel(page);
        const std::optional<QUuid> panelID = empty ? std::optional<QUuid>(empty->id) : std::nullopt;
        const std::optional<CanvasSize> target =
            empty ? std::optional<CanvasSize>(empty->frame.size) : std::nullopt;
        placed.insert(placePicture(page, picture, panelID, target, pageCenter(page)));
    }
    if (writePage(*this, current, page))
        setSelectedElementIDs(placed);
}
