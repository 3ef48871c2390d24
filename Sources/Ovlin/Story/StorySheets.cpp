// The columns and sheets this subsystem adds to a document window.

#include "Workspace/WorkspaceSheets.h"

#include "Workspace/WorkspaceView.h"

void installStorySheets(WorkspaceView& view)
{
    Q_UNUSED(view);
}
