/*
 * Builds two inspector groups for a comic panel: one for its embedded picture, one for its outline
 * and boolean operation. The constructors create and wire the widgets once; refresh then takes the
 * current element and adjusts texts, row visibility and enabled states. The picture buttons raise
 * flags on the inspector, while the shape buttons write through bindings to the selected element.
 * Combining a group works on a copy of the page, writes that copy back and sets the selection by
 * the outcome.
 */
#include "Inspector/PanelSections.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Design/SymbolIcon.h"
#include "Inspector/InspectorBindings.h"
#include "Inspector/InspectorPicker.h"
#include "Inspector/InspectorView.h"

namespace {

const QString photoSymbol = QStringLiteral("photo.badge.plus");
const QString fillNoteSymbol = QStringLiteral("rectangle.inset.filled.and.person.filled");

// A secondary note: the symbol, then the text wrapping within the inspector's width.
QWidget* makeNote(const QString& symbol, const QString& text, QWidget* parent)
{
    auto* note = new QWidget(parent);
    note->setAccessibleName(text);
    auto* layout = new QHBoxLayout(note);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* icon = new QLabel(note);
    // The icon takes the height of one text line, so it follows the font; with the top alignment
    // below it stays beside the first line when the words wrap.
    const int size = icon->fontMetrics().height();
    icon->setPixmap(SymbolIcon::icon(symbol, OVColors::textSecondary()).pixmap(size, size));
    auto* words = new QLabel(text, note);
    // Plain text keeps QLabel from detecting markup in the words and rendering it.
    words->setTextFormat(Qt::PlainText);
    words->setWordWrap(true);
    QPalette palette = words->palette();
    palette.setColor(QPalette::WindowText, OVColors::textSecondary());
    words->setPalette(palette);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(words, 1);
    return note;
}

QString operationLabel(ComicShapeOperation operation)
{
    // Gives enumLabels a function of this exact signature whose address it can take.
    return pickerLabel(operation);
}

}

PanelImageSection::PanelImageSection(InspectorView& inspector, QWidget* parent)
    : InspectorSection(inspector, parent)
{
    QGroupBox* box = addBox(tr("Panel Image"));
    QFormLayout* form = formOf(box);
    m_choose = new QPushButton(SymbolIcon::icon(photoSymbol), tr("Choose Photo or Logo…"), box);
    m_fillNote = makeNote(fillNoteSymbol, tr("The photo fills and clips to the panel bounds."), box);
    m_remove = new QPushButton(tr("Remove Panel Photo"), box);
    QPalette destructive = m_remove->palette();
    destructive.setColor(QPalette::ButtonText, QColor(0xD7, 0x26, 0x2B));
    m_remove->setPalette(destructive);
    m_dropHint = makeNote(photoSymbol, tr("Import a photo or drag an image file onto this panel."), box);
    form->addRow(m_choose);
    form->addRow(m_fillNote);
    form->addRow(m_remove);
    form->addRow(m_dropHint);
    // The constructor's parameter hides the inspector() accessor of the same name, so the lambdas
    // reach the accessor through this-> and capture no reference to the parameter.
    connect(m_choose, &QPushButton::clicked, this,
            [this] { this->inspector().setImportingPanelPhoto(true); });
    connect(m_remove, &QPushButton::clicked, this,
            [this] { this->inspector().setConfirmsImageRemoval(true); });
}

void PanelImageSection::refresh(const ComicElement& element)
{
    // The photo decides which rows show: with one, the fill note and the remove button; without
    // one, the drop hint. The choose button stays in both cases and changes its wording.
    const bool hasPhoto = element.imageData.has_value();
    m_choose->setText(hasPhoto ? tr("Replace Photo or Logo…") : tr("Choose Photo or Logo…"));
    QFormLayout* form = formOf(qobject_cast<QGroupBox*>(m_choose->parentWidget()));
    // Hiding a row through the form also takes away its space, which hiding the widget alone may
    // not.
    form->setRowVisible(m_fillNote, hasPhoto);
    form->setRowVisible(m_remove, hasPhoto);
    form->setRowVisible(m_dropHint, !hasPhoto);
}

