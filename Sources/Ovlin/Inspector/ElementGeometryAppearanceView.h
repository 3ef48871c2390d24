#pragma once

#include <QColor>

#include "Document/Binding.h"
#include "Inspector/InspectorSection.h"
#include "Model/ComicRecords.h"

class CompactNumberField;
class DoubleSlider;
class InspectorColorWell;
class InspectorPicker;
class LocaleNumberField;
class QPushButton;

// The "Geometry" and "Appearance" boxes that every element shows: position, size and rotation;
// fill and stroke colours, opacity, stroke width and style, blend mode and corner radius; and,
// for panels and images only, the graphic fill pattern and the library of ready-made fills.
// Every change is one write through the selected-element binding.
class ElementGeometryAppearanceView : public InspectorSection {
    Q_OBJECT

public:
    explicit ElementGeometryAppearanceView(InspectorView& inspector, QWidget* parent = nullptr);

    void refresh(const ComicElement& element) override;

    // A model colour text as a colour (eight digits read as RRGGBBAA); writing stores the
    // colour's "#RRGGBB" and nothing when it has no sRGB form.
    static Binding<QColor> colorBinding(const Binding<QString>& hex);

    CompactNumberField* xField() const { return m_x; }
    CompactNumberField* yField() const { return m_y; }
    CompactNumberField* widthField() const { return m_width; }
    CompactNumberField* heightField() const { return m_height; }
    LocaleNumberField* rotationField() const { return m_rotation; }
    InspectorColorWell* fillWell() const { return m_fill; }
    InspectorColorWell* strokeWell() const { return m_stroke; }
    DoubleSlider* opacitySlider() const { return m_opacity; }
    LocaleNumberField* strokeWidthField() const { return m_strokeWidth; }
    InspectorPicker* strokeStylePicker() const { return m_strokeStyle; }
    InspectorPicker* blendPicker() const { return m_blend; }
    DoubleSlider* cornerRadiusSlider() const { return m_cornerSlider; }
    LocaleNumberField* cornerRadiusField() const { return m_cornerField; }
    QPushButton* squareButton() const { return m_square; }
    InspectorPicker* graphicFillPicker() const { return m_pattern; }
    InspectorPicker* fillLibraryPicker() const { return m_library; }

private:
    void makeGeometryBox(const Binding<ComicElement>& element);
    void makeAppearanceBox(const Binding<ComicElement>& element);
    QWidget* makeCornerRadiusRow(const Binding<ComicElement>& element, QWidget* parent);
    // The "Fill Library" row: "Custom" (the empty text), then every preset by its id.
    Binding<int> presetRowBinding(const Binding<std::optional<QString>>& presetID) const;
    void choosePreset(int row);

    QList<ComicFillPreset> m_presets;
    CompactNumberField* m_x = nullptr;
    CompactNumberField* m_y = nullptr;
    CompactNumberField* m_width = nullptr;
    CompactNumberField* m_height = nullptr;
    LocaleNumberField* m_rotation = nullptr;
    InspectorColorWell* m_fill = nullptr;
    InspectorColorWell* m_stroke = nullptr;
    DoubleSlider* m_opacity = nullptr;
    LocaleNumberField* m_strokeWidth = nullptr;
    InspectorPicker* m_strokeStyle = nullptr;
    InspectorPicker* m_blend = nullptr;
    DoubleSlider* m_cornerSlider = nullptr;
    LocaleNumberField* m_cornerField = nullptr;
    QPushButton* m_square = nullptr;
    InspectorPicker* m_pattern = nullptr;
    InspectorPicker* m_library = nullptr;
};
