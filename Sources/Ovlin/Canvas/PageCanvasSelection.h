#pragma once

#include <QSet>
#include <QUuid>
#include <optional>

#include "Document/Binding.h"
#include "Model/ComicPage.h"

// The page canvas's rules for clicks, written through its bindings: which element a click
// selects (the frontmost visible one under the pointer, or the next one further back with Ctrl),
// how a selection grows and shrinks with Shift (whole groups at a time), and which panel a
// balloon is clipped to. Selection changes are not edits of the page. Holds no state of its own.
class PageCanvasSelection {
public:
    PageCanvasSelection(Binding<ComicPage> page, Binding<std::optional<QUuid>> selectedElementID,
                        Binding<QSet<QUuid>> selectedElementIDs);

    // The frame that a balloon asking to be clipped is clipped to: its attached panel's frame,
    // else the frame of the frontmost panel holding the centre of its frame (edges count), else
    // nothing. Nothing for every other element.
    static std::optional<CanvasRect> clipPanelFrame(const ComicElement& element, const ComicPage& page);

    // Selects the element and the members of its group: as the whole selection, or, extending,
    // added to it (removed, when the element is already selected). The element becomes the
    // primary selection when it is selected afterwards, else one of the ids left, else none.
    void select(const QUuid& id, bool extending);

    // A click at a page point with no drag: Ctrl steps from the primary selection to the next
    // element further back under the point (wrapping to the frontmost), Shift extends; a click
    // on no element clears the selection, unless Shift is down.
    void tap(CanvasPoint location, bool shift, bool control);

private:
    Binding<ComicPage> m_page;
    Binding<std::optional<QUuid>> m_selectedElementID;
    Binding<QSet<QUuid>> m_selectedElementIDs;
};
