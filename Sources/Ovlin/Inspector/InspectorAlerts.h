#pragma once

#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

// The inspector's alerts: window-modal message boxes presented through the window's sheet host
// (over the open sheet, never in a nested event loop). Each box deletes itself when it closes
// and calls `onClose` after the chosen button's action, however it was closed.
namespace InspectorAlerts {
// "Cancel" and a destructive button named after the action; `onConfirm` runs only for the
// destructive button.
QMessageBox* openConfirmation(QWidget* parent, const QString& title, const QString& message,
                              const QString& destructiveButton, std::function<void()> onConfirm,
                              std::function<void()> onClose);
// A single "OK".
QMessageBox* openNotice(QWidget* parent, const QString& title, const QString& message,
                        std::function<void()> onClose);
}
