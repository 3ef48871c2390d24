/*
 * Ties the window-modal sheets to the controller, each row joining a sheet with the getter, setter
 * and change signal of its property, so that a caller can handle every sheet alike through member
 * pointers.
 */
#include "WorkspaceSheet.h"

#include "Workspace/WorkspaceController.h"

const std::array<WorkspaceSheetFlag, 10>& workspaceSheetFlags()
{
    using W = WorkspaceController;
    // The rows stand in the order of the enumerators, because workspaceSheetFlag() uses a sheet's
    // value as its index. A sheet added or moved in the enum needs the same change here, or
    // lookups return another sheet's row.
    static const std::array<WorkspaceSheetFlag, 10> flags = {{
        {WorkspaceSheet::assetLibrary, &W::isAssetLibraryPresented, &W::setAssetLibraryPresented,
         &W::assetLibraryPresentedChanged},
        {WorkspaceSheet::vozadovad, &W::isVozadovadPresented, &W::setVozadovadPresented,
         &W::vozadovadPresentedChanged},
        {WorkspaceSheet::layoutComparison, &W::isLayoutComparisonPresented,
         &W::setLayoutComparisonPresented, &W::layoutComparisonPresentedChanged},
        {WorkspaceSheet::templateChooser, &W::isTemplateChooserPresented,
         &W::setTemplateChooserPresented, &W::templateChooserPresentedChanged},
        {WorkspaceSheet::savingCustomTemplate, &W::isSavingCustomTemplate,
         &W::setSavingCustomTemplate, &W::savingCustomTemplateChanged},
        {WorkspaceSheet::exportCenter, &W::isExportCenterPresented, &W::setExportCenterPresented,
         &W::exportCenterPresentedChanged},
        {WorkspaceSheet::fontLibrary, &W::isFontLibraryPresented, &W::setFontLibraryPresented,
         &W::fontLibraryPresentedChanged},
        {WorkspaceSheet::layers, &W::isLayersPresented, &W::setLayersPresented,
         &W::layersPresentedChanged},
        {WorkspaceSheet::findReplace, &W::isFindReplacePresented, &W::setFindReplacePresented,
         &W::findReplacePresentedChanged},
        {WorkspaceSheet::onboarding, &W::isOnboardingPresented, &W::setOnboardingPresented,
         &W::onboardingPresentedChanged},
    }};
    return flags;
}

const WorkspaceSheetFlag& workspaceSheetFlag(WorkspaceSheet sheet)
{
    // Nothing is searched or range-checked: exportCenter has the value 5 and gets the sixth row.
    return workspaceSheetFlags()[static_cast<size_t>(sheet)];
}
