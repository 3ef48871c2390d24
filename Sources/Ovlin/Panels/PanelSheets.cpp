// The columns and sheets this subsystem adds to a document window.

#include "Workspace/WorkspaceSheets.h"

#include "Panels/AssetLibraryView.h"
#include "Panels/ElementShelfView.h"
#include "Panels/FontLibraryView.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceView.h"

void installPanelSheets(WorkspaceView& view)
{
    // The element shelf under the canvas: each action is one of the workspace's insertions.
    view.setShelfFactory([](WorkspaceController& workspace) -> QWidget* {
        return new ElementShelfView({
            [&workspace](ComicElementKind kind) { workspace.insertElement(kind); },
            [&workspace](const ComicAsset& asset) { workspace.insertAsset(asset); },
            [&workspace] { workspace.setAssetLibraryPresented(true); },
            [&workspace] { workspace.openArtFonts(); },
        });
    });
    // The asset library, new each time: a click inserts and the sheet stays open.
    view.installSheet(WorkspaceSheet::assetLibrary, [](WorkspaceController& workspace) -> QDialog* {
        return new AssetLibraryView([&workspace](const ComicAsset& asset) { workspace.insertAsset(asset); });
    });
    // The art fonts for the selected element, written straight into the project; nothing to show
    // without a selected element.
    view.installSheet(WorkspaceSheet::fontLibrary, [](WorkspaceController& workspace) -> QDialog* {
        const Binding<std::optional<QString>> font = workspace.selectedFont();
        return font ? new FontLibraryView(font) : nullptr;
    });
}
