#pragma once

// The window-modal sheets of a document window. The workspace keeps the set of presented sheets;
// a sheet shows while it is in the set and takes itself out when it closes.
enum class WorkspaceSheet {
    assetLibrary,
    vozadovad,
    layoutComparison,
    templateChooser,
    savingCustomTemplate,
    exportCenter,
    fontLibrary,
    layers,
    findReplace,
    onboarding,
};
