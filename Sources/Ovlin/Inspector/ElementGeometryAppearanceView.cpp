/*
 * Builds two form boxes of controls for one element and ties each control to a field through
 * nested bindings. A write travels up the chain: the field is changed in a fresh copy of its
 * owner, which is written back in turn, until the selected-element binding receives a whole
 * element. The constructor creates the widgets once; refresh() later makes them read their
 * bindings again and adapts what depends on the kind or radius of the element. The fill library
 * does more than store its own field, since choosing a preset also sets the pattern and both
 * colours.
 */
#include "Inspector/ElementGeometryAppearanceView.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "Design/ColorHex.h"
#include "Inspector/CompactNumberField.h"
#include "Inspector/DoubleSlider.h"
#include "Inspector/InspectorBindings.h"
#include "Inspector/InspectorColorWell.h"
#include "Inspector/InspectorPicker.h"
#include "Inspector/InspectorView.h"
#include "Inspector/LocaleNumberField.h"

namespace {

constexpr int compactFieldSpacing = 4;
constexpr int cornerRowSpacing = 8;
constexpr int cornerSliderWidth = 92;
constexpr int cornerFieldWidth = 48;
// The slider cannot write an opacity below 0.1. A smaller stored value shows the handle at the
// left end and stays as it is until the handle moves.
constexpr double opacityMinimum = 0.1;
constexpr double opacityMaximum = 1.0;
// A stored radius above this, say 120, shows the handle at the right end and stays 120, because a
// refresh does not write; moving the handle replaces it with a value of at most 80.
constexpr double cornerSliderMaximum = 80;

bool showsGraphicFill(const ComicElement& element)
{
    return element.kind == ComicElementKind::panel || element.kind == ComicElementKind::image;
}

// A number field showing at most one fraction digit; without limits it takes any finite number.
LocaleNumberField* makeDecimalField(Binding<double> value, const QString& accessibleName, QWidget* parent)
{
    auto* field = new LocaleNumberField(std::move(value), std::nullopt, accessibleName, parent);
    field->setFractionDigits(1);
    return field;
}

// A row of controls with, below them, the lines that say why a field's value was refused: they
// wrap to the width of the whole row, not of the narrow field above them.
QWidget* rowWithRefusals(const QList<QWidget*>& controls, int spacing, const QList<LocaleNumberField*>& fields,
                         QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* lines = new QVBoxLayout(row);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(2);
    auto* layout = new QHBoxLayout;
    layout->setSpacing(spacing);
    for (QWidget* control : controls) {
        // The number fields from makeGeometryBox() arrive without a parent; here the row becomes
        // their owner.
        control->setParent(row);
        layout->addWidget(control, 0, Qt::AlignTop);
    }
    layout->addStretch();
    lines->addLayout(layout);
    // The controls' layout is already in `lines` at this point, which is what puts the refusal
    // lines beneath it.
    for (LocaleNumberField* field : fields)
        field->moveRefusalLineTo(lines);
    return row;
}

QWidget* pairRow(CompactNumberField* first, CompactNumberField* second, QWidget* parent)
{
    return rowWithRefusals({first, second}, compactFieldSpacing, {first->field(), second->field()}, parent);
}

// pickerLabel() is overloaded and partly a template, so its bare address would be ambiguous; this
// plain function has a single one to hand to enumLabels().
QString blendLabel(ComicBlendMode mode)
{
    return pickerLabel(mode);
}

QString strokeStyleLabel(ComicStrokeStyle style)
{
    return displayName(style);
}

QString patternLabel(ComicFillPattern pattern)
{
    return displayName(pattern);
}

}

ElementGeometryAppearanceView::ElementGeometryAppearanceView(InspectorView& inspector, QWidget* parent)
    : InspectorSection(inspector, parent), m_presets(ComicFillPreset::catalog())
{
    const Binding<ComicElement> element = inspector.selectedElementBinding();
    // The initialiser list has filled m_presets by now, as it must: makeAppearanceBox() builds the
    // library's labels from it and copies it into the preset binding.
    makeGeometryBox(element);
    makeAppearanceBox(element);
}

Binding<QColor> ElementGeometryAppearanceView::colorBinding(const Binding<QString>& hex)
{
    return Binding<QColor>([hex] { return colorFromHex(hex.get()); },
                           [hex](const QColor& color) {
                               // The old text stays when the colour has no text form. Otherwise it
                               // is replaced whole, so an eight-digit text gives way to one of six
                               // digits and its alpha is gone.
                               if (const std::optional<QString> text = ovHexRGB(color))
                                   hex.set(*text);
                           });
}

