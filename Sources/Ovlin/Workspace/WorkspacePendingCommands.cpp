// Commands the window already calls whose work lands with their own area; each does nothing
// until then.

#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspacePagesMenu.h"

void WorkspaceController::addPage(ComicPageTemplate) {}

void populatePagesMenu(QMenu&, WorkspaceController&) {}
