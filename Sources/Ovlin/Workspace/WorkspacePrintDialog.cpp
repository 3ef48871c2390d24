/*
 * Links a prepared print request to the printer dialog. Both entry points let the export session
 * prepare the request and differ only in how; the shared helper then asks for a printer and starts
 * printing on acceptance.
 */
#include "Workspace/WorkspacePrintDialog.h"

#include <QPointer>

#include "Document/PrintService.h"
#include "Workspace/WorkspaceController.h"

namespace {

void choosePrinterFor(WorkspaceController& workspace, QWidget* window,
                      const std::optional<WorkspaceExportSession::PrintRequest>& request)
{
    if (!request)
        return;
    QPointer<WorkspaceExportSession> guarded = &workspace.exportSession();
    // The request is captured by value because the answer may arrive after this function has
    // returned.
    PrintService::choosePrinter(request->printer, window, [guarded, request](bool print) {
        if (print && guarded)
            guarded->print(*request);
    });
}

}

void printProject(WorkspaceController& workspace, QWidget* window, const ComicExportOptions& options)
{
    choosePrinterFor(workspace, window, workspace.exportSession().preparePrint(options));
}

void printCurrentProject(WorkspaceController& workspace, QWidget* window)
{
    choosePrinterFor(workspace, window, workspace.exportSession().prepareToolbarPrint());
}
