#pragma once

class QWidget;
class WorkspaceController;
struct ComicExportOptions;

// The print dialog of a document window. The workspace prepares the printout (refusing, with
// its reason in the alert, what cannot print); this asks the user for a printer over `window`,
// window-modal and asynchronous, and hands the chosen printer back to the workspace. A cancel
// prints nothing, and nothing reaches a workspace that has gone meanwhile.
void printProject(WorkspaceController& workspace, QWidget* window, const ComicExportOptions& options);
// The toolbar's Print: every page at 300 dpi without bleed, unless the preflight finds errors.
void printCurrentProject(WorkspaceController& workspace, QWidget* window);
