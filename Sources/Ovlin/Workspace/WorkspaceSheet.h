#pragma once

#include <array>

class WorkspaceController;

// The window-modal sheets of a document window, one for each presentation flag of the
// workspace. A sheet shows while its flag is raised and lowers the flag when it closes.
enum class WorkspaceSheet {
    assetLibrary,         // isAssetLibraryPresented
    vozadovad,            // isVozadovadPresented
    layoutComparison,     // isLayoutComparisonPresented
    templateChooser,      // isTemplateChooserPresented
    savingCustomTemplate, // isSavingCustomTemplate
    exportCenter,         // isExportCenterPresented
    fontLibrary,          // isFontLibraryPresented
    layers,               // isLayersPresented
    findReplace,          // isFindReplacePresented
    onboarding,           // isOnboardingPresented
};

// Which flag of the workspace presents a sheet: its getter, setter and change signal.
struct WorkspaceSheetFlag {
    WorkspaceSheet sheet;
    bool (WorkspaceController::*isPresented)() const;
    void (WorkspaceController::*setPresented)(bool);
    void (WorkspaceController::*presentedChanged)(bool);
};

// Every sheet with its flag, in the order the window attaches them.
const std::array<WorkspaceSheetFlag, 10>& workspaceSheetFlags();
const WorkspaceSheetFlag& workspaceSheetFlag(WorkspaceSheet sheet);
