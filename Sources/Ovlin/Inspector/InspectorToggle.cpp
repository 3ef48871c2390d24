/*
 * Writes come from clicked, which setChecked() does not emit, so refresh() can show the bound
 * value without writing it.
 */
#include "Inspector/InspectorToggle.h"

#include <QSignalBlocker>

InspectorToggle::InspectorToggle(const QString& label, Binding<bool> binding, QWidget* parent)
    : QCheckBox(label, parent), m_binding(std::move(binding))
{
    connect(this, &QCheckBox::clicked, this, [this](bool checked) { m_binding.set(checked); });
}

void InspectorToggle::refresh()
{
    const QSignalBlocker blocker(this);
    setChecked(m_binding.get());
}
