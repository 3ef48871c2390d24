#pragma once

#include <QCheckBox>

#include "Document/Binding.h"

// A labelled switch of the inspector: a refresh shows the bound value without writing, and only
// the user's click writes it.
class InspectorToggle : public QCheckBox {
    Q_OBJECT

public:
    InspectorToggle(const QString& label, Binding<bool> binding, QWidget* parent = nullptr);

    void refresh();

private:
    Binding<bool> m_binding;
};
