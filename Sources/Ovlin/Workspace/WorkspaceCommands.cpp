/*
 * Forwards the reads and writes of the command objects to one shared edit path, so they hold no
 * project or page of their own.
 */
#include "Workspace/WorkspaceCommands.h"

#include "Workspace/WorkspaceController.h"

// Binds references to the controller's members, so its state and edit path must be constructed
// before any command object.
WorkspaceCommands::WorkspaceCommands(WorkspaceController& workspace)
    : m_workspace(workspace), m_state(workspace.state()), m_editPath(workspace.editPath())
{
}

const ComicProject& WorkspaceCommands::project() const
{
    return m_editPath.project();
}

Binding<ComicPage> WorkspaceCommands::currentPage()
{
    return m_editPath.currentPage();
}

EditResult WorkspaceCommands::updateCurrentPage(const QString& label,
                                                const std::function<void(ComicPage&)>& mutation)
{
    return m_editPath.updateCurrentPage(label, mutation);
}

EditResult WorkspaceCommands::updateProject(const QString& label,
                                            const std::function<void(ComicProject&)>& mutation)
{
    return m_editPath.updateProject(label, mutation);
}
