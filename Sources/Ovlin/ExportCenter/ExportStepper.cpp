/*
 * Pairs a formatted value label with two arrow buttons. A press goes through stepBy, which clamps,
 * stores, redraws and then emits, while setValue stores and redraws without a signal. Both end in
 * showValue, which keeps the label and the buttons' enabled state matched to the stored value.
 */
#include "ExportCenter/ExportStepper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "Design/OVTypography.h"
#include "Model/ComicLocalization.h"

namespace {

QToolButton* stepButton(Qt::ArrowType arrow, const QString& label, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setFixedSize(18, 12);
    button->setToolTip(label);
    button->setAccessibleName(label);
    return button;
}

}

ExportStepper::ExportStepper(const QString& name, double minimum, double maximum, double step,
                             Formatter formatter, QWidget* parent)
    : QWidget(parent), m_minimum(minimum), m_maximum(maximum), m_step(step), m_formatter(std::move(formatter)),
      m_value(minimum)
{
    m_label = new QLabel(this);
    m_label->setFont(OVTypography::label());
    // The text is translated with %1 still in it and the name is put in afterwards, so one key
    // serves all names.
    m_increase = stepButton(Qt::UpArrow, ComicLocalization::text(QStringLiteral("Increase %1")).arg(name), this);
    m_decrease = stepButton(Qt::DownArrow, ComicLocalization::text(QStringLiteral("Decrease %1")).arg(name), this);
    connect(m_increase, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_decrease, &QToolButton::clicked, this, [this] { stepBy(-1); });

    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(m_increase);
    arrows->addWidget(m_decrease);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(m_label);
    row->addLayout(arrows);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Needs the label and both buttons to exist, and calls the formatter, which therefore must not
    // be empty.
    showValue();
}

// The value is not clamped. With bounds 0 to 10 and step 3, a value of 14 is shown as 14 with the
// up arrow disabled, and a press down gives 11, clamped to 10.
void ExportStepper::setValue(double value)
{
    m_value = value;
    showValue();
}

QString ExportStepper::text() const
{
    return m_label->text();
}

void ExportStepper::stepBy(int steps)
{
    const double stepped = std::clamp(m_value + steps * m_step, m_minimum, m_maximum);
    // Clamping returned the same value, so there is no change to report.
    if (stepped == m_value)
        return;
    // Stored and shown before the signal, so a slot that reads value() or text() gets the new
    // state, and one that calls setValue is not overwritten.
    m_value = stepped;
    showValue();
    emit valueStepped(m_value);
}

void ExportStepper::showValue()
{
    m_label->setText(m_formatter(m_value));
    m_increase->setEnabled(m_value < m_maximum);
    m_decrease->setEnabled(m_value > m_minimum);
}
