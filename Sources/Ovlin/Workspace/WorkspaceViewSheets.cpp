// The window's sheets, the sheets and alerts its views present, and its one error alert.

#include "Workspace/WorkspaceView.h"

#include <QDialog>
#include <QMessageBox>

#include "Design/WindowDialogs.h"
#include "Design/AlertWidth.h"
#include "Workspace/WorkspaceController.h"

// Drives what is shown over the window from the workspace state: a sheet raised there is built by
// its installed factory, and one dialog is open at a time while later ones queue. Closing a dialog
// runs sheetFinished, which clears the open slot, tells the state, restores a pending error alert
// and then takes the next from the queue. Views can add ready-made sheets and alerts, which share
// the same open slot and parents. connectSheets has to run before any change of state reaches this
// code.
void WorkspaceView::installSheet(WorkspaceSheet sheet, SheetFactory factory)
{
    m_sheetFactories.insert(sheet, std::move(factory));
}

void WorkspaceView::connectSheets()
{
    connect(&m_workspace.state(), &WorkspaceState::presentedSheetsChanged, this, &WorkspaceView::sheetPresentedChanged);
    connect(&m_workspace.state(), &WorkspaceState::errorMessageChanged, this,
            &WorkspaceView::errorMessageChanged);
}

void WorkspaceView::sheetPresentedChanged(WorkspaceSheet sheet, bool raised)
{
    if (!raised) {
        dismissSheet(sheet);
        return;
    }
    // A sheet that is already open or queued is not queued twice.
    if (m_openSheet == sheet || m_waitingSheets.contains(sheet))
        return;
    if (m_openDialog) {
        m_waitingSheets.append(sheet);
        return;
    }
    presentSheet(sheet);
}

void WorkspaceView::presentSheet(WorkspaceSheet sheet)
{
    // A sheet without an entry and one whose factory is empty are treated alike: both give no
    // dialog.
    const auto factory = m_sheetFactories.constFind(sheet);
    QDialog* dialog = factory != m_sheetFactories.constEnd() && *factory ? (*factory)(m_workspace)
                                                                        : nullptr;
    if (!dialog) {
        // Nothing to show: the sheet leaves the presented set again, as a closed one does.
        m_workspace.state().setPresented(sheet, false);
        return;
    }
    connect(dialog, &QDialog::finished, this, [this, dialog] { sheetFinished(dialog); });
    showSheetDialog(dialog, sheet);
}

void WorkspaceView::hostSheet(QDialog* sheet)
{
    adoptDialog(sheet, this);
    // Connected before the dialog may be queued, so a sheet closed while it waits still reaches
    // sheetFinished and leaves the queue.
    connect(sheet, &QDialog::finished, this, [this, sheet] { sheetFinished(sheet); });
    if (m_openDialog) {
        m_waitingDialogs.append(sheet);
        return;
    }
    showSheetDialog(sheet, std::nullopt);
}

void WorkspaceView::adoptDialog(QDialog* dialog, QWidget* parent)
{
    // The flags are passed along because setParent with a parent alone would clear the window type
    // and embed the dialog as a plain child widget.
    if (dialog->parentWidget() != parent)
        dialog->setParent(parent, dialog->windowFlags() | Qt::Dialog);
    dialog->setWindowModality(Qt::WindowModal);
}

void WorkspaceView::showSheetDialog(QDialog* dialog, std::optional<WorkspaceSheet> sheet)
{
    adoptDialog(dialog, this);
    m_openSheet = sheet;
    m_openDialog = dialog;
    WindowDialogs::track(dialog);
    dialog->open();
}

void WorkspaceView::dismissSheet(WorkspaceSheet sheet)
{
    m_waitingSheets.removeAll(sheet);
    // The content took its own sheet out of the presented set: the dialog closes, which ends it as any close does.
    if (m_openSheet == sheet && m_openDialog && m_openDialog->isVisible())
        m_openDialog->done(QDialog::Rejected);
}

void WorkspaceView::sheetFinished(QDialog* dialog)
{
    if (dialog != m_openDialog) {
        // A presented sheet that its view closed before its turn.
        m_waitingDialogs.removeAll(dialog);
        dialog->disconnect(this);
        dialog->deleteLater();
        return;
    }
    // Both members are cleared before the state is told. A dismissSheet that runs in answer to
    // setPresented then finds nothing open, and a sheet raised in that moment is presented at once
    // instead of queued.
    const std::optional<WorkspaceSheet> sheet = std::exchange(m_openSheet, std::nullopt);
    m_openDialog = nullptr;
    dialog->disconnect(this);
    // Alerts over this sheet are its children and would be destroyed with it, so they must leave
    // before the deferred deletion runs.
    moveAlertsOffClosingSheet(dialog);
    dialog->deleteLater();
    if (sheet)
        m_workspace.state().setPresented(*sheet, false);
    if (m_workspace.state().errorMessage() && !m_alert)
        showAlert();
    presentNextWaitingSheet();
}

