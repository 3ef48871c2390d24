// Commands the window already calls whose work lands with their own area; each does nothing
// until then.

#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspacePagesMenu.h"

void WorkspaceController::addPage(ComicPageTemplate) {}
void WorkspaceController::deleteSelectedPage() {}
void WorkspaceController::duplicateSelectedPage() {}
void WorkspaceController::movePages(const QSet<qint64>&, qint64) {}

void populatePagesMenu(QMenu&, WorkspaceController&) {}
