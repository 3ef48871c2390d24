// Commands the window already calls whose work lands with their own area; each does nothing
// until then.

#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspacePagesMenu.h"

void WorkspaceController::importImageData(const QList<QByteArray>& pictures)
{
    Q_UNUSED(pictures);
}
void WorkspaceController::insertElement(ComicElementKind) {}
void WorkspaceController::openArtFonts() {}
void WorkspaceController::addPage(ComicPageTemplate) {}

void populatePagesMenu(QMenu&, WorkspaceController&) {}
