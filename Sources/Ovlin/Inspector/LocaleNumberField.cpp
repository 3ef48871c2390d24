/*
 * Turns typed text into a stored double and back, in the widget's locale. A commit parses the
 * text, shows or clears the refusal, writes the binding only when there is a value, and then
 * refreshes the line edit from what is stored. The refusal remembers the value stored when it was
 * shown, which lets later refreshes tell an unchanged value from a new one.
 */
#include "Inspector/LocaleNumberField.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Inspector/InspectorTextField.h"

namespace {

constexpr int fieldWidth = 90;

QString rangeSentence(const NumberFieldLimits& limits)
{
    // QString::number writes at most six significant digits without grouping: 100000 appears in
    // full, while a bound of 1000000 would read 1e+06.
    return QObject::tr("Enter a number from %1 to %2.")
        .arg(QString::number(limits.minimum), QString::number(limits.maximum));
}

}

LocaleNumberField::LocaleNumberField(Binding<double> binding,
                                     std::optional<NumberFieldLimits> limits,
                                     const QString& accessibleName, QWidget* parent)
    : QWidget(parent),
      m_binding(std::move(binding)),
      m_limits(limits),
      m_edit(new InspectorLineEdit(this)),
      m_refusal(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_edit->setFixedWidth(fieldWidth);
    m_edit->setAccessibleName(accessibleName);
    m_refusal->setFont(OVTypography::caption());
    m_refusal->setWordWrap(true);
    QPalette palette = m_refusal->palette();
    palette.setColor(QPalette::WindowText, OVColors::textSecondary());
    m_refusal->setPalette(palette);
    m_refusal->hide();
    layout->addWidget(m_edit);
    layout->addWidget(m_refusal);

    // Return emits returnPressed and then editingFinished. The first commit clears the modified
    // flag, so the second signal does not commit again.
    connect(m_edit, &QLineEdit::returnPressed, this, &LocaleNumberField::commit);
    // Leaving the field commits only an edited text: tabbing through a field that shows a
    // default must not store it.
    connect(m_edit, &QLineEdit::editingFinished, this, [this] {
        if (m_edit->isModified())
            commit();
    });
    // textEdited comes only from the user's typing, not from setText, so the refresh that ends a
    // commit leaves a new refusal standing.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { showRefusal({}); });
}

QString LocaleNumberField::refusal() const
{
    return m_refusal->text();
}

void LocaleNumberField::clearRefusal()
{
    showRefusal({});
}

void LocaleNumberField::moveRefusalLineTo(QBoxLayout* layout)
{
    // The target layout must already be installed on a widget, which becomes the label's owner and
    // must live as long as this field uses it. Reparenting hides a widget, hence the visibility is
    // set again at the end.
    this->layout()->removeWidget(m_refusal);
    m_refusal->setParent(layout->parentWidget());
    layout->addWidget(m_refusal);
    m_refusal->setVisible(!m_refusal->text().isEmpty());
}

void LocaleNumberField::refresh()
{
    const double stored = m_binding.get();
    // With 20 stored and 600 refused, a refresh that still finds 20 keeps the sentence; one that
    // finds 24 removes it.
    if (m_refusedWhileStored && *m_refusedWhileStored != stored)
        clearRefusal();
    const QString shown = format(stored, locale(), m_fractionDigits);
    if (m_edit->text() == shown)
        return;
    const QSignalBlocker blocker(m_edit);
    m_edit->setText(shown);
}

void LocaleNumberField::setFractionDigits(int digits)
{
    m_fractionDigits = digits;
}

void LocaleNumberField::setFieldWidth(int width)
{
    m_edit->setFixedWidth(width);
}

QString LocaleNumberField::format(double value, const QLocale& locale, int fractionDigits)
{
    QString text = locale.toString(value, 'f', fractionDigits);
    const QString point = locale.decimalPoint();
    // Zeros are cut only behind a decimal point, so 100 shown with no fraction digits keeps its
    // own. In an English locale 1234.5 goes from "1,234.500" to "1,234.5", and 1200 loses the
    // point as well.
    if (text.contains(point)) {
        while (text.endsWith(locale.zeroDigit()))
            text.chop(locale.zeroDigit().size());
        if (text.endsWith(point))
            text.chop(point.size());
    }
    // Rounding a small negative number to the shown digits leaves a minus sign on zero.
    if (text == locale.negativeSign() + locale.zeroDigit())
        text = locale.zeroDigit();
    return text;
}

NumberFieldEntry LocaleNumberField::parse(const QString& text,
                                          const std::optional<NumberFieldLimits>& limits,
                                          const QLocale& locale)
{
    bool ok = false;
    const double value = locale.toDouble(text.trimmed(), &ok);
    // An overflowing number ("1e400") is read as infinity and reported as not ok; it is a
    // number all the same, only not a finite one.
    if (!ok && !std::isinf(value))
        return {};
    // Tested before the range, so an infinite value gets this sentence even where limits exist.
    if (!std::isfinite(value))
        return {std::nullopt, QObject::tr("Enter a finite number.")};
    // Both bounds are accepted: with 4 to 512, 512 is stored and 513 refused.
    if (limits && (value < limits->minimum || value > limits->maximum))
        return {std::nullopt, rangeSentence(*limits)};
    return {value, {}};
}

void LocaleNumberField::commit()
{
    const NumberFieldEntry entry = parse(m_edit->text(), m_limits, locale());
    showRefusal(entry.refusal);
    if (entry.value)
        m_binding.set(*entry.value);
    // Whatever was written, the field shows what is stored: the new value, or the old one
    // again after a text that wrote nothing.
    m_edit->setModified(false);
    refresh();
}

void LocaleNumberField::showRefusal(const QString& sentence)
{
    m_refusal->setText(sentence);
    m_refusal->setVisible(!sentence.isEmpty());
    // Taken before any write, so the refresh that follows a refused commit finds the same value
    // and keeps the sentence.
    m_refusedWhileStored = sentence.isEmpty() ? std::nullopt : std::optional<double>(m_binding.get());
}
