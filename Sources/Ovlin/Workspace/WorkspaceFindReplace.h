#pragma once

#include "Workspace/WorkspaceCommands.h"

// Find and replace across the comic, written through the workspace's edit path.
class WorkspaceFindReplace : WorkspaceCommands {
public:
    using WorkspaceCommands::WorkspaceCommands;

    // Replaces every match of `query` (ComicTextSearch's rule) in the text of every element of
    // every page, locked and pinned ones too, by `replacement` taken literally, and brings linked
    // script lines up to date: one "Replace Text" step, none when nothing matched. Text runs,
    // page names, master pages and the script are not searched. An empty query does nothing.
    void replaceAllText(const QString& query, const QString& replacement, bool matchesCase);
};
