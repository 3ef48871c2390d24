/*
 * Hands a dialog to the nearest host up the parent chain, or opens it directly over the asking
 * widget when there is none.
 */
#include "Design/SheetHost.h"

#include <QDialog>

#include "Design/WindowDialogs.h"

namespace {

// Opens `dialog` window-modal over `from` and deletes it once it has finished.
void openOver(QWidget* from, QDialog* dialog)
{
    // A parent set earlier is kept. Setting a parent replaces the window flags, so they are passed
    // along.
    if (from && !dialog->parentWidget())
        dialog->setParent(from, dialog->windowFlags() | Qt::Dialog);
    dialog->setWindowModality(Qt::WindowModal);
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    // Tracking looks up the window through the dialog's parents, so it must follow the parenting
    // above.
    WindowDialogs::track(dialog);
    dialog->open();
}

}

SheetHost* SheetHost::of(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (auto* host = dynamic_cast<SheetHost*>(widget))
            return host;
    }
    return nullptr;
}

void SheetHost::presentSheet(QWidget* from, QDialog* sheet)
{
    if (SheetHost* host = of(from))
        host->hostSheet(sheet);
    else
        openOver(from, sheet);
}

void SheetHost::presentAlert(QWidget* from, QDialog* alert)
{
    if (SheetHost* host = of(from))
        host->hostAlert(alert);
    else
        openOver(from, alert);
}
