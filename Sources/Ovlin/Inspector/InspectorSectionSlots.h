#pragma once

#include <QList>
#include <QStringList>

#include "Model/ComicElement.h"

class InspectorSection;
class InspectorView;

// The places of the element form, top to bottom.
enum class InspectorSectionSlot {
    content,
    panelImage,
    panelShape,
    balloonTail,
    captionStyling,
    letteringLayout,
    geometryAppearance,
    imageEditing,
    arrange,
    deleteElement,
};

struct InspectorSectionSlotRow {
    InspectorSectionSlot slot;
    // The titles of the slot's boxes, in order; an empty title is an untitled box.
    QStringList titles;
    // Whether the slot is shown for an element; nothing else (lock, pin, group) counts.
    bool (*isShown)(const ComicElement& element);
};

// Every slot in form order, with the rule that shows it.
const QList<InspectorSectionSlotRow>& inspectorSectionSlots();
// The slots shown for `element`, in form order.
QList<InspectorSectionSlot> inspectorSectionsFor(const ComicElement& element);

// The section that fills the slot. A slot whose section is not built yet gets empty boxes with
// its titles, so that the form already has its shape.
InspectorSection* makeInspectorSection(InspectorSectionSlot slot, InspectorView& inspector);
