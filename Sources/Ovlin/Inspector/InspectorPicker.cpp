/*
 * Writes come from activated, which Qt emits for the user's choices and not for setCurrentIndex(),
 * so showing the bound row never writes it back.
 */
#include "Inspector/InspectorPicker.h"

#include <QSignalBlocker>

InspectorPicker::InspectorPicker(const QStringList& labels, Binding<int> row, QWidget* parent)
    : QComboBox(parent), m_row(std::move(row))
{
    addItems(labels);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    connect(this, &QComboBox::activated, this, [this](int chosen) { m_row.set(chosen); });
}

void InspectorPicker::refresh()
{
    const QSignalBlocker blocker(this);
    setCurrentIndex(m_row.get());
}
