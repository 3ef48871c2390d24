/*
 * Connects a page canvas in a scroll area to the workspace in both directions. The constructor
 * settles the selected page and zoom, fills the canvas through rebind() and then subscribes to the
 * workspace's signals. A project or page change rebuilds the inputs, while an element selection
 * change only reloads the canvas. Edits and selections made on the canvas travel back through
 * bindings and callbacks.
 */
#include "WorkspacePageCanvas.h"

#include "Canvas/PageCanvasFrame.h"
#include "Canvas/PageCanvasView.h"
#include "Design/OVColors.h"
#include "Workspace/WorkspaceController.h"

WorkspacePageCanvas::WorkspacePageCanvas(WorkspaceController& workspace, QWidget* parent)
    : QScrollArea(parent),
      m_workspace(workspace),
      m_canvas(new PageCanvasView({})),
      m_frame(new PageCanvasFrame(m_canvas))
{
    setObjectName(QStringLiteral("workspace-page-canvas"));
    setAlignment(Qt::AlignCenter);
    setWidget(m_frame);
    setBackgroundRole(QPalette::Mid); // OVColors::canvas
    // Done before rebind(), which reads the current page, and before the connections, so this
    // change does not trigger a second rebind here.
    if (!m_workspace.selectedPageID() && !m_workspace.project().pages.isEmpty())
        m_workspace.setSelectedPage(m_workspace.project().pages.first().id);

    m_canvas->setZoom(m_workspace.zoom());
    rebind();
    connect(&m_workspace, &WorkspaceController::projectChanged, this, &WorkspacePageCanvas::rebind);
    connect(&m_workspace, &WorkspaceController::selectedPageIDChanged, this, &WorkspacePageCanvas::rebind);
    // Reloading is enough for the selection: its bindings read the workspace on each call, so they
    // do not go stale.
    connect(&m_workspace, &WorkspaceController::selectedElementIDChanged, m_canvas, &PageCanvasView::reload);
    connect(&m_workspace, &WorkspaceController::selectedElementIDsChanged, m_canvas, &PageCanvasView::reload);
    connect(&m_workspace, &WorkspaceController::zoomChanged, m_canvas, &PageCanvasView::setZoom);
    connect(&m_workspace, &WorkspaceController::continuousEditInterrupted, m_canvas,
            &PageCanvasView::interruptGestures);
}

void WorkspacePageCanvas::rebind()
{
    // The closures below copy this pointer and outlive the call, so the workspace must outlive the
    // canvas's use of them.
    WorkspaceController* workspace = &m_workspace;
    PageCanvasInputs inputs;
    inputs.page = workspace->currentPage();
    inputs.selectedElementID = Binding<std::optional<QUuid>>(
        [workspace] { return workspace->selectedElementID(); },
        [workspace](const std::optional<QUuid>& id) { workspace->setSelectedElementID(id); });
    inputs.selectedElementIDs = Binding<QSet<QUuid>>(
        [workspace] { return workspace->selectedElementIDs(); },
        [workspace](const QSet<QUuid>& ids) { workspace->setSelectedElementIDs(ids); });
    // Without a page there is nothing to look masters up for, and get() is not called; the list
    // keeps its default.
    if (inputs.page)
        inputs.masterElements = workspace->project().masterElements(inputs.page.get());
    inputs.showsGuides = workspace->showRulers();
    inputs.snapToGuides = workspace->snapToGuides();
    inputs.isInteractive = true;
    inputs.onBeginEditing = [workspace](const QString& label) { workspace->beginContinuousEdit(label); };
    inputs.onEndEditing = [workspace] { workspace->endContinuousEdit(); };
    m_canvas->setInputs(std::move(inputs));
}
