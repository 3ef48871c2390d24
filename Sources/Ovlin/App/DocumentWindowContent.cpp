#include "DocumentWindowContent.h"

#include "App/OvlinMainWindow.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceToolbar.h"
#include "Workspace/WorkspaceView.h"

QWidget* makeDocumentWindowContent(OvlinMainWindow& window)
{
    WorkspaceController& workspace = *window.workspaceController();
    auto* view = new WorkspaceView(workspace);
    installWorkspaceSheets(*view);
    installWorkspaceToolbar(window);

    // View > Show Sidebar and the workspace's column visibility are one setting.
    const auto sidebarShows = [&workspace] {
        return workspace.columnVisibility() == WorkspaceColumnVisibility::all;
    };
    window.setSidebarVisible(sidebarShows());
    QObject::connect(&window, &OvlinMainWindow::sidebarVisibilityChanged, &workspace, [&workspace](bool visible) {
        workspace.setColumnVisibility(visible ? WorkspaceColumnVisibility::all
                                              : WorkspaceColumnVisibility::detailOnly);
    });
    QObject::connect(&workspace, &WorkspaceController::columnVisibilityChanged, &window,
                     [&window](WorkspaceColumnVisibility visibility) {
                         window.setSidebarVisible(visibility == WorkspaceColumnVisibility::all);
                     });
    return view;
}
