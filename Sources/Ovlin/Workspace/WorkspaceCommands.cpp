#include "Workspace/WorkspaceCommands.h"

#include "Workspace/WorkspaceController.h"

WorkspaceCommands::WorkspaceCommands(WorkspaceController& workspace)
    : m_workspace(workspace), m_state(workspace.state())
{
}

const ComicProject& WorkspaceCommands::project() const
{
    return m_workspace.project();
}

Binding<ComicPage> WorkspaceCommands::currentPage()
{
    return m_workspace.currentPage();
}

EditResult WorkspaceCommands::updateCurrentPage(const QString& label,
                                                const std::function<void(ComicPage&)>& mutation)
{
    return m_workspace.updateCurrentPage(label, mutation);
}

EditResult WorkspaceCommands::updateProject(const QString& label,
                                            const std::function<void(ComicProject&)>& mutation)
{
    return m_workspace.updateProject(label, mutation);
}
