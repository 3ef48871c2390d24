// The file importer of a document window: raising the workspace's isImportingImages opens it.

#include "Workspace/WorkspacePictureImport.h"

#include <QPointer>
#include <QTimer>
#include <limits>

#include "Design/FileDialogs.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceView.h"

void chooseImagesToImport(WorkspaceController& workspace, QWidget* window)
{
    QPointer<WorkspaceController> guarded = &workspace;
    FileDialogs::openImages(window, ImageDialogKind::import, std::numeric_limits<int>::max(),
                            [guarded](const QStringList& files) {
                                if (guarded)
                                    guarded->insertion().importChosenImages(files);
                            });
}

void installPictureImport(WorkspaceView& view)
{
    WorkspaceController& workspace = view.workspace();
    QObject::connect(&workspace.state(), &WorkspaceState::importingImagesChanged, &view, [&view](bool importing) {
        if (!importing)
            return;
        // Opened once the change that raised the flag has been handled, as a sheet is; the
        // dialog's answer lowers the flag.
        QTimer::singleShot(0, &view, [&view] {
            if (view.workspace().state().isImportingImages())
                chooseImagesToImport(view.workspace(), view.window());
        });
    });
}
