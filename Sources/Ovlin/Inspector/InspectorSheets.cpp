// The columns and sheets this subsystem adds to a document window.

#include "Inspector/InspectorSheets.h"

#include "Workspace/WorkspaceView.h"
#include "Inspector/InspectorView.h"

void installInspectorSheets(WorkspaceView& view)
{
    view.setInspectorFactory([](WorkspaceController& workspace) { return new InspectorView(workspace); });
}
