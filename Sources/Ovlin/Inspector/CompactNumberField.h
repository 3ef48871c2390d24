#pragma once

#include <QWidget>
#include <optional>

#include "Document/Binding.h"
#include "Inspector/LocaleNumberField.h"

class QLabel;

// The small captioned number field of the "Position" and "Size" rows: the caption, then a field
// 62 points wide whose accessible name is the caption. It shows at most one fraction digit.
class CompactNumberField : public QWidget {
    Q_OBJECT

public:
    CompactNumberField(const QString& label, Binding<double> value,
                       std::optional<NumberFieldLimits> limits, QWidget* parent = nullptr);

    void refresh();

    QLabel* caption() const { return m_caption; }
    LocaleNumberField* field() const { return m_field; }

private:
    QLabel* m_caption;
    LocaleNumberField* m_field;
};
