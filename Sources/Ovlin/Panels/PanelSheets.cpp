// The columns and sheets this subsystem adds to a document window.

#include "Workspace/WorkspaceSheets.h"

#include "Panels/PageSidebarView.h"
#include "Workspace/WorkspacePageSidebar.h"
#include "Workspace/WorkspaceView.h"

void installPanelSheets(WorkspaceView& view)
{
    view.setSidebarFactory([](WorkspaceController& workspace) { return makeWorkspacePageSidebar(workspace); });
}
