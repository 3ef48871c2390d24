/*
 * Shows a bound colour as a swatch and edits it through a dialog. refresh() copies the bound
 * colour into m_shown, which is what painting uses, while an accepted dialog colour goes through
 * choose() to the binding. choose() leaves m_shown alone, so the swatch changes only at the next
 * refresh().
 */
#include "Inspector/InspectorColorWell.h"

#include <QColorDialog>
#include <QPainter>

#include "Design/SheetHost.h"

namespace {
constexpr int wellWidth = 44;
constexpr int swatchInset = 5;
}

InspectorColorWell::InspectorColorWell(const QString& accessibleName, Binding<QColor> color,
                                       QWidget* parent)
    : QPushButton(parent), m_color(std::move(color))
{
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setFixedWidth(wellWidth);
    connect(this, &QPushButton::clicked, this, &InspectorColorWell::openDialog);
}

void InspectorColorWell::refresh()
{
    m_shown = m_color.get();
    update();
}

void InspectorColorWell::choose(const QColor& color)
{
    m_color.set(color);
}

void InspectorColorWell::openDialog()
{
    // One dialog at a time. The QPointer turns null when the dialog is deleted, and the next click
    // can then open a new one.
    if (m_dialog)
        return;
    m_dialog = new QColorDialog(m_color.get().toRgb(), window());
    m_dialog->setOption(QColorDialog::ShowAlphaChannel, false);
    m_dialog->setWindowTitle(accessibleName());
    connect(m_dialog, &QColorDialog::colorSelected, this, &InspectorColorWell::choose);
    // A sheet of the window: shown in its turn, window-modal, and deleted once it has finished.
    SheetHost::presentSheet(this, m_dialog);
}

void InspectorColorWell::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF swatch = QRectF(rect()).adjusted(swatchInset, swatchInset, -swatchInset, -swatchInset);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    // Any alpha in the bound colour is dropped for drawing: a colour with alpha 0 still fills the
    // swatch at 255.
    QColor opaque = m_shown.toRgb();
    opaque.setAlpha(255);
    painter.setBrush(opaque);
    painter.drawRoundedRect(swatch, 3, 3);
}
