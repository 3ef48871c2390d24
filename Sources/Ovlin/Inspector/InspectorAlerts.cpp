/*
 * Opens warning boxes and returns without waiting for an answer, which arrives later through
 * `finished` and the callbacks. Buttons and connections are complete before the box goes to the
 * sheet host.
 */
#include "Inspector/InspectorAlerts.h"

#include <QMessageBox>
#include <QPushButton>

#include "Design/SheetHost.h"
#include "Design/AlertWidth.h"

namespace {

QMessageBox* makeAlertBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                     const QString& message)
{
    // The title serves twice, as window title and as main text; the message goes below it as
    // informative text.
    auto* box = new QMessageBox(icon, title, title, QMessageBox::NoButton, parent);
    box->setInformativeText(message);
    box->setWindowModality(Qt::WindowModal);
    // A caller must not use the returned pointer once the box has closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    widenForTitle(box);
    return box;
}

}

QMessageBox* InspectorAlerts::openConfirmation(QWidget* parent, const QString& title,
                                               const QString& message,
                                               const QString& destructiveButton,
                                               std::function<void()> onConfirm,
                                               std::function<void()> onClose)
{
    QMessageBox* box = makeAlertBox(parent, QMessageBox::Warning, title, message);
    QPushButton* cancel = box->addButton(QObject::tr("Cancel"), QMessageBox::RejectRole);
    QPushButton* confirm = box->addButton(destructiveButton, QMessageBox::DestructiveRole);
    // Return and Escape both lead to "Cancel", so the destructive action needs a deliberate
    // choice.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    QObject::connect(box, &QMessageBox::finished, box,
                     [box, confirm, onConfirm = std::move(onConfirm), onClose = std::move(onClose)] {
                         // Comparing the clicked button makes every other way of closing count as
                         // a cancel.
                         if (box->clickedButton() == confirm && onConfirm)
                             onConfirm();
                         if (onClose)
                             onClose();
                     });
    SheetHost::presentAlert(parent, box);
    return box;
}

QMessageBox* InspectorAlerts::openNotice(QWidget* parent, const QString& title,
                                         const QString& message, std::function<void()> onClose)
{
    QMessageBox* box = makeAlertBox(parent, QMessageBox::Warning, title, message);
    QPushButton* ok = box->addButton(QObject::tr("OK"), QMessageBox::RejectRole);
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    QObject::connect(box, &QMessageBox::finished, box, [onClose = std::move(onClose)] {
        // Calling an empty std::function throws, so a caller may pass none only because of this
        // test.
        if (onClose)
            onClose();
    });
    SheetHost::presentAlert(parent, box);
    return box;
}
