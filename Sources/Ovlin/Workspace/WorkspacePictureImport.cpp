// The file importer of a document window: raising the workspace's isImportingImages opens it.

#include "Workspace/WorkspaceSheets.h"

#include <QTimer>

#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceView.h"

void installPictureImport(WorkspaceView& view)
{
    WorkspaceController& workspace = view.workspace();
    QObject::connect(&workspace, &WorkspaceController::importingImagesChanged, &view, [&view](bool importing) {
        if (!importing)
            return;
        // Opened once the change that raised the flag has been handled, as a sheet is; the
        // dialog lowers the flag when it closes.
        QTimer::singleShot(0, &view, [&view] {
            if (view.workspace().isImportingImages())
                view.workspace().chooseImagesToImport(view.window());
        });
    });
}
