/*
 * Builds two inspector boxes that act on the selected element through the inspector and keep no
 * copy of it. The lock and pin toggles work through bindings derived from the selected element's
 * binding, and the buttons call the inspector directly.
 */
#include "Inspector/ArrangeSection.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

#include "Inspector/InspectorBindings.h"
#include "Inspector/InspectorToggle.h"
#include "Inspector/InspectorView.h"

ArrangeSection::ArrangeSection(InspectorView& inspector, QWidget* parent)
    : InspectorSection(inspector, parent)
{
    QGroupBox* box = addBox(tr("Arrange"));
    QFormLayout* form = formOf(box);
    const Binding<ComicElement> element = inspector.selectedElementBinding();
    m_lock = new InspectorToggle(tr("Lock element"), memberBinding(element, &ComicElement::isLocked), box);
    // The pin member passes through optionalBoolBinding before the toggle gets it, while the lock
    // member is bound directly.
    m_pin = new InspectorToggle(
        tr("Pin on page"), optionalBoolBinding(memberBinding(element, &ComicElement::isPinned)), box);
    form->addRow(m_lock);
    form->addRow(m_pin);

    auto* depth = new QHBoxLayout;
    depth->setSpacing(6);
    m_back = new QPushButton(tr("Back"), box);
    m_front = new QPushButton(tr("Front"), box);
    depth->addWidget(m_back);
    depth->addWidget(m_front);
    form->addRow(depth);
    // The sign gives the direction: -1 for Back, +1 for Front. The accessor is written with this->
    // because the constructor's parameter of the same name hides it.
    connect(m_back, &QPushButton::clicked, this, [this] { this->inspector().moveSelected(-1); });
    connect(m_front, &QPushButton::clicked, this, [this] { this->inspector().moveSelected(+1); });
}

// The element passed in is not needed, as each toggle refreshes itself through its binding.
void ArrangeSection::refresh(const ComicElement&)
{
    m_lock->refresh();
    m_pin->refresh();
}

DeleteElementSection::DeleteElementSection(InspectorView& inspector, QWidget* parent)
    : InspectorSection(inspector, parent)
{
    QGroupBox* box = addBox(QString());
    m_delete = new QPushButton(tr("Delete Element"), box);
    // Changes a copy of the button's own palette, so its other colours stay as they were.
    QPalette destructive = m_delete->palette();
    destructive.setColor(QPalette::ButtonText, QColor(0xD7, 0x26, 0x2B));
    m_delete->setPalette(destructive);
    formOf(box)->addRow(m_delete);
    connect(m_delete, &QPushButton::clicked, this,
            [this] { this->inspector().setConfirmsDeletion(true); });
}
