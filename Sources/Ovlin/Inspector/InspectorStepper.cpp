#include "Inspector/InspectorStepper.h"

#include <QSignalBlocker>
#include <algorithm>

InspectorStepper::InspectorStepper(Binding<qint64> binding, int minimum, int maximum, QWidget* parent)
    : QSpinBox(parent), m_binding(std::move(binding))
{
    setRange(minimum, maximum);
    setSingleStep(1);
    // Plain integers: no grouping separator in an order or a count.
    setGroupSeparatorShown(false);
    connect(this, &QSpinBox::valueChanged, this, [this](int value) { m_binding.set(value); });
}

void InspectorStepper::refresh()
{
    const QSignalBlocker blocker(this);
    // A stored value outside the bounds is shown at the nearer bound, and not written back.
    setValue(int(std::clamp<qint64>(m_binding.get(), minimum(), maximum())));
}
