// What the toolbar and its menus read from the workspace, and the few commands that only set
// window state.

#include "Workspace/WorkspaceController.h"

#include "Catalogs/ComicPageTemplate.h"
#include "Catalogs/ComicVozadovadEngine.h"

namespace {

// The selected elements of `page`, in drawing order.
template <typename Visit>
void forEachSelected(const ComicPage& page, const QSet<QUuid>& selection, Visit visit)
{
    for (const ComicElement& element : page.elements) {
        if (selection.contains(element.id))
            visit(element);
    }
}

}

void WorkspaceController::browseTemplates()
{
    m_state.setChoosingInitialTemplate(false);
    m_state.setPresented(WorkspaceSheet::templateChooser, true);
}

void WorkspaceController::clearPageGuides()
{
    m_editPath.updateCurrentPage(QStringLiteral("Clear Guides"),
                                 [](ComicPage& page) { page.removeAllGuides(); });
}

bool WorkspaceController::currentPageHasGuides() const
{
    const ComicPage* page = m_editPath.selectedPage();
    return page && page->guides && !page->guides->isEmpty();
}

QList<ComicPageTemplate> WorkspaceController::compatibleLayoutTemplates() const
{
    const ComicPage* page = m_editPath.selectedPage();
    if (!page)
        return {};
    return ComicVozadovadEngine::compatibleTemplates(*page);
}

int WorkspaceController::selectedPanelCount() const
{
    int count = 0;
    if (const ComicPage* page = m_editPath.selectedPage()) {
        forEachSelected(*page, m_state.selectedElementIDs(), [&count](const ComicElement& element) {
            count += element.kind == ComicElementKind::panel ? 1 : 0;
        });
    }
    return count;
}

int WorkspaceController::selectedCaptionCount() const
{
    int count = 0;
    if (const ComicPage* page = m_editPath.selectedPage()) {
        forEachSelected(*page, m_state.selectedElementIDs(), [&count](const ComicElement& element) {
            count += element.kind == ComicElementKind::caption ? 1 : 0;
        });
    }
    return count;
}

bool WorkspaceController::selectionContainsThreadedCaption() const
{
    // Any selected element with a thread id counts, whatever its kind.
    bool threaded = false;
    if (const ComicPage* page = m_editPath.selectedPage()) {
        forEachSelected(*page, m_state.selectedElementIDs(), [&threaded](const ComicElement& element) {
            threaded = threaded || element.captionThreadID.has_value();
        });
    }
    return threaded;
}

std::optional<QUuid> WorkspaceController::selectedLetteringID() const
{
    std::optional<QUuid> lettering;
    if (const ComicPage* page = m_editPath.selectedPage()) {
        forEachSelected(*page, m_state.selectedElementIDs(), [&lettering](const ComicElement& element) {
            if (!lettering && element.kind == ComicElementKind::lettering)
                lettering = element.id;
        });
    }
    return lettering;
}
