#include "DocumentWindowContent.h"

#include <QMenu>

#include "App/OvlinMainWindow.h"
#include "ExportCenter/ExportCenterSheets.h"
#include "Inspector/InspectorSheets.h"
#include "Model/ComicLocalization.h"
#include "Panels/PanelSheets.h"
#include "Story/StorySheets.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspacePictureImport.h"
#include "Workspace/WorkspaceToolbar.h"
#include "Workspace/WorkspaceView.h"

namespace {

// Gives the window its toolbar and puts the toolbar's actions where a desktop user looks for
// them in the menu bar: File (Import, Print, Export), Edit (Copy, Paste, Paste and Match Style,
// Find) and View (the panel toggles and a Zoom submenu of the presets). They are the same
// actions, hidden with their items outside their mode.
WorkspaceToolbar* installWorkspaceToolbar(OvlinMainWindow& window)
{
    auto* toolbar = new WorkspaceToolbar(*window.workspaceController(), &window, &window);
    window.addToolBar(Qt::TopToolBarArea, toolbar);
    toolbar->setVisible(window.isToolbarVisible());

    using Item = WorkspaceToolbar::Item;
    QMenu* file = window.fileMenu();
    QAction* beforeClose = window.closeAction();
    file->insertAction(beforeClose, toolbar->action(Item::importImages));
    file->insertAction(beforeClose, toolbar->action(Item::print));
    file->insertAction(beforeClose, toolbar->action(Item::exportCenter));
    file->insertSeparator(beforeClose);

    QMenu* edit = window.editMenu();
    edit->addSeparator();
    edit->addAction(toolbar->copyAction());
    edit->addAction(toolbar->pasteAction());
    edit->addAction(toolbar->pasteAndMatchStyleAction());
    edit->addSeparator();
    edit->addAction(toolbar->action(Item::find));

    QMenu* view = window.viewMenu();
    view->addSeparator();
    view->addAction(toolbar->action(Item::script));
    view->addAction(toolbar->action(Item::inspector));
    view->addAction(toolbar->action(Item::elements));
    // The presets again, under a plain title, shown with the toolbar's Zoom menu only.
    QMenu* zoom = view->addMenu(ComicLocalization::text(QStringLiteral("Zoom")));
    zoom->setObjectName(QStringLiteral("view-zoom-menu"));
    zoom->addActions(toolbar->zoomPresetActions());
    QAction* zoomItem = toolbar->action(Item::zoom);
    zoom->menuAction()->setVisible(zoomItem->isVisible());
    QObject::connect(zoomItem, &QAction::visibleChanged, zoom,
                     [zoom, zoomItem] { zoom->menuAction()->setVisible(zoomItem->isVisible()); });
    return toolbar;
}

} // namespace

void installWorkspaceSheets(WorkspaceView& view)
{
    installPanelSheets(view);
    installInspectorSheets(view);
    installExportCenterSheets(view);
    installStorySheets(view);
    installPictureImport(view);
}

QWidget* makeDocumentWindowContent(OvlinMainWindow& window)
{
    WorkspaceController& workspace = *window.workspaceController();
    auto* view = new WorkspaceView(workspace);
    installWorkspaceSheets(*view);
    installWorkspaceToolbar(window);
    return view;
}
