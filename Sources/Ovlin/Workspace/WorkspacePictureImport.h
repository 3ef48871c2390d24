#pragma once

class QWidget;
class WorkspaceController;
class WorkspaceView;

// The file importer, opened by the workspace's isImportingImages.
void installPictureImport(WorkspaceView& view);
// The file importer's dialog over `window`: any number of images, starting in the folder of the
// last import; the answer (none: cancelled) goes to the workspace's importChosenImages().
void chooseImagesToImport(WorkspaceController& workspace, QWidget* window);
