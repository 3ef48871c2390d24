#pragma once

#include <QList>

#include "Inspector/InspectorSection.h"
#include "Model/CanvasGeometry.h"

class InspectorPicker;
class QPushButton;

// "Panel Image": embeds a photo or logo in the selected panel, replaces it or asks to remove it.
// The choosing and importing are the frame's (InspectorView::importPanelPhoto); this section
// only sets the frame's states.
class PanelImageSection : public InspectorSection {
    Q_OBJECT

public:
    explicit PanelImageSection(InspectorView& inspector, QWidget* parent = nullptr);

    void refresh(const ComicElement& element) override;

    QPushButton* chooseButton() const { return m_choose; }
    QPushButton* removeButton() const { return m_remove; }
    QWidget* dropHint() const { return m_dropHint; }

private:
    QPushButton* m_choose;
    QWidget* m_fillNote;
    QPushButton* m_remove;
    QWidget* m_dropHint;
};

// "Panel Shape": the panel's boolean operation, the freeform quadrilateral and back to a
// rectangle, and combining the panel's group into one outline.
class PanelShapeSection : public InspectorSection {
    Q_OBJECT

public:
    explicit PanelShapeSection(InspectorView& inspector, QWidget* parent = nullptr);

    void refresh(const ComicElement& element) override;

    // The freeform outline's corners, as fractions of the frame from its origin.
    static const QList<CanvasPoint>& freeformPreset();
    // Whether "Apply to Group" can run: the panel is grouped and names an operation.
    static bool canApplyToGroup(const ComicElement& element);

    InspectorPicker* operationPicker() const { return m_operation; }
    QPushButton* freeformButton() const { return m_freeform; }
    QPushButton* rectangleButton() const { return m_rectangle; }
    QPushButton* applyButton() const { return m_apply; }

private:
    void applyToGroup();

    InspectorPicker* m_operation;
    QPushButton* m_freeform;
    QPushButton* m_rectangle;
    QPushButton* m_apply;
};
