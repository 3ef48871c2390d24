#pragma once

#include <QSlider>

#include "Document/Binding.h"

// A continuous horizontal slider over a range of doubles, 120 points wide, without steps or a
// shown number. Moving it writes the value under the handle at each change; a refresh only moves
// the handle to the stored value. A stored value between two handle positions is therefore shown
// at the nearer one but never written back rounded: only the user's own movement writes.
class DoubleSlider : public QSlider {
    Q_OBJECT

public:
    DoubleSlider(Binding<double> binding, double minimum, double maximum, QWidget* parent = nullptr);

    void refresh();

    // Handle positions run from 0 to `resolution`.
    static constexpr int resolution = 1000;
    double valueAt(int position) const;
    int positionOf(double value) const;

private:
    Binding<double> m_binding;
    double m_minimum;
    double m_maximum;
};
