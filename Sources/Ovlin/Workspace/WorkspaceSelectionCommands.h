#pragma once

#include <QSet>
#include <QUuid>
#include <functional>

#include "Editing/ComicArrangement.h"
#include "Document/Binding.h"
#include "Model/ComicProject.h"
#include "Workspace/WorkspaceCommands.h"

// The commands that act on the selected elements of the current page, each one write of the
// current page under its own label through the workspace's edit path.
class WorkspaceSelectionCommands : WorkspaceCommands {
public:
    using WorkspaceCommands::WorkspaceCommands;

    // Each acts on selectedElementIDs() on the current page through updateCurrentPage() under its
    // own label; a command whose page operation changes nothing leaves no undo step. No command
    // widens the selection to group or thread mates: the page operation decides that.
    // Copies of the selection 12 points right and down, which become the selection.
    void duplicateSelectedElements();          // "Duplicate Elements"
    // Locked and pinned elements stay; the selection is emptied all the same.
    void deleteSelectedElements();             // "Delete Elements"
    void groupSelection();                     // "Group Elements"
    void ungroupSelection();                   // "Ungroup Elements"
    // Locks every selected element when one of them is unlocked, else unlocks them all.
    void toggleSelectionLock();                // "Lock Elements" / "Unlock Elements"
    void alignSelection(ComicAlignment alignment);          // "Align Elements"
    void distributeSelection(ComicDistributionAxis axis);   // "Distribute Elements"
    void nudgeSelection(double x, double y);   // "Nudge Elements"
    // A balloon made from a library picture loses the picture first.
    void applyStyle(const ComicElementStyle& style);        // "Apply Style"
    // Groups the selected panels and merges the group into one panel, which becomes the
    // selection; when the shapes cannot be merged the grouping alone is recorded and the
    // selection is emptied.
    void combineSelectedPanels(ComicShapeOperation operation);  // "Combine Panels"
    void connectSelectedCaptions();            // "Connect Caption Thread"
    void disconnectSelectedCaptions();         // "Disconnect Caption Thread"
    // Puts a balloon behind the backmost selected lettering; both become the selection.
    void envelopSelectedLettering();           // "Envelop Lettering"
};
