/*
 * Builds one form of controls for an element's photo and keeps it in step with the model. Sliders,
 * picker and toggle get bindings into optional fields, which read as a default while absent; the
 * buttons act through lambdas that hold a binding and use it at the click. refresh() is the way
 * back: it checks the right buttons with signals blocked, lets the bound controls read again, then
 * enables buttons and shows or hides the rows that depend on another setting.
 */
#include "Inspector/ImageEditingSection.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

#include "Design/IconOnlyControl.h"
#include "Inspector/DoubleSlider.h"
#include "Inspector/InspectorBindings.h"
#include "Inspector/InspectorPicker.h"
#include "Inspector/InspectorToggle.h"
#include "Inspector/InspectorView.h"

namespace {

constexpr int rotateFlipSpacing = 4;
constexpr double defaultTolerance = 0.18;

QString filterLabel(ComicImageFilter filter)
{
    return displayName(filter);
}

QToolButton* makeIconButton(const QString& symbol, const QString& label, const QString& help, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    IconOnlyControl::configure(button, symbol, label);
    button->setToolTip(help);
    button->setAutoRaise(true);
    return button;
}

// The quarter-turn and flip buttons' write of one flag, read afresh at the click.
void storeFlag(const Binding<ComicElement>& element, std::optional<bool> ComicElement::*field, bool on)
{
    optionalBoolBinding(memberBinding(element, field)).set(on);
}

}

ImageEditingSection::ImageEditingSection(InspectorView& inspector, QWidget* parent)
    : InspectorSection(inspector, parent)
{
    const Binding<ComicElement> element = inspector.selectedElementBinding();
    QGroupBox* box = addBox(tr("Image Editing"));
    // Must be set before the first addSlider() call, which adds its row to this form. Rows appear
    // in the order of the calls below.
    m_form = formOf(box);

    m_form->addRow(tr("Crop Mode"), makeCropModeRow(element, box));
    // A form label takes "&" as a mnemonic marker; the doubled one shows the ampersand itself.
    m_form->addRow(tr("Rotate && Flip"), makeRotateFlipRow(element, box));
    // The last three arguments are default, minimum and maximum. An absent scale reads as 1 and
    // puts the handle at the left end; an absent offset reads as 0, midway between -1 and 1, at
    // position 500.
    m_zoom = addSlider(tr("Zoom"), element, &ComicElement::imageScale, 1, 1, 4);
    m_horizontal = addSlider(tr("Horizontal"), element, &ComicElement::imageOffsetX, 0, -1, 1);
    m_vertical = addSlider(tr("Vertical"), element, &ComicElement::imageOffsetY, 0, -1, 1);

    m_recenter = new QPushButton(tr("Recenter Photo"), box);
    m_form->addRow(m_recenter);
    connect(m_recenter, &QPushButton::clicked, this, [element] {
        // All three fields change in one copy that is written once, so no state with only some of
        // them reset is ever stored. They become present values, not absent ones.
        ComicElement changed = element.get();
        changed.imageScale = 1;
        changed.imageOffsetX = 0;
        changed.imageOffsetY = 0;
        element.set(changed);
    });

    // These four defaults lie in the middle of their ranges, so an untouched photo shows all four
    // handles at position 500.
    m_exposure = addSlider(tr("Exposure"), element, &ComicElement::imageExposure, 0, -2, 2);
    m_contrast = addSlider(tr("Contrast"), element, &ComicElement::imageContrast, 1, 0.5, 1.5);
    m_saturation = addSlider(tr("Saturation"), element, &ComicElement::imageSaturation, 1, 0, 2);
    m_warmth = addSlider(tr("Warmth"), element, &ComicElement::imageWarmth, 0, -1, 1);

    m_filter = new InspectorPicker(
        enumLabels(&filterLabel),
        enumRowBinding(optionalEnumBinding(memberBinding(element, &ComicElement::imageFilter))), box);
    m_form->addRow(tr("Filter"), m_filter);
    m_strength = addSlider(tr("Strength"), element, &ComicElement::imageFilterIntensity, 1, 0, 1);

    m_cornerColor = new InspectorToggle(
        tr("Remove corner color"), optionalBoolBinding(memberBinding(element, &ComicElement::instantAlphaEnabled)),
        box);
    m_cornerColor->setToolTip(tr("Makes colors similar to the image's lower-left corner transparent"));
    m_form->addRow(m_cornerColor);
    // The default 0.18 falls between two positions: 0.15 / 0.62 * 1000 is 241.9, shown at 242,
    // which stands for about 0.18004. That rounded value is stored only if the user moves the
    // handle there.
    m_tolerance = addSlider(tr("Tolerance"), element, &ComicElement::instantAlphaTolerance, defaultTolerance,
                            0.03, 0.65);

    m_reset = new QPushButton(tr("Reset Image Editing"), box);
    m_form->addRow(m_reset);
    connect(m_reset, &QPushButton::clicked, this, [element] { InspectorView::resetImageEditing(element); });
}

