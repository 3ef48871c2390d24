#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QToolButton;

// A value label beside a pair of step buttons. Unlike a spin box it cannot be typed into, so
// it only ever holds the values it was given and those its steps reach: each press adds or
// takes one step and stops at the bounds.
class ExportStepper : public QWidget {
    Q_OBJECT

public:
    using Formatter = std::function<QString(double value)>;

    // `name` makes the buttons' tooltips and accessible names ("Increase Bleed").
    ExportStepper(const QString& name, double minimum, double maximum, double step, Formatter formatter,
                  QWidget* parent = nullptr);

    double value() const { return m_value; }
    // Shows the value as it is, also one between the steps; emits nothing.
    void setValue(double value);
    QString text() const;
    QToolButton* increaseButton() const { return m_increase; }
    QToolButton* decreaseButton() const { return m_decrease; }

signals:
    // Only for presses of the buttons.
    void valueStepped(double value);

private:
    void stepBy(int steps);
    void showValue();

    double m_minimum;
    double m_maximum;
    double m_step;
    Formatter m_formatter;
    double m_value;
    QLabel* m_label = nullptr;
    QToolButton* m_increase = nullptr;
    QToolButton* m_decrease = nullptr;
};
