// The columns and sheets this subsystem adds to a document window: the export center sheet,
// the progress overlay of a background export, and the save dialog that takes its result.

#include "ExportCenter/ExportCenterSheets.h"

#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>

#include "Design/FileDialogs.h"
#include "Document/OvlinDocument.h"
#include "Canvas/PageCanvasView.h"
#include "ExportCenter/ExportCenterView.h"
#include "ExportCenter/ExportProgressOverlay.h"
#include "Workspace/CanvasWorkspaceView.h"
#include "Workspace/RulerPageCanvasView.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspacePrintDialog.h"
#include "Workspace/WorkspaceView.h"

namespace {

// The formats the sheet offers as tiles, in tile order: every format but the PNG archive.
const QList<ComicExportFormat> offeredFormats = {ComicExportFormat::pdf,  ComicExportFormat::png,
                                                 ComicExportFormat::jpeg, ComicExportFormat::tiff,
                                                 ComicExportFormat::epub, ComicExportFormat::cbz};

// Scrolls the canvas area so that the selected element shows, with a little room around it.
void scrollToSelectedElement(WorkspaceView& view)
{
    WorkspaceController& workspace = view.workspace();
    const std::optional<ComicElement> element = workspace.primarySelectedElement();
    RulerPageCanvasView* pageView = view.canvasArea()->currentPageView();
    QScrollArea* scrollArea = view.canvasArea()->scrollArea();
    if (!element || !pageView || !scrollArea || !scrollArea->widget())
        return;
    PageCanvasView* canvas = pageView->scaledCanvas();
    const double zoom = canvas->zoom();
    const CanvasRect& frame = element->frame;
    const QRectF onCanvas(frame.origin.x * zoom, frame.origin.y * zoom, frame.size.width * zoom,
                          frame.size.height * zoom);
    const QPoint center = canvas->mapTo(scrollArea->widget(), onCanvas.center().toPoint());
    constexpr int room = 24;
    scrollArea->ensureVisible(center.x(), center.y(), int(onCanvas.width() / 2) + room,
                              int(onCanvas.height() / 2) + room);
}

QDialog* makeExportCenter(WorkspaceView& view, WorkspaceController& workspace)
{
    QPointer<WorkspaceView> window(&view);
    ExportCenterCallbacks callbacks;
    callbacks.onExport = [&workspace](const ComicExportOptions& options) { workspace.exportSession().prepareExport(options); };
    callbacks.onPrint = [&workspace, window](const ComicExportOptions& options) {
        printProject(workspace, window ? window->window() : nullptr, options);
    };
    callbacks.onFixIssue = [&workspace](const ComicPreflightIssue& issue) { workspace.fixPreflightIssue(issue); };
    callbacks.onLocateIssue = [&workspace, window](const ComicPreflightIssue& issue) {
        workspace.locatePreflightIssue(issue);
        // The canvas takes the new page and mode first; then the element is brought into view.
        if (issue.elementID)
            QTimer::singleShot(0, window, [window] {
                if (window)
                    scrollToSelectedElement(*window);
            });
    };
    auto* sheet = new ExportCenterView(workspace.document()->projectBinding(), workspace.selectedPageIndex(),
                                       offeredFormats, std::move(callbacks));
    // The sheet reads the live project: a "Fix", or any other change, shows at once.
    QObject::connect(&workspace, &WorkspaceController::projectChanged, sheet, &ExportCenterView::refresh);
    return sheet;
}

// The save dialog opens once the finished bytes wait for it, after the export's handler is done.
void connectSaveDialog(WorkspaceView& view)
{
    WorkspaceController* workspace = &view.workspace();
    QObject::connect(&workspace->exportSession(), &WorkspaceExportSession::exportingFileChanged, &view, [&view, workspace](bool exporting) {
        if (!exporting)
            return;
        QTimer::singleShot(0, &view, [&view, workspace] {
            if (!workspace->exportSession().isExportingFile())
                return;
            FileDialogs::saveExport(&view, workspace->document()->filePath(), workspace->exportSession().exportFilename(),
                                    workspace->exportSession().exportFileFilter(),
                                    [workspace](const QString& path) { workspace->exportSession().finishFileExport(path); });
        });
    });
}

}

void installExportCenterSheets(WorkspaceView& view)
{
    view.installSheet(WorkspaceSheet::exportCenter,
                      [&view](WorkspaceController& workspace) { return makeExportCenter(view, workspace); });
    new ExportProgressOverlay(view.workspace(), &view);
    connectSaveDialog(view);
}
