// The window's sheets and its one alert.

#include "Workspace/WorkspaceView.h"

#include <QDialog>
#include <QMessageBox>

#include "Workspace/WorkspaceController.h"

void WorkspaceView::installSheet(WorkspaceSheet sheet, SheetFactory factory)
{
    m_sheetFactories.insert(sheet, std::move(factory));
}

void WorkspaceView::connectSheets()
{
    for (const WorkspaceSheetFlag& flag : workspaceSheetFlags()) {
        const WorkspaceSheet sheet = flag.sheet;
        connect(&m_workspace, flag.presentedChanged, this,
                [this, sheet](bool raised) { sheetFlagChanged(sheet, raised); });
    }
    connect(&m_workspace, &WorkspaceController::errorMessageChanged, this,
            &WorkspaceView::errorMessageChanged);
}

void WorkspaceView::sheetFlagChanged(WorkspaceSheet sheet, bool raised)
{
    if (!raised) {
        dismissSheet(sheet);
        return;
    }
    if (m_openSheet == sheet || m_waitingSheets.contains(sheet))
        return;
    if (m_openSheet) {
        m_waitingSheets.append(sheet);
        return;
    }
    presentSheet(sheet);
}

void WorkspaceView::presentSheet(WorkspaceSheet sheet)
{
    const WorkspaceSheetFlag& flag = workspaceSheetFlag(sheet);
    const auto factory = m_sheetFactories.constFind(sheet);
    QDialog* dialog = factory != m_sheetFactories.constEnd() && *factory ? (*factory)(m_workspace)
                                                                        : nullptr;
    if (!dialog) {
        // Nothing to show: the flag goes down again, as a closed sheet's would.
        (m_workspace.*flag.setPresented)(false);
        return;
    }
    if (dialog->parentWidget() != this)
        dialog->setParent(this, dialog->windowFlags() | Qt::Dialog);
    m_openSheet = sheet;
    m_openDialog = dialog;
    connect(dialog, &QDialog::finished, this, [this, sheet] { sheetFinished(sheet); });
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
}

void WorkspaceView::dismissSheet(WorkspaceSheet sheet)
{
    m_waitingSheets.removeAll(sheet);
    // The content lowered its own flag: the dialog closes, which ends it as any close does.
    if (m_openSheet == sheet && m_openDialog && m_openDialog->isVisible())
        m_openDialog->done(QDialog::Rejected);
}

void WorkspaceView::sheetFinished(WorkspaceSheet sheet)
{
    if (m_openSheet != sheet)
        return;
    QDialog* dialog = m_openDialog;
    m_openSheet.reset();
    m_openDialog = nullptr;
    if (dialog) {
        dialog->disconnect(this);
        // An alert shown over the sheet moves over the window before the sheet goes.
        if (m_alert && m_alert->parentWidget() == dialog) {
            m_alert->disconnect(this);
            m_alert->deleteLater();
            m_alert = nullptr;
        }
        dialog->deleteLater();
    }
    const WorkspaceSheetFlag& flag = workspaceSheetFlag(sheet);
    (m_workspace.*flag.setPresented)(false);
    if (m_workspace.errorMessage() && !m_alert)
        showAlert();
    presentNextWaitingSheet();
}

void WorkspaceView::presentNextWaitingSheet()
{
    while (!m_openSheet && !m_waitingSheets.isEmpty()) {
        const WorkspaceSheet next = m_waitingSheets.takeFirst();
        if ((m_workspace.*workspaceSheetFlag(next).isPresented)())
            presentSheet(next);
    }
}

QWidget* WorkspaceView::alertParent() const
{
    if (m_openDialog && m_openDialog->isVisible())
        return m_openDialog;
    return const_cast<WorkspaceView*>(this);
}

void WorkspaceView::errorMessageChanged()
{
    const std::optional<QString>& message = m_workspace.errorMessage();
    if (!message) {
        if (m_alert) {
            m_alert->disconnect(this);
            m_alert->done(QMessageBox::Ok);
            m_alert->deleteLater();
            m_alert = nullptr;
        }
        return;
    }
    if (m_alert)
        m_alert->setText(*message);
    else
        showAlert();
}

void WorkspaceView::showAlert()
{
    const std::optional<QString>& message = m_workspace.errorMessage();
    const QString text = message && !message->isEmpty() ? *message
                                                         : tr("An unexpected error occurred.");
    m_alert = new QMessageBox(QMessageBox::Warning, tr("Ovlin Needs Attention"), text,
                              QMessageBox::Ok, alertParent());
    m_alert->setObjectName(QStringLiteral("workspace-error-alert"));
    m_alert->setWindowModality(Qt::WindowModal);
    connect(m_alert, &QMessageBox::finished, this, &WorkspaceView::alertFinished);
    m_alert->open();
}

void WorkspaceView::alertFinished()
{
    if (m_alert) {
        m_alert->disconnect(this);
        m_alert->deleteLater();
        m_alert = nullptr;
    }
    m_workspace.setErrorMessage(std::nullopt);
}
