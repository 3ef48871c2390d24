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
void WorkspaceController::copySelectedElements() {}
void WorkspaceController::pasteFromClipboard(bool) {}
void WorkspaceController::duplicateSelectedElements() {}
void WorkspaceController::groupSelection() {}
void WorkspaceController::ungroupSelection() {}
void WorkspaceController::toggleSelectionLock() {}
void WorkspaceController::alignSelection(ComicAlignment) {}
void WorkspaceController::distributeSelection(ComicDistributionAxis) {}
void WorkspaceController::applyStyle(const ComicElementStyle&) {}
void WorkspaceController::combineSelectedPanels(ComicShapeOperation) {}
void WorkspaceController::connectSelectedCaptions() {}
void WorkspaceController::disconnectSelectedCaptions() {}
void WorkspaceController::envelopSelectedLettering() {}
void WorkspaceController::addPage(ComicPageTemplate) {}
void WorkspaceController::printCurrentProject() {}

void populatePagesMenu(QMenu&, WorkspaceController&) {}
