#include "Workspace/WorkspacePrintDialog.h"

#include <QPointer>

#include "Document/PrintService.h"
#include "Workspace/WorkspaceController.h"

namespace {

void choosePrinterFor(WorkspaceController& workspace, QWidget* window,
                      const std::optional<WorkspaceController::PrintRequest>& request)
{
    if (!request)
        return;
    QPointer<WorkspaceController> guarded = &workspace;
    PrintService::choosePrinter(request->printer, window, [guarded, request](bool print) {
        if (print && guarded)
            guarded->print(*request);
    });
}

}

void printProject(WorkspaceController& workspace, QWidget* window, const ComicExportOptions& options)
{
    choosePrinterFor(workspace, window, workspace.preparePrint(options));
}

void printCurrentProject(WorkspaceController& workspace, QWidget* window)
{
    choosePrinterFor(workspace, window, workspace.prepareToolbarPrint());
}
