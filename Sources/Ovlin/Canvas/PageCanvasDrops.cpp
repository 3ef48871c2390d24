// What the page canvas does with dragged items dropped on it: image files from outside, and the
// texts of the application's own drag sources (script lines, library assets, element kinds).
// Everything dropped is outside input: texts are decoded strictly, only local regular files are
// read, and every page written goes through the page binding, whose owner checks it as a loaded
// file is checked. An item whose write was refused counts as not dropped.

#include "PageCanvasView.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <algorithm>
#include <exception>
#include <utility>

#include "App/CompanyComicAssetLoader.h"
#include "App/ImageImportService.h"
#include "Catalogs/ComicAssetCatalog.h"
#include "Catalogs/ComicScriptDragPayload.h"
#include "Model/EnumTable.h"

namespace {

const QString assetPrefix = QStringLiteral("ovlin-asset:");

bool hasLocalFile(const QList<QUrl>& urls)
{
    return std::any_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return url.isLocalFile(); });
}

// What the canvas takes from a drag: local file URLs, or text.
bool isAcceptable(const QMimeData* data)
{
    return data && ((data->hasUrls() && hasLocalFile(data->urls())) || data->hasText());
}

// The panel a file will go into: the preferred one when it is a panel on the page, else the
// backmost panel without an image.
const ComicElement* targetPanel(const ComicPage& page, const std::optional<QUuid>& preferred)
{
    if (preferred)
        if (const ComicElement* panel = PageCanvasSelection::findElement(page, *preferred); panel && panel->kind == ComicElementKind::panel)
            return panel;
    for (const ComicElement& element : page.elements)
        if (element.kind == ComicElementKind::panel && !element.imageData)
            return &element;
    return nullptr;
}

}

// ---- Dropped text ----

bool PageCanvasView::dropText(const QStringList& strings, CanvasPoint point)
{
    if (strings.isEmpty() || !m_inputs.page)
        return false;
    const QString& text = strings.first();
    ComicPage page = m_inputs.page.get();

    std::optional<ComicElement> made;
    if (const std::optional<ComicScriptDragPayload> line = ComicScriptDragPayload::decode(text)) {
        made = line->makeCanvasElement(point);
    } else if (text.startsWith(assetPrefix)) {
        // Only the catalog turns an id into a file: the id never becomes a path itself.
        const std::optional<ComicAsset> asset = ComicAssetCatalog::asset(text.mid(assetPrefix.size()));
        if (!asset)
            return false;
        if (asset->category == ComicAssetCategory::originalScene) {
            try {
                const QByteArray bytes = CompanyComicAssetLoader::data(*asset);
                const std::optional<QUuid> panel =
                    page.placeImageInPanel(bytes, page.panelID(point), ComicImageContentMode::fill);
                if (panel)
                    return writeDroppedPage(page, *panel);
            } catch (const ComicError&) {
                // An unreadable picture is as if no panel could take it: it becomes an element.
            }
        }
        try {
            made = CompanyComicAssetLoader::makeElement(*asset, point);
        } catch (const ComicError&) {
            return false;
        }
    } else if (const std::optional<ComicElementKind> kind = enumFromRaw<ComicElementKind>(text)) {
        made = ComicElement::make(*kind, point);
    } else {
        return false;
    }

    if (made->kind == ComicElementKind::balloon)
        made->attachedPanelID = page.panelID(point);
    page.elements.append(*made);
    return writeDroppedPage(page, made->id);
}

// ---- Dropped files ----

bool PageCanvasView::dropFiles(const QList<QUrl>& urls, CanvasPoint point)
{
    if (!m_inputs.page)
        return false;
    // Found before anything changes: later files must not aim at a panel the first one filled.
    const std::optional<QUuid> dropPanel = m_inputs.page.get().panelID(point);
    bool imported = false;
    for (qsizetype index = 0; index < urls.size(); ++index) {
        const QUrl& url = urls[index];
        // Only files on this machine are read; anything else counts as unreadable.
        if (!url.isLocalFile())
            continue;
        QByteArray data;
        try {
            data = ImageImportService::normalizedImageData(url.toLocalFile(),
                                                           ImageImportService::defaultMaximumPixelSize);
        } catch (const std::exception&) {
            continue;
        }
        ComicPage page = m_inputs.page.get();
        const std::optional<QUuid> preferred = index == 0 ? dropPanel : std::nullopt;
        const ComicElement* target = targetPanel(page, preferred);
        const ComicImageContentMode mode = ImageImportService::suggestedContentMode(
            data, target ? std::optional<CanvasSize>(target->frame.size) : std::nullopt);
        std::optional<QUuid> placed = page.placeImageInPanel(data, preferred, mode);
        if (!placed) {
            ComicElement image = ComicElement::make(ComicElementKind::image, point);
            image.replaceImageData(data, mode);
            page.elements.append(image);
            placed = image.id;
        }
        imported = writeDroppedPage(page, *placed) || imported;
    }
    return imported;
}

// ---- Writing ----

bool PageCanvasView::writeDroppedPage(const ComicPage& page, const QUuid& selectedID)
{
    writePage(page);
    // The owner may refuse the page (one that would not open again): read it back.
    const ComicPage stored = m_inputs.page.get();
    if (!stored.elements.isSharedWith(page.elements) && !(stored == page))
        return false;
    m_deferringReload = true;
    if (m_inputs.selectedElementIDs)
        m_inputs.selectedElementIDs.set({selectedID});
    if (m_inputs.selectedElementID)
        m_inputs.selectedElementID.set(selectedID);
    m_deferringReload = false;
    if (std::exchange(m_reloadPending, false))
        reload();
    return true;
}

// ---- Drag and drop events ----

void PageCanvasView::dragEnterEvent(QDragEnterEvent* event)
{
    // No highlight while hovering: the drop alone shows what happened.
    if (m_inputs.isInteractive && isAcceptable(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PageCanvasView::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_inputs.isInteractive && isAcceptable(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void PageCanvasView::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!m_inputs.isInteractive || !data) {
        event->ignore();
        return;
    }
    const CanvasPoint point = canvasPoint(event->position());
    bool accepted = false;
    // Files first: file managers send the same URIs as plain text too.
    if (data->hasUrls() && !data->urls().isEmpty())
        accepted = dropFiles(data->urls(), point);
    else if (data->hasText())
        accepted = dropText({data->text()}, point);
    if (accepted)
        event->acceptProposedAction();
    else
        event->ignore();
}