PanelShapeSection::PanelShapeSection(InspectorView& inspector, QWidget* parent)
    : InspectorSection(inspector, parent)
{
    QGroupBox* box = addBox(tr("Panel Shape"));
    QFormLayout* form = formOf(box);
    // The button lambdas below capture this binding by value, so they do not depend on the
    // constructor's locals.
    const Binding<ComicElement> element = inspector.selectedElementBinding();
    // An absent operation shows None; any choice, None included, stores a present case.
    m_operation = new InspectorPicker(
        enumLabels(&operationLabel),
        enumRowBinding(optionalEnumBinding(memberBinding(element, &ComicElement::shapeOperation))), box);
    m_operation->setAccessibleName(tr("Shape Operation"));
    form->addRow(tr("Shape Operation"), m_operation);

    auto* shapes = new QHBoxLayout;
    shapes->setSpacing(6);
    m_freeform = new QPushButton(tr("Freeform"), box);
    m_rectangle = new QPushButton(tr("Rectangle"), box);
    shapes->addWidget(m_freeform);
    shapes->addWidget(m_rectangle);
    form->addRow(shapes);
    m_apply = new QPushButton(tr("Apply to Group"), box);
    form->addRow(m_apply);
    auto* hint = new QLabel(tr("Group overlapping panels, then choose Union, Subtract, Intersect, or Exclude."), box);
    hint->setWordWrap(true);
    hint->setFont(OVTypography::label());
    QPalette secondary = hint->palette();
    secondary.setColor(QPalette::WindowText, OVColors::textSecondary());
    hint->setPalette(secondary);
    form->addRow(hint);

    // Two writes in turn, each its own step: the outline, then the square corners it needs.
    connect(m_freeform, &QPushButton::clicked, this, [element] {
        memberBinding(element, &ComicElement::freeformPoints).set(freeformPreset());
        memberBinding(element, &ComicElement::cornerRadius).set(0);
    });
    connect(m_rectangle, &QPushButton::clicked, this, [element] {
        // Clearing the optional outline is the whole step, because a panel without freeform points
        // counts as a rectangle; refresh disables this button in that state.
        memberBinding(element, &ComicElement::freeformPoints).set(std::nullopt);
    });
    connect(m_apply, &QPushButton::clicked, this, &PanelShapeSection::applyToGroup);
}

const QList<CanvasPoint>& PanelShapeSection::freeformPreset()
{
    // The corners follow the outline round. In a frame of 200 by 100, the first lies at (8, 0) and
    // the third at (188, 100).
    static const QList<CanvasPoint> points{{0.04, 0}, {1, 0.05}, {0.94, 1}, {0, 0.92}};
    return points;
}

bool PanelShapeSection::canApplyToGroup(const ComicElement& element)
{
    return element.groupID.has_value()
           && element.shapeOperation.value_or(ComicShapeOperation::none) != ComicShapeOperation::none;
}

// Combines the panel's group with its operation and selects the combined panel; when the group
// cannot be combined the page stays as it was and nothing is selected.
void PanelShapeSection::applyToGroup()
{
    // The selection is read at the click, not kept from the last refresh, so a panel that is gone
    // or no longer grouped ends the action here.
    const std::optional<ComicElement> element = inspector().selectedElement();
    if (!element || !element->groupID)
        return;
    // An absent operation falls back to union here, whereas canApplyToGroup counts it as none and
    // so keeps the button disabled.
    const ComicShapeOperation operation = element->shapeOperation.value_or(ComicShapeOperation::union_);
    const Binding<ComicPage> page = inspector().page();
    // The shapes are combined on a copy, so the page receives the result in a single write.
    ComicPage changed = page.get();
    const std::optional<QUuid> combined = changed.applyShapeOperation(*element->groupID, operation);
    // A combination the edit path refuses leaves no combined panel to select.
    const bool refused = page.set(changed).outcome == EditResult::Outcome::refused;
    inspector().selectOnly(refused ? std::nullopt : combined);
}

void PanelShapeSection::refresh(const ComicElement& element)
{
    m_operation->refresh();
    m_rectangle->setEnabled(element.freeformPoints.has_value());
    m_apply->setEnabled(canApplyToGroup(element));
}
