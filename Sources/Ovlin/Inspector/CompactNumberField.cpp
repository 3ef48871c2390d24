/*
 * Lays out a small caption beside a number field that reads and writes through the given binding,
 * and passes refresh() on to that field.
 */
#include "Inspector/CompactNumberField.h"

#include <QHBoxLayout>
#include <QLabel>

#include "Design/OVColors.h"
#include "Design/OVTypography.h"

namespace {
constexpr int compactFieldWidth = 62;
}

CompactNumberField::CompactNumberField(const QString& label, Binding<double> value,
                                       std::optional<NumberFieldLimits> limits, QWidget* parent)
    : QWidget(parent),
      m_caption(new QLabel(label, this)),
      m_field(new LocaleNumberField(std::move(value), limits, label, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_caption->setFont(OVTypography::label());
    // The caption's colour is taken once, at construction, and refresh() does not update it.
    QPalette palette = m_caption->palette();
    palette.setColor(QPalette::WindowText, OVColors::textSecondary());
    m_caption->setPalette(palette);
    m_field->setFieldWidth(compactFieldWidth);
    m_field->setFractionDigits(1);
    // The caption keeps to the top edge when the field is taller.
    layout->addWidget(m_caption, 0, Qt::AlignTop);
    layout->addWidget(m_field);
}

void CompactNumberField::refresh()
{
    m_field->refresh();
}
