#pragma once

#include <QList>

#include "Inspector/InspectorSection.h"
#include "Model/CanvasGeometry.h"

class DoubleSlider;
class InspectorPicker;
class QLabel;
class QToolButton;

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
    QToolButton* curvedButton() const { return m_curved; }
    QToolButton* straightButton() const { return m_straight; }
    QToolButton* reverseButton() const { return m_reverse; }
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
    QToolButton* m_curved;
    QToolButton* m_straight;
    QToolButton* m_reverse;
    QLabel* m_hint;
    DoubleSlider* m_lineSpacing;
    DoubleSlider* m_shear;
    DoubleSlider* m_depth;
    DoubleSlider* m_warp;
    DoubleSlider* m_tilt;
};
