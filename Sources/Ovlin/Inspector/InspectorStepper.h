#pragma once

#include <QSpinBox>

#include "Document/Binding.h"

// A stepper of the inspector over whole numbers, showing the value as a plain integer: a refresh
// shows the bound value without writing, and each value the user steps or types to is one write.
// It stops at its bounds.
class InspectorStepper : public QSpinBox {
    Q_OBJECT

public:
    InspectorStepper(Binding<qint64> binding, int minimum, int maximum, QWidget* parent = nullptr);

    void refresh();

private:
    Binding<qint64> m_binding;
};