QWidget* ImageEditingSection::makeCropModeRow(const Binding<ComicElement>& element, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_fillMode = new QPushButton(tr("Fill"), row);
    m_fitMode = new QPushButton(tr("Fit"), row);
    // A button group is exclusive by default: checking one button unchecks the other, which
    // refresh() relies on when it checks just one.
    auto* group = new QButtonGroup(row);
    const Binding<ComicImageContentMode> mode =
        optionalEnumBinding(memberBinding(element, &ComicElement::imageContentMode));
    for (auto [button, value] : {std::pair{m_fillMode, ComicImageContentMode::fill},
                                 std::pair{m_fitMode, ComicImageContentMode::fit}}) {
        button->setCheckable(true);
        group->addButton(button);
        layout->addWidget(button);
        // The signal is `clicked`, which a setChecked() call does not emit, so refresh() cannot
        // write the mode. `value = value` makes a copy because a structured binding cannot be
        // captured plainly before C++20.
        connect(button, &QPushButton::clicked, this, [mode, value = value] { mode.set(value); });
    }
    layout->addStretch();
    return row;
}

QWidget* ImageEditingSection::makeRotateFlipRow(const Binding<ComicElement>& element, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(rotateFlipSpacing);
    m_rotateLeft = makeIconButton("rotate.left", tr("Rotate Left"), tr("Rotate image left 90 degrees"), row);
    m_rotateRight = makeIconButton("rotate.right", tr("Rotate Right"), tr("Rotate image right 90 degrees"), row);
    m_flipHorizontal = makeIconButton("arrow.left.and.right", tr("Flip Horizontally"),
                                      tr("Flip image horizontally"), row);
    m_flipVertical = makeIconButton("arrow.up.and.down", tr("Flip Vertically"), tr("Flip image vertically"), row);
    // Being checkable makes `clicked` carry the state after the click, and that state is stored as
    // the flag. The rotate buttons keep no state and stay plain.
    m_flipHorizontal->setCheckable(true);
    m_flipVertical->setCheckable(true);
    // The sign gives the direction of the quarter turn: -1 for left, +1 for right.
    connect(m_rotateLeft, &QToolButton::clicked, this, [element] { InspectorView::rotateImage(element, -1); });
    connect(m_rotateRight, &QToolButton::clicked, this, [element] { InspectorView::rotateImage(element, +1); });
    connect(m_flipHorizontal, &QToolButton::clicked, this,
            [element](bool on) { storeFlag(element, &ComicElement::imageFlipHorizontal, on); });
    connect(m_flipVertical, &QToolButton::clicked, this,
            [element](bool on) { storeFlag(element, &ComicElement::imageFlipVertical, on); });
    for (QToolButton* button : {m_rotateLeft, m_rotateRight, m_flipHorizontal, m_flipVertical})
        layout->addWidget(button);
    layout->addStretch();
    return row;
}

DoubleSlider* ImageEditingSection::addSlider(const QString& label, const Binding<ComicElement>& element,
                                             std::optional<double> ComicElement::*field, double defaultValue,
                                             double minimum, double maximum)
{
    // Two adapters are stacked: the inner one picks the optional field out of the element, the
    // outer one supplies `defaultValue` while it is absent and stores a present value at each
    // write.
    auto* slider = new DoubleSlider(optionalDoubleBinding(memberBinding(element, field), defaultValue), minimum,
                                    maximum, m_form->parentWidget());
    slider->setAccessibleName(label);
    m_form->addRow(label, slider);
    return slider;
}

bool ImageEditingSection::showsRow(QWidget* field) const
{
    return m_form->isRowVisible(field);
}

void ImageEditingSection::refresh(const ComicElement& element)
{
    {
        // The blockers last until the closing brace, so they cover the setChecked() calls in this
        // block and nothing after it.
        const QSignalBlocker fill(m_fillMode);
        const QSignalBlocker fit(m_fitMode);
        // An absent mode does not compare equal to `fit`, so it shows as "Fill".
        const bool fits = element.imageContentMode == ComicImageContentMode::fit;
        (fits ? m_fitMode : m_fillMode)->setChecked(true);
        const QSignalBlocker horizontal(m_flipHorizontal);
        const QSignalBlocker vertical(m_flipVertical);
        m_flipHorizontal->setChecked(element.imageFlipHorizontal.value_or(false));
        m_flipVertical->setChecked(element.imageFlipVertical.value_or(false));
    }
    for (DoubleSlider* slider : {m_zoom, m_horizontal, m_vertical, m_exposure, m_contrast, m_saturation,
                                 m_warmth, m_strength, m_tolerance})
        slider->refresh();
    m_filter->refresh();
    m_cornerColor->refresh();
    m_recenter->setEnabled(InspectorView::isImageOffCentre(element));
    m_reset->setEnabled(InspectorView::hasImageEdits(element));
    // An absent filter counts as `none`. The strength stays stored while its row is hidden and
    // shows again when a filter is chosen; the tolerance row follows its toggle in the same way.
    m_form->setRowVisible(m_strength, element.imageFilter.value_or(ComicImageFilter::none) != ComicImageFilter::none);
    m_form->setRowVisible(m_tolerance, element.instantAlphaEnabled.value_or(false));
}
