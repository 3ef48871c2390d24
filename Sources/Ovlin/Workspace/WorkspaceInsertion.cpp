// The commands that put new content on the current page: a new element of a kind, a library
// asset, the font library's target, and pictures from files, photos and the clipboard. Each is
// one write of the current page, so one "Edit Page" step.

#include "Workspace/WorkspaceInsertion.h"

#include "Workspace/WorkspaceController.h"

#include <QPromise>
#include <memory>
#include <variant>

#include "Document/CompanyComicAssetLoader.h"
#include "Document/ImageImportService.h"
#include "Document/RunOnPool.h"
#include "Catalogs/ComicAssetCatalog.h"
#include "Catalogs/ComicScriptDragPayload.h"
#include "Model/EnumTable.h"

namespace {

CanvasPoint pageCenter(const ComicPage& page)
{
    return {page.width * 0.5, page.height * 0.5};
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
// panel), fitted to that panel; when no panel takes it, a new image element centred on `center`
// holds it. The id of the element that shows it.
QUuid placePicture(ComicPage& page, const QByteArray& picture, const std::optional<QUuid>& panelID,
                   CanvasPoint center)
{
    const ComicElement* target = page.panelForImage(panelID);
    const ComicImageContentMode mode = ImageImportService::suggestedContentMode(
        picture, target ? std::optional<CanvasSize>(target->frame.size) : std::nullopt);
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
    // Whether the first picture is the first file's: only that one may aim at a panel.
    bool firstFileRead = false;
};

// Normalises the files one after the other. With `stopAtFailure` the first file that fails ends
// the work with its sentence; otherwise failing files are left out.
NormalisedPictures normaliseFiles(const QStringList& files, bool stopAtFailure)
{
    NormalisedPictures result;
    for (const QString& file : files) {
        ImageImportService::PreparedImage prepared = ImageImportService::preparedImageData(file);
        if (prepared.failure) {
            if (!stopAtFailure)
                continue;
            result.failure = prepared.failure;
            return result;
        }
        result.pictures.append(prepared.data);
        if (&file == &files.first())
            result.firstFileRead = true;
    }
    return result;
}

// Normalises one picture that came as bytes or, decoded already, as an image; a failure ends it
// with its sentence.
NormalisedPictures normalisePicture(const WorkspaceInsertion::PastedPicture& picture)
{
    const ImageImportService::PreparedImage prepared
        = std::visit([](const auto& source) { return ImageImportService::preparedImageData(source); }, picture);
    NormalisedPictures result;
    if (prepared.failure)
        result.failure = prepared.failure;
    else
        result.pictures.append(prepared.data);
    return result;
}

// Runs `work` on the thread pool and `place` with its result on `owner`'s (the GUI) thread. The
// returned future finishes once `place` has run; when `owner` goes first, nothing is placed and
// the future is cancelled.
QFuture<void> normaliseThenPlace(QObject* owner, std::function<NormalisedPictures()> work,
                                 std::function<void(const NormalisedPictures&)> place)
{
    auto placed = std::make_shared<QPromise<void>>();
    placed->start();
    runOnPool(owner, std::move(work), [placed, place](const QFuture<NormalisedPictures>& normalised) {
        if (normalised.resultCount() > 0)
            place(normalised.result());
        placed->finish();
    });
    return placed->future();
}

// Writes the edited page through the current-page binding. False when the edit path did not take
// it: refused, or the page went away meanwhile.
bool writePage(const Binding<ComicPage>& current, const ComicPage& edited)
{
    if (current.get() == edited)
        return true;
    return current.set(edited).written();
}

QFuture<void> finishedFuture()
{
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

}

// --- Elements and library assets ---

bool WorkspaceInsertion::addElement(ComicElement element, CanvasPoint point)
{
    const Binding<ComicPage> current = currentPage();
    if (!current)
        return false;
    ComicPage page = current.get();
    if (element.kind == ComicElementKind::balloon)
        element.attachedPanelID = page.panelID(point);
    page.elements.append(element);
    if (!writePage(current, page))
        return false;
    m_state.selectAlone(element.id);
    return true;
}

bool WorkspaceInsertion::insertElement(ComicElementKind kind, std::optional<CanvasPoint> point)
{
    const Binding<ComicPage> current = currentPage();
    if (!current)
        return false;
    const CanvasPoint at = point.value_or(pageCenter(current.get()));
    return addElement(ComicElement::make(kind, at), at);
}

bool WorkspaceInsertion::insertAsset(const ComicAsset& asset, std::optional<CanvasPoint> point)
{
    const Binding<ComicPage> current = currentPage();
    if (!current)
        return false;
    ComicPage page = current.get();
    try {
        std::optional<QUuid> shown;
        if (asset.category == ComicAssetCategory::originalScene) {
            // A drop aims at the panel under the pointer, the command at the selected panel.
            const std::optional<QUuid> preferred =
                point ? page.panelID(*point)
                      : selectedPanelID(WorkspaceEditPath::firstElement(page, m_state.selectedElementID()));
            shown = page.placeImageInPanel(CompanyComicAssetLoader::data(asset), preferred,
                                           ComicImageContentMode::fill);
        }
        if (!shown) {
            ComicElement element = CompanyComicAssetLoader::makeElement(asset, point.value_or(pageCenter(page)));
            // Only a dropped balloon is attached, to the panel under the pointer.
            if (point && element.kind == ComicElementKind::balloon)
                element.attachedPanelID = page.panelID(*point);
            page.elements.append(element);
            shown = element.id;
        }
        if (!writePage(current, page))
            return false;
        m_state.selectAlone(*shown);
        return true;
    } catch (const ComicError& error) {
        // A drop is refused without a word; the command says why.
        if (!point)
            m_state.setErrorMessage(error.message());
        return false;
    }
}

bool WorkspaceInsertion::dropText(const QStringList& strings, CanvasPoint point)
{
    if (strings.isEmpty() || !currentPage())
        return false;
    // Only the first string counts.
    const QString& text = strings.first();
    static const QString assetPrefix = QStringLiteral("ovlin-asset:");
    if (const std::optional<ComicScriptDragPayload> line = ComicScriptDragPayload::decode(text))
        return addElement(line->makeCanvasElement(point), point);
    if (text.startsWith(assetPrefix)) {
        // Only the catalog turns an id into a file: the id never becomes a path itself.
        const std::optional<ComicAsset> asset = ComicAssetCatalog::asset(text.mid(assetPrefix.size()));
        return asset && insertAsset(*asset, point);
    }
    if (const std::optional<ComicElementKind> kind = enumFromRaw<ComicElementKind>(text))
        return insertElement(*kind, point);
    return false;
}

void WorkspaceInsertion::openArtFonts()
{
    bool keepsSelection = false;
    if (const Binding<ComicPage> current = currentPage()) {
        const ComicPage page = current.get();
        const ComicElement* selected = WorkspaceEditPath::firstElement(page, m_state.selectedElementID());
        keepsSelection = selected
            && (selected->kind == ComicElementKind::balloon || selected->kind == ComicElementKind::caption
                || selected->kind == ComicElementKind::lettering);
    }
    if (!keepsSelection)
        insertElement(ComicElementKind::lettering);
    m_state.setPresented(WorkspaceSheet::fontLibrary, true);
}

// --- Pictures ---

void WorkspaceInsertion::importChosenImages(const QStringList& files)
{
    m_state.setImportingImages(false);
    if (files.isEmpty())
        return;
    importImages(files);
}

QFuture<void> WorkspaceInsertion::importImages(const QStringList& files, std::optional<CanvasPoint> dropPoint)
{
    const Binding<ComicPage> current = currentPage();
    if (!current || files.isEmpty())
        return finishedFuture();
    // A drop aims its first file at the panel under the pointer on the page as it is now, before
    // any file lands; the Import command at the selected panel.
    const std::optional<QUuid> firstPanel = dropPoint
        ? current.get().panelID(*dropPoint)
        : selectedPanelID(WorkspaceEditPath::firstElement(current.get(), m_state.selectedElementID()));
    // The Import command stops at the first file that fails and says why; a drop skips such
    // files without a word.
    const bool stopAtFailure = !dropPoint;
    return normaliseThenPlace(
        &m_workspace, [files, stopAtFailure] { return normaliseFiles(files, stopAtFailure); },
        [this, firstPanel, dropPoint](const NormalisedPictures& normalised) {
            if (normalised.failure) {
                m_state.setErrorMessage(normalised.failure);
                return;
            }
            placePictures(normalised.pictures, normalised.firstFileRead ? firstPanel : std::nullopt, dropPoint);
        });
}

void WorkspaceInsertion::placePictures(const QList<QByteArray>& pictures, std::optional<QUuid> firstPanel,
                                        std::optional<CanvasPoint> dropPoint)
{
    const Binding<ComicPage> current = currentPage();
    if (!current || pictures.isEmpty())
        return;
    ComicPage page = current.get();
    QUuid last;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        // Only the first picture may go into the aimed-at panel; later ones look for empty ones.
        const std::optional<QUuid> preferred = i == 0 ? firstPanel : std::nullopt;
        last = placePicture(page, pictures[i], preferred, dropPoint.value_or(importGridPoint(i)));
        // Dropped files are written one at a time, each its own step, and selected in turn.
        if (dropPoint) {
            if (writePage(current, page))
                m_state.selectAlone(last);
            page = current.get();
        }
    }
    if (!dropPoint && writePage(current, page))
        m_state.selectAlone(last);
}

QFuture<void> WorkspaceInsertion::importPhotoPickerItems(const QStringList& items)
{
    return normaliseThenPlace(
        &m_workspace, [items] { return normaliseFiles(items, false); },
        [this](const NormalisedPictures& normalised) {
            importImageData(normalised.pictures);
            // Emptied, so that the same photos can be picked again.
            m_state.setPhotoPickerItems({});
        });
}

QFuture<void> WorkspaceInsertion::importPastedPicture(PastedPicture picture)
{
    return normaliseThenPlace(
        &m_workspace, [picture = std::move(picture)] { return normalisePicture(picture); },
        [this](const NormalisedPictures& normalised) {
            if (normalised.failure) {
                m_state.setErrorMessage(normalised.failure);
                return;
            }
            importImageData(normalised.pictures);
        });
}

void WorkspaceInsertion::importImageData(const QList<QByteArray>& pictures)
{
    const Binding<ComicPage> current = currentPage();
    if (!current)
        return;
    ComicPage page = current.get();
    QSet<QUuid> placed;
    for (const QByteArray& picture : pictures)
        placed.insert(placePicture(page, picture, std::nullopt, pageCenter(page)));
    if (writePage(current, page))
        m_state.setSelectedElementIDs(placed);
}
