#pragma once

class OvlinMainWindow;
class QWidget;
class WorkspaceView;

// The one factory of a document window's content: everything inside the window but its menus.
// The window passes itself, which gives the content the document (read and written through
// `OvlinDocument::projectBinding()` only), whether to offer the template chooser, and the
// window's actions and undo bridge. The window sets the content's minimum size.
QWidget* makeDocumentWindowContent(OvlinMainWindow& window);

// Installs the window's sheets and column contents on its view, each subsystem its own: the one
// place where the subsystems' views are plugged into a document window.
void installWorkspaceSheets(WorkspaceView& view);
