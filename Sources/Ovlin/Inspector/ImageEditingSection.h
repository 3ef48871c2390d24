#pragma once

#include "Document/Binding.h"
#include "Inspector/InspectorSection.h"

class DoubleSlider;
class InspectorPicker;
class InspectorToggle;
class QFormLayout;
class QPushButton;
class QToolButton;

// "Image Editing", for a panel or an image holding a photo: how the photo fills its frame, its
// zoom and offset, quarter turns and mirroring, four colour adjustments, a filter with its
// strength, keying out the lower-left corner's colour, and a reset of all of these. Every
// control stores a present value; rows that hide keep their stored values.
class ImageEditingSection : public InspectorSection {
    Q_OBJECT

public:
    explicit ImageEditingSection(InspectorView& inspector, QWidget* parent = nullptr);

    void refresh(const ComicElement& element) override;

    QPushButton* fitModeButton() const { return m_fitMode; }
    QToolButton* rotateLeftButton() const { return m_rotateLeft; }
    QToolButton* rotateRightButton() const { return m_rotateRight; }
    QToolButton* flipHorizontalButton() const { return m_flipHorizontal; }
    QToolButton* flipVerticalButton() const { return m_flipVertical; }
    DoubleSlider* zoomSlider() const { return m_zoom; }
    DoubleSlider* horizontalSlider() const { return m_horizontal; }
    QPushButton* recenterButton() const { return m_recenter; }
    DoubleSlider* exposureSlider() const { return m_exposure; }
    InspectorPicker* filterPicker() const { return m_filter; }
    DoubleSlider* strengthSlider() const { return m_strength; }
    InspectorToggle* cornerColorToggle() const { return m_cornerColor; }
    DoubleSlider* toleranceSlider() const { return m_tolerance; }
    QPushButton* resetButton() const { return m_reset; }
    // Whether the form shows the row of `field` now.
    bool showsRow(QWidget* field) const;

private:
    QWidget* makeCropModeRow(const Binding<ComicElement>& element, QWidget* parent);
    QWidget* makeRotateFlipRow(const Binding<ComicElement>& element, QWidget* parent);
    DoubleSlider* addSlider(const QString& label, const Binding<ComicElement>& element,
                            std::optional<double> ComicElement::*field, double defaultValue,
                            double minimum, double maximum);

    QFormLayout* m_form = nullptr;
    QPushButton* m_fillMode = nullptr;
    QPushButton* m_fitMode = nullptr;
    QToolButton* m_rotateLeft = nullptr;
    QToolButton* m_rotateRight = nullptr;
    QToolButton* m_flipHorizontal = nullptr;
    QToolButton* m_flipVertical = nullptr;
    DoubleSlider* m_zoom = nullptr;
    DoubleSlider* m_horizontal = nullptr;
    DoubleSlider* m_vertical = nullptr;
    QPushButton* m_recenter = nullptr;
    DoubleSlider* m_exposure = nullptr;
    DoubleSlider* m_contrast = nullptr;
    DoubleSlider* m_saturation = nullptr;
    DoubleSlider* m_warmth = nullptr;
    InspectorPicker* m_filter = nullptr;
    DoubleSlider* m_strength = nullptr;
    InspectorToggle* m_cornerColor = nullptr;
    DoubleSlider* m_tolerance = nullptr;
    QPushButton* m_reset = nullptr;
};
