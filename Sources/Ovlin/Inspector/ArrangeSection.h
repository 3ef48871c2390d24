#pragma once

#include "Inspector/InspectorSection.h"

class InspectorToggle;
class QPushButton;

// "Arrange": the lock and pin switches and the Back and Front buttons that move the selected
// element one place in the page's drawing order. Nothing here is ever disabled: a locked element
// moves like any other, and a move at either end writes nothing.
class ArrangeSection : public InspectorSection {
    Q_OBJECT

public:
    explicit ArrangeSection(InspectorView& inspector, QWidget* parent = nullptr);

    void refresh(const ComicElement& element) override;

    InspectorToggle* lockToggle() const { return m_lock; }
    InspectorToggle* pinToggle() const { return m_pin; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* frontButton() const { return m_front; }

private:
    InspectorToggle* m_lock;
    InspectorToggle* m_pin;
    QPushButton* m_back;
    QPushButton* m_front;
};

// The untitled box at the end of the form with "Delete Element", which only asks first: the
// frame's alert does the deletion.
class DeleteElementSection : public InspectorSection {
    Q_OBJECT

public:
    explicit DeleteElementSection(InspectorView& inspector, QWidget* parent = nullptr);

    void refresh(const ComicElement&) override {}

    QPushButton* deleteButton() const { return m_delete; }

private:
    QPushButton* m_delete;
};
