/*
 * Decides which sections the element form has and which of them fit an element. One static table
 * gives each slot its titles and its predicate: inspectorSectionsFor() filters that table for an
 * element, and makeInspectorSection() turns a slot into a widget. The table's order is the order
 * of the form, so a new slot needs its row at the right place here, and a case in the factory if
 * it has a section of its own.
 */
#include "Inspector/InspectorSectionSlots.h"

#include "Inspector/ArrangeSection.h"
#include "Inspector/BalloonTailSection.h"
#include "Inspector/CaptionStylingSection.h"
#include "Inspector/ContentSection.h"
#include "Inspector/ElementGeometryAppearanceView.h"
#include "Inspector/ImageEditingSection.h"
#include "Inspector/InspectorSection.h"
#include "Inspector/LetteringLayoutSection.h"
#include "Inspector/PanelSections.h"

namespace {

using Kind = ComicElementKind;

bool always(const ComicElement&)
{
    return true;
}

bool holdsText(const ComicElement& element)
{
    return element.kind == Kind::balloon || element.kind == Kind::caption
           || element.kind == Kind::lettering;
}

bool isPanel(const ComicElement& element)
{
    return element.kind == Kind::panel;
}

// A balloon that shows a picture draws no tails.
bool isBalloonWithoutImage(const ComicElement& element)
{
    return element.kind == Kind::balloon && !element.imageData;
}

bool isCaption(const ComicElement& element)
{
    return element.kind == Kind::caption;
}

bool isLettering(const ComicElement& element)
{
    return element.kind == Kind::lettering;
}

// A panel qualifies only while it holds a picture, and a balloon's picture does not count here.
bool holdsEditableImage(const ComicElement& element)
{
    return (element.kind == Kind::image || element.kind == Kind::panel) && element.imageData;
}

// Boxes with the slot's titles and nothing in them.
class EmptySection : public InspectorSection {
public:
    EmptySection(const QStringList& titles, InspectorView& inspector)
        : InspectorSection(inspector)
    {
        for (const QString& title : titles)
            addBox(title);
    }

    void refresh(const ComicElement&) override {}
};

// The slot must have a row in the table: running past the loop is undefined behaviour, not an
// empty result.
const InspectorSectionSlotRow& rowOf(InspectorSectionSlot slot)
{
    for (const InspectorSectionSlotRow& row : inspectorSectionSlots()) {
        if (row.slot == slot)
            return row;
    }
    Q_UNREACHABLE();
}

}

const QList<InspectorSectionSlotRow>& inspectorSectionSlots()
{
    using Slot = InspectorSectionSlot;
    // Built at the first call and kept for the rest of the program, so the references rowOf()
    // hands out stay valid. The titles are translated at that first call.
    static const QList<InspectorSectionSlotRow> rows = {
        {Slot::content, {QObject::tr("Content")}, holdsText},
        {Slot::panelImage, {QObject::tr("Panel Image")}, isPanel},
        {Slot::panelShape, {QObject::tr("Panel Shape")}, isPanel},
        {Slot::balloonTail, {QObject::tr("Balloon Tail")}, isBalloonWithoutImage},
        {Slot::captionStyling, {QObject::tr("Caption Styling")}, isCaption},
        {Slot::letteringLayout, {QObject::tr("Lettering Layout")}, isLettering},
        {Slot::geometryAppearance, {QObject::tr("Geometry"), QObject::tr("Appearance")}, always},
        {Slot::imageEditing, {QObject::tr("Image Editing")}, holdsEditableImage},
        {Slot::arrange, {QObject::tr("Arrange")}, always},
        {Slot::deleteElement, {QString()}, always},
    };
    return rows;
}

// For a panel with imageData this gives panelImage, panelShape, geometryAppearance, imageEditing,
// arrange and deleteElement; for a sticker only geometryAppearance, arrange and deleteElement
// remain.
QList<InspectorSectionSlot> inspectorSectionsFor(const ComicElement& element)
{
    QList<InspectorSectionSlot> shown;
    for (const InspectorSectionSlotRow& row : inspectorSectionSlots()) {
        if (row.isShown(element))
            shown.append(row.slot);
    }
    return shown;
}

// No parent widget is passed here, so the caller has to take the new section over, as
// InspectorView::makeElementForm() does with setParent().
InspectorSection* makeInspectorSection(InspectorSectionSlot slot, InspectorView& inspector)
{
    switch (slot) {
    case InspectorSectionSlot::content:
        return new ContentSection(inspector);
    case InspectorSectionSlot::panelImage:
        return new PanelImageSection(inspector);
    case InspectorSectionSlot::panelShape:
        return new PanelShapeSection(inspector);
    case InspectorSectionSlot::balloonTail:
        return new BalloonTailSection(inspector);
    case InspectorSectionSlot::captionStyling:
        return new CaptionStylingSection(inspector);
    case InspectorSectionSlot::letteringLayout:
        return new LetteringLayoutSection(inspector);
    case InspectorSectionSlot::geometryAppearance:
        return new ElementGeometryAppearanceView(inspector);
    case InspectorSectionSlot::imageEditing:
        return new ImageEditingSection(inspector);
    case InspectorSectionSlot::arrange:
        return new ArrangeSection(inspector);
    case InspectorSectionSlot::deleteElement:
        return new DeleteElementSection(inspector);
    // This default also keeps a compiler's usual switch warning quiet: a slot added without a case
    // shows up as empty boxes, not as a build message.
    default:
        return new EmptySection(rowOf(slot).titles, inspector);
    }
}
