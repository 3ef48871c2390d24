// The values the window's layout derives from the project, and the steps of its lifecycle.

#include "Workspace/WorkspaceController.h"

#include "Model/ComicDocumentSettings.h"

namespace {

// Scans for the first page with this id. A missing id and an id that names no page both give
// nullopt, so callers handle the two cases alike.
std::optional<qint64> indexOfPage(const ComicProject& project, const std::optional<QUuid>& id)
{
    if (!id)
        return std::nullopt;
    for (qint64 index = 0; index < project.pages.size(); ++index) {
        if (project.pages[index].id == *id)
            return index;
    }
    return std::nullopt;
}

}

std::optional<qint64> WorkspaceController::companionPageIndex() const
{
    const std::optional<qint64> selected = indexOfPage(project(), m_state.selectedPageID());
    if (!selected)
        return std::nullopt;
    // The leading :: reaches the free function; inside this class the bare name would find this
    // method, which takes no arguments.
    return ::companionPageIndex(displayMode(), *selected, project().pages.size());
}

Binding<ComicPage> WorkspaceController::companionPage()
{
    const std::optional<qint64> index = companionPageIndex();
    if (!index)
        return {};
    return m_editPath.companionPage(project().pages[*index].id);
}

// With page 3 selected, companion 2 gives true and companion 4 false; if either index is missing
// the answer is false.
bool WorkspaceController::companionPrecedesCurrent() const
{
    const std::optional<qint64> selected = indexOfPage(project(), m_state.selectedPageID());
    const std::optional<qint64> companion = companionPageIndex();
    return selected && companion && *companion < *selected;
}

ComicElementList WorkspaceController::currentMasterElements() const
{
    const std::optional<qint64> index = indexOfPage(project(), m_state.selectedPageID());
    if (!index)
        return {};
    return project().masterElements(project().pages[*index]);
}

void WorkspaceController::offerInitialTemplateIfPossible()
{
    if (!m_offersInitialTemplateChooser || m_state.hasOfferedInitialTemplate())
        return;
    // Set before the sheet is raised, so a later call stops at the guard above. The choosing flag
    // must also be up by then, since it makes a choice replace the pages instead of adding one.
    m_state.setHasOfferedInitialTemplate(true);
    m_state.setChoosingInitialTemplate(true);
    m_state.setPresented(WorkspaceSheet::templateChooser, true);
}

void WorkspaceController::repairSelectedPage()
{
    // A selection that still names a page is kept; only a missing or stale one falls back to the
    // first page, or to none in an empty project.
    if (indexOfPage(project(), m_state.selectedPageID()))
        return;
    const QList<ComicPage>& pages = project().pages;
    m_state.setSelectedPageID(pages.isEmpty() ? std::nullopt : std::optional<QUuid>(pages.first().id));
}