void WorkspaceView::moveAlertsOffClosingSheet(QDialog* sheet)
{
    // The error alert is shown again over the window once the sheet has gone.
    if (m_alert && m_alert->parentWidget() == sheet) {
        // Disconnected first so that alertFinished does not run and clear the message, which
        // sheetFinished still needs to show the alert again.
        m_alert->disconnect(this);
        m_alert->deleteLater();
        m_alert = nullptr;
    }
    // A view's alert still waits for its answer: it moves over the window.
    for (const QPointer<QDialog>& alert : std::as_const(m_hostedAlerts)) {
        if (alert && alert->parentWidget() == sheet) {
            adoptDialog(alert, this);
            // Changing the parent hides a widget, so the alert has to be opened again.
            alert->open();
        }
    }
}

void WorkspaceView::presentNextWaitingSheet()
{
    // The loop goes on when a queued entry opens nothing: a sheet no longer presented, a factory
    // without a dialog, or a waiting dialog that was destroyed. Sheets known to the state go
    // before dialogs handed over by views, each queue in order of arrival.
    while (!m_openDialog && !(m_waitingSheets.isEmpty() && m_waitingDialogs.isEmpty())) {
        if (!m_waitingSheets.isEmpty()) {
            const WorkspaceSheet next = m_waitingSheets.takeFirst();
            if (m_workspace.state().isPresented(next))
                presentSheet(next);
        } else if (const QPointer<QDialog> next = m_waitingDialogs.takeFirst()) {
            showSheetDialog(next, std::nullopt);
        }
    }
}

void WorkspaceView::hostAlert(QDialog* alert)
{
    adoptDialog(alert, alertParent());
    // Entries whose alert was destroyed from elsewhere, for example with its parent, have become
    // null and are dropped here.
    m_hostedAlerts.removeAll(nullptr);
    m_hostedAlerts.append(alert);
    connect(alert, &QDialog::finished, this, [this, alert] {
        m_hostedAlerts.removeAll(alert);
        alert->disconnect(this);
        alert->deleteLater();
    });
    WindowDialogs::track(alert);
    alert->open();
}

QWidget* WorkspaceView::alertParent() const
{
    if (m_openDialog && m_openDialog->isVisible())
        return m_openDialog;
    return const_cast<WorkspaceView*>(this);
}

void WorkspaceView::errorMessageChanged()
{
    const std::optional<QString>& message = m_workspace.state().errorMessage();
    if (!message) {
        if (m_alert) {
            // Without the disconnect, done() would call alertFinished and set the message to
            // absent a second time.
            m_alert->disconnect(this);
            m_alert->done(QMessageBox::Ok);
            m_alert->deleteLater();
            m_alert = nullptr;
        }
        return;
    }
    // A new message replaces the text of the alert on screen, so errors do not pile up as several
    // alerts.
    if (m_alert)
        m_alert->setText(*message);
    else
        showAlert();
}

void WorkspaceView::showAlert()
{
    const std::optional<QString>& message = m_workspace.state().errorMessage();
    const QString text = message && !message->isEmpty() ? *message
                                                         : tr("An unexpected error occurred.");
    m_alert = new QMessageBox(QMessageBox::Warning, tr("Ovlin Needs Attention"), text,
                              QMessageBox::Ok, alertParent());
    m_alert->setObjectName(QStringLiteral("workspace-error-alert"));
    m_alert->setWindowModality(Qt::WindowModal);
    widenForTitle(m_alert);
    connect(m_alert, &QMessageBox::finished, this, &WorkspaceView::alertFinished);
    WindowDialogs::track(m_alert);
    m_alert->open();
}

void WorkspaceView::alertFinished()
{
    if (m_alert) {
        m_alert->disconnect(this);
        m_alert->deleteLater();
        // Cleared before the state changes, so that errorMessageChanged finds no alert left to
        // close.
        m_alert = nullptr;
    }
    m_workspace.state().setErrorMessage(std::nullopt);
}
