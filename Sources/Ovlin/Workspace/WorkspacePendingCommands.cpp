// Commands the window already calls whose work lands with their own area; each does nothing
// until then.

#include "Workspace/WorkspaceController.h"
