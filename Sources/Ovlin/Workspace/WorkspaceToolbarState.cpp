// What the toolbar and its menus read from the workspace, and the few commands that only set
// window state.

#include "Workspace/WorkspaceController.h"

#include "Catalogs/ComicPageTemplate.h"
#include "Catalogs/ComicVozadovadEngine.h"

#include <QVarLengthArray>
#include <algorithm>

namespace {

// A selection this small is found by comparing ids, which on a crowded page costs less than
// hashing the id of every element.
constexpr qsizetype fewSelected = 8;

// The selected elements of `page`, in drawing order.
template <typename Visit>
void forEachSelected(const ComicPage& page, const QSet<QUuid>& selection, Visit visit)
{
    if (selection.isEmpty())
        return;
    if (selection.size() > fewSelected) {
        for (const ComicElement& element : page.elements)
            if (selection.contains(element.id))
                visit(element);
        return;
    }
    const QVarLengthArray<QUuid, fewSelected> few(selection.cbegin(), selection.cend());
    for (const ComicElement& element : page.elements)
        if (std::find(few.cbegin(), few.cend(), element.id) != few.cend())
            visit(element);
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

WorkspaceController::SelectionSummary WorkspaceController::selectionSummary() const
{
    SelectionSummary summary;
    const ComicPage* page = m_editPath.selectedPage();
    if (!page)
        return summary;
    const QSet<QUuid>& selection = m_state.selectedElementIDs();
    // The toolbar asks after every write: while the selection stays and the elements written
    // since the last answer kept their ids, and the selected ones their kinds and threads (a
    // drag), the answer stands, found without reading the unwritten elements.
    if (m_summaryCache && m_summaryCache->selection == selection) {
        const ComicElementList& before = m_summaryCache->elements;
        bool stands = true;
        const bool keptLength = page->elements.forEachWrittenSince(before, [&](qsizetype index) {
            const ComicElement& was = before.at(index);
            const ComicElement& now = page->elements.at(index);
            stands = stands && was.id == now.id
                && (!selection.contains(now.id)
                    || (was.kind == now.kind && was.captionThreadID.has_value() == now.captionThreadID.has_value()));
        });
        if (keptLength && stands) {
            m_summaryCache->elements = page->elements;
            return m_summaryCache->summary;
        }
    }
    forEachSelected(*page, selection, [&summary](const ComicElement& element) {
        summary.panels += element.kind == ComicElementKind::panel ? 1 : 0;
        summary.captions += element.kind == ComicElementKind::caption ? 1 : 0;
        // Any selected element with a thread id counts, whatever its kind.
        summary.threaded = summary.threaded || element.captionThreadID.has_value();
        if (!summary.lettering && element.kind == ComicElementKind::lettering)
            summary.lettering = element.id;
    });
    m_summaryCache = SummaryCache{page->elements, selection, summary};
    return summary;
}
