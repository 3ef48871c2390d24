// The one place where the subsystems' sheets and column contents are plugged into a document
// window: each subsystem installs its own.

#include "Workspace/WorkspaceSheets.h"

#include "Workspace/WorkspaceView.h"

void installWorkspaceSheets(WorkspaceView& view)
{
    installPanelSheets(view);
    installInspectorSheets(view);
    installExportCenterSheets(view);
    installStorySheets(view);
    installPictureImport(view);
}