void ElementGeometryAppearanceView::makeGeometryBox(const Binding<ComicElement>& element)
{
    QGroupBox* box = addBox(tr("Geometry"));
    QFormLayout* form = formOf(box);
    // A new x passes three levels: into a copy of the origin, that into a copy of the frame, that
    // into a copy of the element. Each level reads afresh at the write, so a width changed after
    // these bindings were made is kept.
    const Binding<CanvasRect> frame = memberBinding(element, &ComicElement::frame);
    const Binding<CanvasPoint> origin = memberBinding(frame, &CanvasRect::origin);
    const Binding<CanvasSize> size = memberBinding(frame, &CanvasRect::size);
    // The fields keep the values inside the bounds a project must meet to open again.
    m_x = new CompactNumberField(tr("X"), memberBinding(origin, &CanvasPoint::x), NumberFieldLimitsFor::origin);
    m_y = new CompactNumberField(tr("Y"), memberBinding(origin, &CanvasPoint::y), NumberFieldLimitsFor::origin);
    m_width = new CompactNumberField(tr("W"), memberBinding(size, &CanvasSize::width), NumberFieldLimitsFor::size);
    m_height = new CompactNumberField(tr("H"), memberBinding(size, &CanvasSize::height), NumberFieldLimitsFor::size);
    form->addRow(tr("Position"), pairRow(m_x, m_y, box));
    form->addRow(tr("Size"), pairRow(m_width, m_height, box));
    // Stored as typed: a rotation of 370 stays 370.
    m_rotation = makeDecimalField(memberBinding(element, &ComicElement::rotationDegrees),
                                  tr("Rotation in degrees"), box);
    form->addRow(tr("Rotation"), m_rotation);
}

void ElementGeometryAppearanceView::makeAppearanceBox(const Binding<ComicElement>& element)
{
    QGroupBox* box = addBox(tr("Appearance"));
    QFormLayout* form = formOf(box);
    m_fill = new InspectorColorWell(tr("Fill"), colorBinding(memberBinding(element, &ComicElement::fillHex)), box);
    m_stroke = new InspectorColorWell(tr("Stroke Color"),
                                      colorBinding(memberBinding(element, &ComicElement::strokeHex)), box);
    m_opacity = new DoubleSlider(memberBinding(element, &ComicElement::opacity), opacityMinimum, opacityMaximum, box);
    m_opacity->setAccessibleName(tr("Opacity"));
    m_strokeWidth = makeDecimalField(memberBinding(element, &ComicElement::strokeWidth), tr("Stroke width"), box);
    // An absent style reads as the enumeration's first case: the picker shows that entry although
    // the element stores none, and only a choice stores one. The two pickers below work alike.
    m_strokeStyle = new InspectorPicker(
        enumLabels(&strokeStyleLabel),
        enumRowBinding(optionalEnumBinding(memberBinding(element, &ComicElement::strokeStyle))), box);
    m_blend = new InspectorPicker(
        enumLabels(&blendLabel),
        enumRowBinding(optionalEnumBinding(memberBinding(element, &ComicElement::blendMode))), box);
    m_pattern = new InspectorPicker(
        enumLabels(&patternLabel),
        enumRowBinding(optionalEnumBinding(memberBinding(element, &ComicElement::fillPattern))), box);
    // "Custom" takes row 0, so the preset at index i sits at row i + 1. presetRowBinding() and
    // choosePreset() count on the same shift.
    QStringList libraryLabels{tr("Custom")};
    for (const ComicFillPreset& preset : m_presets)
        libraryLabels.append(preset.name);
    // The picker shows the stored id; a choice goes through choosePreset(), which also applies it.
    const Binding<int> presetRow = presetRowBinding(memberBinding(element, &ComicElement::fillPresetID));
    m_library = new InspectorPicker(
        libraryLabels, Binding<int>([presetRow] { return presetRow.get(); },
                                    [this](const int& row) { choosePreset(row); }),
        box);

    form->addRow(tr("Fill"), m_fill);
    form->addRow(tr("Stroke Color"), m_stroke);
    form->addRow(tr("Opacity"), m_opacity);
    form->addRow(tr("Stroke"), m_strokeWidth);
    form->addRow(tr("Stroke Style"), m_strokeStyle);
    form->addRow(tr("Blend"), m_blend);
    form->addRow(tr("Corner Radius"), makeCornerRadiusRow(element, box));
    form->addRow(tr("Graphic Fill"), m_pattern);
    form->addRow(tr("Fill Library"), m_library);
}

