// The export center's issue actions: showing an issue's element and moving it inside its page.

#include "Workspace/WorkspaceController.h"

#include <algorithm>

namespace {

bool isPageIndexInside(const std::optional<qint64>& index, const ComicProject& project)
{
    return index && *index >= 0 && *index < project.pages.size();
}

// The element's frame origin clamped into the page, per axis between 0 and the room the page
// leaves beside the element (0 when it is larger than the page).
void moveInsidePage(ComicElement& element, const ComicPage& page)
{
    CanvasRect& frame = element.frame;
    frame.origin.x = std::min(std::max(page.width - frame.size.width, 0.0), std::max(frame.origin.x, 0.0));
    frame.origin.y = std::min(std::max(page.height - frame.size.height, 0.0), std::max(frame.origin.y, 0.0));
}

}

// --- Preflight issues ---

std::optional<qint64> WorkspaceController::selectedPageIndex() const
{
    if (!m_state.selectedPageID())
        return std::nullopt;
    const QList<ComicPage>& pages = project().pages;
    for (qint64 index = 0; index < pages.size(); ++index)
        if (pages[index].id == *m_state.selectedPageID())
            return index;
    return std::nullopt;
}

void WorkspaceController::locatePreflightIssue(const ComicPreflightIssue& issue)
{
    if (!isPageIndexInside(issue.pageIndex, project()))
        return;
    m_state.setSelectedPageID(project().pages[*issue.pageIndex].id);
    if (issue.elementID) {
        m_state.setSelectedElementIDs({*issue.elementID});
        m_state.setSelectedElementID(*issue.elementID);
    }
    m_state.setWorkspaceMode(WorkspaceMode::edit);
    m_state.setPresented(WorkspaceSheet::exportCenter, false);
}

void WorkspaceController::fixPreflightIssue(const ComicPreflightIssue& issue)
{
    if (!issue.suggestedFix || !issue.elementID || !isPageIndexInside(issue.pageIndex, project()))
        return;
    const qint64 pageIndex = *issue.pageIndex;
    const QUuid elementID = *issue.elementID;
    const QString label = QStringLiteral("Fix Export Overflow");
    m_editPath.updateProject(label, [pageIndex, elementID](ComicProject& edited) {
        ComicPage& page = edited.pages[pageIndex];
        if (ComicElement* element = page.elements.writableElement(elementID))
            moveInsidePage(*element, page);
    });
}

