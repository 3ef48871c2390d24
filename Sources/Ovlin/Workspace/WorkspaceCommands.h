#pragma once

#include <functional>

#include "Document/Binding.h"
#include "Model/ComicProject.h"
#include "Document/ProjectChange.h"

class QString;
class WorkspaceController;
class WorkspaceEditPath;
class WorkspaceState;

// What the workspace's command objects share: the workspace they belong to, its state, and the
// edit path's reads and writes by their short names, so that a command reads the same wherever
// it lives.
class WorkspaceCommands {
public:
    explicit WorkspaceCommands(WorkspaceController& workspace);

protected:
    const ComicProject& project() const;
    Binding<ComicPage> currentPage();
    EditResult updateCurrentPage(const QString& label, const std::function<void(ComicPage&)>& mutation);
    EditResult updateProject(const QString& label, const std::function<void(ComicProject&)>& mutation);

    WorkspaceController& m_workspace;
    WorkspaceState& m_state;
    WorkspaceEditPath& m_editPath;
};
