#include "Inspector/InspectorSection.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

InspectorSection::InspectorSection(InspectorView& inspector, QWidget* parent)
    : QWidget(parent), m_inspector(inspector)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
}

QGroupBox* InspectorSection::addBox(const QString& title)
{
    QGroupBox* box = makeInspectorBox(title, this);
    layout()->addWidget(box);
    return box;
}

QFormLayout* InspectorSection::formOf(QGroupBox* box)
{
    return qobject_cast<QFormLayout*>(box->layout());
}

QGroupBox* makeInspectorBox(const QString& title, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* form = new QFormLayout(box);
    form->setContentsMargins(8, 6, 8, 8);
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(6);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // In the narrow column a row too wide for its label and control side by side puts the
    // control below its label instead of reaching past the column's edge.
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return box;
}
