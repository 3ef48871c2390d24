#pragma once

#include <QLocale>
#include <QWidget>
#include <optional>

#include "Document/Binding.h"

class InspectorLineEdit;
class QBoxLayout;
class QLabel;

// The closed range of values a number field accepts: the bounds within which a project still
// opens, so that no typed value can make it unreadable.
struct NumberFieldLimits {
    double minimum;
    double maximum;
};

namespace NumberFieldLimitsFor {
inline constexpr NumberFieldLimits pageSize{72, 10000};
inline constexpr NumberFieldLimits bleed{0, 144};
inline constexpr NumberFieldLimits safeArea{0, 720};
inline constexpr NumberFieldLimits origin{-100000, 100000};
inline constexpr NumberFieldLimits size{1, 10000};
inline constexpr NumberFieldLimits fontSize{4, 512};
}

// What a committed text means: a value to write, or a sentence saying why nothing is written
// (empty when the text is no number at all, which the field answers by showing the stored value
// again).
struct NumberFieldEntry {
    std::optional<double> value;
    QString refusal;
};

// A number field of the inspector: a line edit showing the bound value in the user's locale and
// a line below it for the reason a value was refused. The text is written only when the user
// commits it (Return, or leaving a field whose text was edited); a refused or unreadable text
// writes nothing and the stored value is shown again. Without limits every finite number is
// taken. The reason goes as soon as a value is stored (from here or elsewhere) or the user types
// again; the inspector clears it when the selection moves.
class LocaleNumberField : public QWidget {
    Q_OBJECT

public:
    LocaleNumberField(Binding<double> binding, std::optional<NumberFieldLimits> limits,
                      const QString& accessibleName, QWidget* parent = nullptr);

    void refresh();
    // How many fraction digits the field shows at most (three unless set); the stored value keeps
    // its full precision. Takes effect at the next refresh.
    void setFractionDigits(int digits);
    void setFieldWidth(int width);

    InspectorLineEdit* lineEdit() const { return m_edit; }
    // The reason the last committed text was refused; empty when it was not.
    QString refusal() const;
    void clearRefusal();
    // Moves the line of the reason out of the field into `layout`. A field that shares its row
    // with other controls hands the line to the row, so that the sentence wraps to the row's
    // width rather than to the narrow field's.
    void moveRefusalLineTo(QBoxLayout* layout);

    // The value in the locale's plain number format: grouping and decimal separators, at most
    // `fractionDigits` fraction digits, none for a whole number.
    static QString format(double value, const QLocale& locale = QLocale(), int fractionDigits = 3);
    static NumberFieldEntry parse(const QString& text, const std::optional<NumberFieldLimits>& limits,
                                  const QLocale& locale = QLocale());

private:
    void commit();
    void showRefusal(const QString& sentence);

    Binding<double> m_binding;
    std::optional<NumberFieldLimits> m_limits;
    int m_fractionDigits = 3;
    InspectorLineEdit* m_edit;
    QLabel* m_refusal;
    // The stored value when the reason was shown: a refresh that finds another one clears it.
    std::optional<double> m_refusedWhileStored;
};
