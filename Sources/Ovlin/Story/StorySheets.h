#pragma once

class WorkspaceView;

// Plugs this subsystem's columns and sheets into a new document window's view.
void installStorySheets(WorkspaceView& view);
