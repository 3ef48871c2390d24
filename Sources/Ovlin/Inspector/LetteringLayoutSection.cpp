/*
 * Builds the form rows that edit the lettering fields of the selected element, and shows the path
 * controls only while the mode is path. Every control works through a binding derived from the
 * inspector's selected-element binding, so the rows are built once and serve whichever element is
 * selected later. User input goes straight through those bindings to the page; refresh brings
 * stored values back into the controls and decides which rows show.
 */
#include "Inspector/LetteringLayoutSection.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <algorithm>

#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Inspector/DoubleSlider.h"
#include "Inspector/InspectorBindings.h"
#include "Inspector/InspectorPicker.h"
#include "Inspector/InspectorView.h"

namespace {

// Gives enumLabels a function of one exact signature whose address can be taken.
QString modeLabel(ComicLetteringMode mode)
{
    return pickerLabel(mode);
}

// Finds the form through the field's parent, so the field must already sit in a box laid out by a
// QFormLayout; otherwise the cast yields null, which callers do not test.
QFormLayout* formAround(QWidget* field)
{
    return qobject_cast<QFormLayout*>(field->parentWidget()->layout());
}

}

LetteringLayoutSection::LetteringLayoutSection(InspectorView& inspector, QWidget* parent)
    : InspectorSection(inspector, parent)
{
    QGroupBox* box = addBox(tr("Lettering Layout"));
    QFormLayout* form = formOf(box);
    const Binding<ComicElement> element = inspector.selectedElementBinding();
    // Choosing a mode leaves the path as it is, so switching back to path finds it again.
    m_mode = new InspectorPicker(
        enumLabels(&modeLabel),
        enumRowBinding(optionalEnumBinding(memberBinding(element, &ComicElement::letteringMode))), box);
    m_mode->setAccessibleName(tr("Mode"));
    form->addRow(tr("Mode"), m_mode);

    m_pathRow = new QWidget(box);
    auto* buttons = new QHBoxLayout(m_pathRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(4);
    // Small buttons, so that the three fit the inspector's width side by side.
    for (auto [button, text] : {std::pair{&m_curved, tr("Curved Path")}, std::pair{&m_straight, tr("Straight Path")},
                                std::pair{&m_reverse, tr("Reverse")}}) {
        *button = new QToolButton(m_pathRow);
        (*button)->setText(text);
        (*button)->setFont(OVTypography::label());
        buttons->addWidget(*button);
    }
    buttons->addStretch();
    form->addRow(m_pathRow);
    m_hint = new QLabel(tr("Drag the blue path points directly on the canvas."), box);
    m_hint->setWordWrap(true);
    m_hint->setFont(OVTypography::label());
    QPalette secondary = m_hint->palette();
    secondary.setColor(QPalette::WindowText, OVColors::textSecondary());
    m_hint->setPalette(secondary);
    form->addRow(m_hint);

    // The handlers capture this binding by value, so it outlives the constructor, and each click
    // reads or writes the element selected at that moment.
    const Binding<std::optional<QList<CanvasPoint>>> path = memberBinding(element, &ComicElement::letteringPath);
    connect(m_curved, &QToolButton::clicked, this, [path] { path.set(curvedPath()); });
    connect(m_straight, &QToolButton::clicked, this, [path] { path.set(straightPath()); });
    connect(m_reverse, &QToolButton::clicked, this, [path] {
        // An absent path is treated as an empty one. With fewer than two points there is no
        // direction to turn round, so nothing is written and no undo step arises.
        QList<CanvasPoint> points = path.get().value_or(QList<CanvasPoint>());
        if (points.size() < 2)
            return;
        std::reverse(points.begin(), points.end());
        path.set(points);
    });

    // The member pointer lets one helper serve all five fields. The default goes to the binding
    // for an element that has no value stored, and must lie within the slider's range, as 0.12
    // does between -0.6 and 0.6.
    const auto addSlider = [&](const QString& label, std::optional<double> ComicElement::*field,
                               double defaultValue, double minimum, double maximum) {
        auto* slider = new DoubleSlider(optionalDoubleBinding(memberBinding(element, field), defaultValue),
                                        minimum, maximum, box);
        slider->setAccessibleName(label);
        form->addRow(label, slider);
        return slider;
    };
    m_lineSpacing = addSlider(tr("Line Spacing"), &ComicElement::letteringLineSpacing, 2, 0, 40);
    m_shear = addSlider(tr("Horizontal Shear"), &ComicElement::letteringShear, 0.12, -0.6, 0.6);
    m_depth = addSlider(tr("3D Depth"), &ComicElement::letteringDepth, 4, 0, 24);
    m_warp = addSlider(tr("Bezier Warp"), &ComicElement::letteringWarp, 0, -1, 1);
    m_tilt = addSlider(tr("Glyph Tilt"), &ComicElement::glyphTiltDegrees, 0, -30, 30);
}

const QList<CanvasPoint>& LetteringLayoutSection::curvedPath()
{
    // Built at the first call and kept for the program's life, so the returned reference stays
    // valid. In a frame of 200 by 100 the first point lies at 16, 68 from the origin.
    static const QList<CanvasPoint> points{{0.08, 0.68}, {0.34, 0.34}, {0.66, 0.34}, {0.92, 0.68}};
    return points;
}

const QList<CanvasPoint>& LetteringLayoutSection::straightPath()
{
    static const QList<CanvasPoint> points{{0.08, 0.52}, {0.92, 0.52}};
    return points;
}

bool LetteringLayoutSection::showsPathRow() const
{
    // Asks the form rather than the widget, whose isVisible would also be false while the window
    // or a parent is hidden.
    return formAround(m_pathRow)->isRowVisible(m_pathRow);
}

void LetteringLayoutSection::refresh(const ComicElement& element)
{
    m_mode->refresh();
    // An absent mode does not equal path, so it hides both rows too.
    const bool onPath = element.letteringMode == ComicLetteringMode::path;
    QFormLayout* form = formAround(m_pathRow);
    form->setRowVisible(m_pathRow, onPath);
    form->setRowVisible(m_hint, onPath);
    // The same threshold as in the click handler, so the button is enabled only when a click would
    // change something.
    m_reverse->setEnabled(element.letteringPath && element.letteringPath->size() >= 2);
    // The sliders and the mode picker read through their bindings, not from the parameter, so
    // `element` must be the selected element or the form would mix two.
    for (DoubleSlider* slider : {m_lineSpacing, m_shear, m_depth, m_warp, m_tilt})
        slider->refresh();
}
