#pragma once

class QMenu;
class WorkspaceController;

// Fills the toolbar's Pages menu, emptied before each showing, with the items for the window's
// state at that moment: the page view, master pages and saved templates.
void populatePagesMenu(QMenu& menu, WorkspaceController& workspace);
