/*
 * Maps a range of doubles onto the 1001 integer positions of a QSlider. A move of the handle goes
 * through valueAt() into the binding; refresh() goes the other way through positionOf(), with
 * signals blocked so that showing a value writes nothing.
 */
#include "Inspector/DoubleSlider.h"

#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

namespace {
constexpr int sliderWidth = 120;
}

DoubleSlider::DoubleSlider(Binding<double> binding, double minimum, double maximum, QWidget* parent)
    : QSlider(Qt::Horizontal, parent),
      m_binding(std::move(binding)),
      m_minimum(minimum),
      m_maximum(maximum)
{
    setRange(0, resolution);
    setSingleStep(1);
    setPageStep(resolution / 10);
    setTickPosition(QSlider::NoTicks);
    setFixedWidth(sliderWidth);
    connect(this, &QSlider::valueChanged, this,
            [this](int position) { m_binding.set(valueAt(position)); });
}

double DoubleSlider::valueAt(int position) const
{
    // The ends give the bounds exactly, whatever the rounding in between.
    if (position <= 0)
        return m_minimum;
    if (position >= resolution)
        return m_maximum;
    return m_minimum + (m_maximum - m_minimum) * position / resolution;
}

int DoubleSlider::positionOf(double value) const
{
    if (!std::isfinite(value) || m_maximum <= m_minimum)
        return 0;
    const double fraction = (value - m_minimum) / (m_maximum - m_minimum);
    // The clamp puts a value outside the range at the nearer end: with bounds 0 and 80, 100 gives
    // 1.25, then position 1000.
    return int(std::lround(std::clamp(fraction, 0.0, 1.0) * resolution));
}

void DoubleSlider::refresh()
{
    const QSignalBlocker blocker(this);
    setValue(positionOf(m_binding.get()));
}
