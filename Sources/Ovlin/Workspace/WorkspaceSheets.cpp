// The one place where the subsystems' sheets and column contents are plugged into a document
// window.

#include "Workspace/WorkspaceView.h"

#include "Inspector/InspectorView.h"

void installWorkspaceSheets(WorkspaceView& view)
{
    view.setInspectorFactory([](WorkspaceController& workspace) { return new InspectorView(workspace); });
}