QWidget* ElementGeometryAppearanceView::makeCornerRadiusRow(const Binding<ComicElement>& element,
                                                            QWidget* parent)
{
    // Slider, field and button share this binding; each picks up a change made by another through
    // refresh().
    const Binding<double> radius = memberBinding(element, &ComicElement::cornerRadius);
    // The slider stops at 80; the field takes any finite radius.
    m_cornerSlider = new DoubleSlider(radius, 0, cornerSliderMaximum, parent);
    // Replaces the 120 points set by DoubleSlider's constructor, as this slider shares its row
    // with a field and a button.
    m_cornerSlider->setFixedWidth(cornerSliderWidth);
    m_cornerSlider->setAccessibleName(tr("Corner Radius"));
    m_cornerField = makeDecimalField(radius, tr("Corner radius"), parent);
    m_cornerField->setFieldWidth(cornerFieldWidth);
    m_square = new QPushButton(tr("Square"), parent);
    m_square->setFlat(true);
    connect(m_square, &QPushButton::clicked, this, [radius] { radius.set(0); });
    return rowWithRefusals({m_cornerSlider, m_cornerField, m_square}, cornerRowSpacing, {m_cornerField}, parent);
}

Binding<int> ElementGeometryAppearanceView::presetRowBinding(
    const Binding<std::optional<QString>>& presetID) const
{
    const Binding<QString> text = optionalStringBinding(presetID);
    // The lambdas hold this copy of the list instead of `this`, so the returned binding does not
    // depend on the view staying alive.
    const QList<ComicFillPreset> presets = m_presets;
    return Binding<int>(
        [text, presets] {
            const QString id = text.get();
            if (id.isEmpty())
                return 0;
            for (qsizetype index = 0; index < presets.size(); ++index) {
                if (presets[index].id == id)
                    return int(index) + 1;
            }
            // An id that names no preset shows no row chosen.
            return -1;
        },
        [text, presets](const int& row) {
            // Row 3 stores the id of presets[2]. Row 0 and rows outside the list give the empty
            // text, which optionalStringBinding() stores as absent.
            text.set(row >= 1 && row <= presets.size() ? presets[row - 1].id : QString());
        });
}

// Stores the chosen id, then, when it changed to a preset, gives the element the preset's
// pattern, background as fill and foreground as stroke: four writes, each one undo step when it
// changes something. "Custom" only clears the id. A preset is applied by a choice here only,
// never by the selection moving to an element that carries one, which would overwrite the
// colours that element was given after its preset.
void ElementGeometryAppearanceView::choosePreset(int row)
{
    const Binding<ComicElement> element = inspector().selectedElementBinding();
    // A row of -1, which stands for an id without a preset, must not reach the write below:
    // presetRowBinding() would store it as absent and erase that id.
    if (!inspector().selectedElement() || row < 0 || row > m_presets.size())
        return;
    // Read before the write, because afterwards the element carries the new id and the comparison
    // would find no change.
    const std::optional<QString> before = element.get().fillPresetID;
    presetRowBinding(memberBinding(element, &ComicElement::fillPresetID)).set(row);
    // Choosing the preset the element already carries ends here, so colours edited since it was
    // applied survive. An absent earlier id equals no preset's id, so a first choice goes on.
    if (row == 0 || before == m_presets[row - 1].id)
        return;
    const ComicFillPreset& preset = m_presets[row - 1];
    // Each of these writes reads the element afresh and so keeps what the ones before it stored.
    memberBinding(element, &ComicElement::fillPattern).set(preset.pattern);
    memberBinding(element, &ComicElement::fillHex).set(preset.backgroundHex);
    memberBinding(element, &ComicElement::strokeHex).set(preset.foregroundHex);
}

void ElementGeometryAppearanceView::refresh(const ComicElement& element)
{
    // The controls read through their own bindings; `element` itself serves only the button state
    // and row visibility further down.
    for (CompactNumberField* field : {m_x, m_y, m_width, m_height})
        field->refresh();
    for (LocaleNumberField* field : {m_rotation, m_strokeWidth, m_cornerField})
        field->refresh();
    for (InspectorColorWell* well : {m_fill, m_stroke})
        well->refresh();
    for (DoubleSlider* slider : {m_opacity, m_cornerSlider})
        slider->refresh();
    for (InspectorPicker* picker : {m_strokeStyle, m_blend, m_pattern, m_library})
        picker->refresh();
    m_square->setEnabled(element.cornerRadius != 0);
    // The form is found through the picker's parent, so the picker must stay a direct child of the
    // group box. Inside a row widget of its own, the cast would give null.
    QFormLayout* form = formOf(qobject_cast<QGroupBox*>(m_pattern->parentWidget()));
    // Hiding a row takes its label along and leaves the stored pattern and preset id untouched.
    form->setRowVisible(m_pattern, showsGraphicFill(element));
    form->setRowVisible(m_library, showsGraphicFill(element));
}
