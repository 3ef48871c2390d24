/*
 * Resolves clicks on the page into selection changes and finds the panel frame that clips a
 * balloon. A click is first turned into an element id, which then goes through the group-aware
 * selection step; that step edits a copy of the selected set and writes it back before the primary
 * id. The page and the selection are read through the bindings on each call, so they are as
 * current as what the bindings return.
 */
#include "PageCanvasSelection.h"

PageCanvasSelection::PageCanvasSelection(Binding<ComicPage> page, Binding<std::optional<QUuid>> selectedElementID,
                                         Binding<QSet<QUuid>> selectedElementIDs)
    : m_page(std::move(page)),
      m_selectedElementID(std::move(selectedElementID)),
      m_selectedElementIDs(std::move(selectedElementIDs))
{
}

std::optional<CanvasRect> PageCanvasSelection::clipPanelFrame(const ComicElement& element, const ComicPage& page)
{
    if (element.kind != ComicElementKind::balloon || !element.clipsToPanel.value_or(false))
        return std::nullopt;
    // An attached id that matches no panel on this page falls through to the search by position.
    if (element.attachedPanelID) {
        for (const ComicElement& panel : page.elements)
            if (panel.id == *element.attachedPanelID && panel.kind == ComicElementKind::panel)
                return panel.frame;
    }
    // Frames are compared unrotated.
    const CanvasPoint centre = element.frame.center();
    for (auto panel = page.elements.crbegin(); panel != page.elements.crend(); ++panel)
        if (panel->kind == ComicElementKind::panel && panel->frame.contains(centre))
            return panel->frame;
    return std::nullopt;
}

void PageCanvasSelection::select(const QUuid& id, bool extending)
{
    const QSet<QUuid> members = m_page.get().groupMemberIDs(id);
    QSet<QUuid> selected = m_selectedElementIDs.get();
    if (!extending)
        selected = members;
    else if (selected.contains(id))
        selected.subtract(members);
    else
        selected.unite(members);
    m_selectedElementIDs.set(selected);
    // With group {A, B} and C selected, extending on A leaves {C}, and C becomes primary. When
    // several ids are left, the one taken is arbitrary, because a QSet has no order.
    if (selected.contains(id))
        m_selectedElementID.set(id);
    else
        m_selectedElementID.set(selected.isEmpty() ? std::nullopt : std::optional<QUuid>(*selected.constBegin()));
}

void PageCanvasSelection::tap(CanvasPoint location, bool shift, bool control)
{
    const ComicPage page = m_page.get();
    std::optional<QUuid> hit;
    if (control) {
        hit = page.nextElementID(location, m_selectedElementID.get());
    } else if (const QList<QUuid> hits = page.elementIDs(location); !hits.isEmpty()) {
        hit = hits.first();
    }
    if (hit) {
        select(*hit, shift);
    } else if (!shift) {
        m_selectedElementID.set(std::nullopt);
        m_selectedElementIDs.set({});
    }
}
