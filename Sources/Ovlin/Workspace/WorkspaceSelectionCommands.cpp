// The commands that act on the selected elements of the current page (the Arrange menu, the
// style palette and the window's Delete and arrow keys). Each is one write of the current page
// under its own label; the page operations decide what they refuse (locked elements, too few
// elements, unsuitable kinds), and a refusal shows only as an unchanged page and no undo step.

#include "Editing/ComicArrangement.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceSelectionCommands.h"

namespace {

// The elements of the page whose ids are in `ids`, in drawing order.
QList<const ComicElement*> selectedElements(const ComicPage& page, const QSet<QUuid>& ids)
{
    QList<const ComicElement*> selected;
    for (const ComicElement& element : page.elements) {
        if (ids.contains(element.id))
            selected.append(&element);
    }
    return selected;
}

// The ids of `ids` that name an element of the page: an edit the edit path dropped (because the
// result would not open again) leaves ids that were never stored.
QSet<QUuid> onPage(const ComicPage& page, const QSet<QUuid>& ids)
{
    QSet<QUuid> found;
    for (const ComicElement& element : page.elements) {
        if (ids.contains(element.id))
            found.insert(element.id);
    }
    return found;
}

}

void WorkspaceSelectionCommands::duplicateSelectedElements()
{
    if (m_state.selectedElementIDs().isEmpty())
        return;
    const QSet<QUuid> selection = m_state.selectedElementIDs();
    QSet<QUuid> copies;
    updateCurrentPage(QStringLiteral("Duplicate Elements"), [&](ComicPage& page) {
        copies = page.duplicateElements(selection, {12, 12});
    });
    const Binding<ComicPage> current = currentPage();
    m_state.setSelectedElementIDs(current ? onPage(current.get(), copies) : QSet<QUuid>());
}

void WorkspaceSelectionCommands::deleteSelectedElements()
{
    if (m_state.selectedElementIDs().isEmpty())
        return;
    const QSet<QUuid> selection = m_state.selectedElementIDs();
    updateCurrentPage(QStringLiteral("Delete Elements"),
                      [&](ComicPage& page) { page.removeElements(selection); });
    m_state.setSelectedElementIDs({});
}

void WorkspaceSelectionCommands::groupSelection()
{
    const QSet<QUuid> selection = m_state.selectedElementIDs();
    updateCurrentPage(QStringLiteral("Group Elements"),
                      [&](ComicPage& page) { page.groupElements(selection); });
}

void WorkspaceSelectionCommands::ungroupSelection()
{
    const QSet<QUuid> selection = m_state.selectedElementIDs();
    updateCurrentPage(QStringLiteral("Ungroup Elements"),
                      [&](ComicPage& page) { page.ungroupElements(selection); });
}

void WorkspaceSelectionCommands::toggleSelectionLock()
{
    const QSet<QUuid> selection = m_state.selectedElementIDs();
    bool locks = false;
    if (const Binding<ComicPage> current = currentPage()) {
        for (const ComicElement* element : selectedElements(current.get(), selection)) {
            if (!element->isLocked) {
                locks = true;
                break;
            }
        }
    }
    updateCurrentPage(locks ? QStringLiteral("Lock Elements") : QStringLiteral("Unlock Elements"),
                      [&](ComicPage& page) { page.setLocked(locks, selection); });
}

void WorkspaceSelectionCommands::alignSelection(ComicAlignment alignment)
{
    const QSet<QUuid> selection = m_state.selectedElementIDs();
    updateCurrentPage(QStringLiteral("Align Elements"),
                      [&](ComicPage& page) { page.align(selection, alignment); });
}

void WorkspaceSelectionCommands::distributeSelection(ComicDistributionAxis axis)
{
    const QSet<QUuid> selection = m_state.selectedElementIDs();
    updateCurrentPage(QStringLiteral("Distribute Elements"),
                      [&](ComicPage& page) { page.distribute(selection, axis); });
}

