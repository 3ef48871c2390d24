#include "DocumentWindowContent.h"

#include "App/OvlinMainWindow.h"
#include "Workspace/WorkspacePageCanvas.h"

QWidget* makeDocumentWindowContent(OvlinMainWindow& window)
{
    // The current page's canvas, until the workspace arranges its panels around it.
    return new WorkspacePageCanvas(*window.workspaceController());
}
