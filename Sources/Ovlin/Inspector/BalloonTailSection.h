#pragma once

#include "Inspector/InspectorSection.h"

class DoubleSlider;
class InspectorStepper;
class InspectorToggle;
class QComboBox;
class QLabel;
class QToolButton;

// "Balloon Tail", for a balloon without a picture: its bubble count, its list of tails, the
// element-level tail (position, length, thickness, reversal), clipping inside panels and the
// panel it follows.
class BalloonTailSection : public InspectorSection {
    Q_OBJECT

public:
    explicit BalloonTailSection(InspectorView& inspector, QWidget* parent = nullptr);

    void refresh(const ComicElement& element) override;

    // The most tails the buttons make.
    static constexpr qsizetype maximumTails = 12;
    // Appends a tail: from an absent list, after the one tail a balloon draws by default. The
    // new tail is anchored at 0.25 + 0.2 per tail already there, at most 0.85. Nothing at 12.
    static void addBalloonTail(ComicElement& element);
    // Drops the last tail, keeping at least one.
    static void removeBalloonTail(ComicElement& element);

    InspectorStepper* bubblesStepper() const { return m_bubbles; }
    QLabel* tailCount() const { return m_tailCount; }
    QToolButton* plusButton() const { return m_plus; }
    QToolButton* minusButton() const { return m_minus; }
    DoubleSlider* positionSlider() const { return m_position; }
    DoubleSlider* lengthSlider() const { return m_length; }
    DoubleSlider* thicknessSlider() const { return m_thickness; }
    QComboBox* followPanelPicker() const { return m_follow; }

private:
    void refreshFollowPanel(const ComicElement& element);

    InspectorStepper* m_bubbles;
    QLabel* m_tailCount;
    QToolButton* m_plus;
    QToolButton* m_minus;
    DoubleSlider* m_position;
    DoubleSlider* m_length;
    DoubleSlider* m_thickness;
    InspectorToggle* m_reverse;
    InspectorToggle* m_clip;
    QComboBox* m_follow;
};
