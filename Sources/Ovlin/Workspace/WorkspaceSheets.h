#pragma once

class QWidget;
class WorkspaceController;
class WorkspaceView;

// Each subsystem plugs its columns and sheets into a new document window.
void installPanelSheets(WorkspaceView& view);        // Panels/PanelSheets.cpp
void installInspectorSheets(WorkspaceView& view);    // Inspector/InspectorSheets.cpp
void installExportCenterSheets(WorkspaceView& view); // ExportCenter/ExportCenterSheets.cpp
void installStorySheets(WorkspaceView& view);        // Story/StorySheets.cpp
// The file importer, opened by the workspace's isImportingImages.
void installPictureImport(WorkspaceView& view);      // Workspace/WorkspacePictureImport.cpp
// The file importer's dialog over `window`: any number of images, starting in the folder of the
// last import; the answer (none: cancelled) goes to the workspace's importChosenImages().
void chooseImagesToImport(WorkspaceController& workspace, QWidget* window);
