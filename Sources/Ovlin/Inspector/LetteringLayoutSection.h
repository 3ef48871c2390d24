#pragma once

#include <QList>

#include "Inspector/InspectorSection.h"
#include "Model/CanvasGeometry.h"

class DoubleSlider;
class InspectorPicker;
class QLabel;
class QPushButton;

// "Lettering Layout": the lettering's layout mode, two preset paths and reversing the path (while
// the mode is path), and its line spacing, shear, depth, warp and glyph tilt.
class LetteringLayoutSection : public InspectorSection {
    Q_OBJECT

public:
    explicit LetteringLayoutSection(InspectorView& inspector, QWidget* parent = nullptr);

    void refresh(const ComicElement& element) override;

    // The preset paths, as fractions of the frame from its origin.
    static const QList<CanvasPoint>& curvedPath();
    static const QList<CanvasPoint>& straightPath();

    InspectorPicker* modePicker() const { return m_mode; }
    QPushButton* curvedButton() const { return m_curved; }
    QPushButton* straightButton() const { return m_straight; }
    QPushButton* reverseButton() const { return m_reverse; }
    QLabel* pathHint() const { return m_hint; }
    DoubleSlider* lineSpacingSlider() const { return m_lineSpacing; }
    DoubleSlider* shearSlider() const { return m_shear; }
    DoubleSlider* depthSlider() const { return m_depth; }
    DoubleSlider* warpSlider() const { return m_warp; }
    DoubleSlider* tiltSlider() const { return m_tilt; }
    // Whether the path buttons and their hint show now.
    bool showsPathRow() const;

private:
    InspectorPicker* m_mode;
    QWidget* m_pathRow;
    QPushButton* m_curved;
    QPushButton* m_straight;
    QPushButton* m_reverse;
    QLabel* m_hint;
    DoubleSlider* m_lineSpacing;
    DoubleSlider* m_shear;
    DoubleSlider* m_depth;
    DoubleSlider* m_warp;
    DoubleSlider* m_tilt;
};
