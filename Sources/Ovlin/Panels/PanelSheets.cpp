// The columns and sheets this subsystem adds to a document window.

#include "Panels/PanelSheets.h"

#include "Panels/EditingOnboardingView.h"
#include "Panels/FindReplaceView.h"
#include "Panels/LayersPanelView.h"
#include "Panels/AssetLibraryView.h"
#include "Panels/ElementShelfView.h"
#include "Panels/FontLibraryView.h"
#include "Panels/PageSidebarView.h"
#include "Workspace/WorkspaceController.h"
#include "Panels/WorkspacePageSidebar.h"
#include "Workspace/WorkspaceView.h"

namespace {

// The layers sheet edits the current page (each edit one "Edit Page" write) and the element
// selection. Both bindings look the page up at each use, so the sheet follows the window.
void installLayersSheet(WorkspaceView& view)
{
    view.installSheet(WorkspaceSheet::layers, [](WorkspaceController& workspace) -> QDialog* {
        Binding<std::optional<ComicPage>> page(
            [&workspace]() -> std::optional<ComicPage> {
                const Binding<ComicPage> current = workspace.editPath().currentPage();
                return current ? std::optional<ComicPage>(current.get()) : std::nullopt;
            },
            [&workspace](const std::optional<ComicPage>& value) {
                const Binding<ComicPage> current = workspace.editPath().currentPage();
                if (value && current)
                    current.set(*value);
            });
        Binding<QSet<QUuid>> selection(
            [&workspace] { return workspace.state().selectedElementIDs(); },
            [&workspace](const QSet<QUuid>& ids) { workspace.state().setSelectedElementIDs(ids); });
        auto* sheet = new LayersPanelView(std::move(page), std::move(selection));
        QObject::connect(&workspace, &WorkspaceController::projectChanged, sheet,
                         [sheet, &workspace](const ProjectChange& change) {
                             if (change.pageList || change.touchesPage(workspace.state().selectedPageID()))
                                 sheet->refresh();
                         });
        QObject::connect(&workspace.state(), &WorkspaceState::selectedElementIDsChanged, sheet,
                         &LayersPanelView::refresh);
        QObject::connect(&workspace.state(), &WorkspaceState::selectedPageIDChanged, sheet,
                         &LayersPanelView::refresh);
        return sheet;
    });
}

// Find and replace counts in the project as it is now and asks the window to replace; the
// sheet stays open after Replace All and counts what is left.
void installFindReplaceSheet(WorkspaceView& view)
{
    view.installSheet(WorkspaceSheet::findReplace, [](WorkspaceController& workspace) -> QDialog* {
        auto* sheet = new FindReplaceView(
            workspace.project(),
            [&workspace](const QString& query, const QString& replacement, bool matchesCase) {
                workspace.findReplace().replaceAllText(query, replacement, matchesCase);
            });
        // The counts cover the text of every page.
        QObject::connect(&workspace, &WorkspaceController::projectChanged, sheet,
                         [sheet, &workspace](const ProjectChange& change) {
                             if (change.pageList || !change.pages.isEmpty())
                                 sheet->setProject(workspace.project());
                         });
        return sheet;
    });
}

// The editing onboarding: its last step's "Choose a Template" opens the chooser after the
// sheet has closed, and every way of closing it marks it as seen.
void installOnboardingSheet(WorkspaceView& view)
{
    view.installSheet(WorkspaceSheet::onboarding, [](WorkspaceController& workspace) -> QDialog* {
        auto* sheet = new EditingOnboardingView(editingOnboardingSteps(),
                                                [&workspace] { workspace.startFromOnboarding(); });
        QObject::connect(sheet, &QDialog::finished, &workspace,
                         [&workspace] { workspace.onboardingDismissed(); });
        return sheet;
    });
}

}

void installPanelSheets(WorkspaceView& view)
{
    view.setSidebarFactory([](WorkspaceController& workspace) { return makeWorkspacePageSidebar(workspace); });
    installLayersSheet(view);
    installFindReplaceSheet(view);
    installOnboardingSheet(view);
    // The element shelf under the canvas: each action is one of the workspace's insertions.
    view.setShelfFactory([](WorkspaceController& workspace) -> QWidget* {
        return new ElementShelfView({
            [&workspace](ComicElementKind kind) { workspace.insertion().insertElement(kind); },
            [&workspace](const ComicAsset& asset) { workspace.insertion().insertAsset(asset); },
            [&workspace] { workspace.state().setPresented(WorkspaceSheet::assetLibrary, true); },
            [&workspace] { workspace.insertion().openArtFonts(); },
        });
    });
    // The asset library, new each time: a click inserts and the sheet stays open.
    view.installSheet(WorkspaceSheet::assetLibrary, [](WorkspaceController& workspace) -> QDialog* {
        return new AssetLibraryView(
            [&workspace](const ComicAsset& asset) { workspace.insertion().insertAsset(asset); });
    });
    // The art fonts for the selected element, written straight into the project; nothing to show
    // without a selected element.
    view.installSheet(WorkspaceSheet::fontLibrary, [](WorkspaceController& workspace) -> QDialog* {
        const Binding<std::optional<QString>> font = workspace.editPath().selectedFont();
        return font ? new FontLibraryView(font) : nullptr;
    });
}