void WorkspaceSelectionCommands::nudgeSelection(double x, double y)
{
    if (m_state.selectedElementIDs().isEmpty())
        return;
    const QSet<QUuid> selection = m_state.selectedElementIDs();
    updateCurrentPage(QStringLiteral("Nudge Elements"),
                      [&](ComicPage& page) { page.nudge(selection, x, y); });
}

void WorkspaceSelectionCommands::applyStyle(const ComicElementStyle& style)
{
    const QSet<QUuid> selection = m_state.selectedElementIDs();
    updateCurrentPage(QStringLiteral("Apply Style"), [&](ComicPage& page) {
        page.elements.writeWhere([&selection](const ComicElement& element) { return selection.contains(element.id); },
                                 [&style](ComicElement& element) {
            if (element.kind == ComicElementKind::balloon) {
                // A balloon drawn from a library picture becomes a plain styled balloon. Its
                // storage path goes with the bytes: a path without bytes does not open again.
                element.imageData.reset();
                element.imageStoragePath.reset();
                element.assetIdentifier.reset();
            }
            element.apply(style);
        });
    });
}

void WorkspaceSelectionCommands::combineSelectedPanels(ComicShapeOperation operation)
{
    const Binding<ComicPage> current = currentPage();
    if (!current)
        return;
    QSet<QUuid> panels;
    for (const ComicElement* element : selectedElements(current.get(), m_state.selectedElementIDs())) {
        if (element->kind == ComicElementKind::panel)
            panels.insert(element->id);
    }
    if (panels.size() < 2)
        return;
    std::optional<QUuid> combined;
    updateCurrentPage(QStringLiteral("Combine Panels"), [&](ComicPage& page) {
        // The grouping stays recorded also when the shapes cannot be merged.
        if (const std::optional<QUuid> groupID = page.groupElements(panels))
            combined = page.applyShapeOperation(*groupID, operation);
    });
    const Binding<ComicPage> after = currentPage();
    const QSet<QUuid> selection = combined && after ? onPage(after.get(), {*combined}) : QSet<QUuid>();
    m_state.setSelectedElementIDs(selection);
}

void WorkspaceSelectionCommands::connectSelectedCaptions()
{
    const QSet<QUuid> selection = m_state.selectedElementIDs();
    updateCurrentPage(QStringLiteral("Connect Caption Thread"), [&](ComicPage& page) {
        if (const std::optional<QUuid> threadID = page.connectCaptionThread(selection))
            page.reflowCaptionThreadPreservingOverflow(*threadID);
    });
}

void WorkspaceSelectionCommands::disconnectSelectedCaptions()
{
    const QSet<QUuid> selection = m_state.selectedElementIDs();
    updateCurrentPage(QStringLiteral("Disconnect Caption Thread"),
                      [&](ComicPage& page) { page.disconnectCaptionThread(selection); });
}

void WorkspaceSelectionCommands::envelopSelectedLettering()
{
    const Binding<ComicPage> current = currentPage();
    if (!current)
        return;
    // The backmost selected lettering is the one enveloped.
    std::optional<QUuid> lettering;
    for (const ComicElement* element : selectedElements(current.get(), m_state.selectedElementIDs())) {
        if (element->kind == ComicElementKind::lettering) {
            lettering = element->id;
            break;
        }
    }
    if (!lettering)
        return;
    std::optional<QSet<QUuid>> enveloped;
    updateCurrentPage(QStringLiteral("Envelop Lettering"),
                      [&](ComicPage& page) { enveloped = page.envelopLettering(*lettering); });
    const Binding<ComicPage> after = currentPage();
    if (!enveloped || !after)
        return;
    const QSet<QUuid> stored = onPage(after.get(), *enveloped);
    if (stored != *enveloped)
        return;
    m_state.setSelectedElementIDs(stored);
    m_state.setSelectedElementID(lettering);
}
