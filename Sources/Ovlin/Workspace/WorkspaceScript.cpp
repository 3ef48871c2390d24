// The window's side of the quick script panel, the photo-story draft and the layout change: the
// script the panel edits, lines turned into page elements, and pages made or re-laid by the
// photo-story generator.

#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceScript.h"

#include <algorithm>

#include "Catalogs/ComicScriptDragPayload.h"
#include "Editing/ComicPageClamp.h"

namespace {

// Where the n-th script line lands on a page without a selected panel: two columns at 35 % and
// 65 % of the width, four rows from 24 % of the height in steps of 17 %, two lines per row, the
// pattern starting over after eight lines.
CanvasPoint staggeredInsertionPoint(const ComicPage& page, qsizetype linkedCount)
{
    const double column = linkedCount % 2 == 0 ? 0.35 : 0.65;
    const double row = 0.24 + 0.17 * double((linkedCount / 2) % 4);
    return {page.width * column, page.height * row};
}

qsizetype linkedElementCount(const ComicPage& page)
{
    return std::count_if(page.elements.cbegin(), page.elements.cend(),
                         [](const ComicElement& element) { return element.scriptElementID.has_value(); });
}

}

void WorkspaceScript::updateScript(const ComicScript& script)
{
    if (project().script == script)
        return;
    // The panel brackets its typing as one continuous edit, which makes the undo step.
    m_editPath.writeStamped([&](ComicProject& edited) { edited.script = script; });
}

void WorkspaceScript::insertScriptElement(const ComicScriptElement& line)
{
    const Binding<ComicPage> binding = currentPage();
    if (!binding)
        return;
    ComicPage page = binding.get();

    const ComicElement* selected = WorkspaceEditPath::firstElement(page, m_state.selectedElementID());
    const CanvasPoint point = selected && selected->kind == ComicElementKind::panel
                                  ? selected->frame.center()
                                  : staggeredInsertionPoint(page, linkedElementCount(page));

    ComicElement element = ComicScriptDragPayload(line).makeCanvasElement(point);
    if (element.kind == ComicElementKind::balloon)
        element.attachedPanelID = page.panelID(point);
    if (const std::optional<ComicScript>& script = project().script) {
        if (const std::optional<QUuid> styleID = script->styleID(line.kind)) {
            // A remembered style that is no longer offered is skipped.
            for (const ComicElementStyle& style : m_workspace.availableStyles()) {
                if (style.id == *styleID) {
                    element.apply(style);
                    break;
                }
            }
        }
    }
    element.frame = ComicPageClamp::clamped(element.frame, CanvasSize{page.width, page.height});

    page.elements.append(element);
    binding.set(page);

    // The write may have been refused (the page would hold more than a project may).
    const Binding<ComicPage> written = currentPage();
    if (!written || !WorkspaceEditPath::firstElement(written.get(), element.id))
        return;
    m_state.setSelectedElementIDs({element.id});
    m_state.setSelectedElementID(element.id);
}

void WorkspaceScript::updateScriptStyle(ComicScriptElementKind kind, const std::optional<QUuid>& styleID)
{
    updateProject(QStringLiteral("Change Script Insertion Style"), [&](ComicProject& edited) {
        ComicScript script = edited.script.value_or(ComicScript());
        script.setStyleID(styleID, kind);
        edited.script = script;
    });
}

void WorkspaceScript::createVozadovadDraft(ComicVozadovadKind kind, const QList<ComicVozadovadPhoto>& photos)
{
    QList<ComicPage> pages;
    try {
        pages = ComicVozadovadEngine::makePages(kind, photos);
    } catch (const ComicVozadovadError& error) {
        // The generator refuses drafts a project could not hold; the pages stay as they are.
        m_state.setErrorMessage(error.message());
        return;
    }
    if (pages.isEmpty())
        return;

    updateProject(QStringLiteral("Create Vozadovad Draft"),
                  [&](ComicProject& edited) { edited.pages = pages; });
    const QList<ComicPage>& stored = project().pages;
    if (stored.isEmpty() || stored.first().id != pages.first().id)
        return;
    m_state.setSelectedPageID(pages.first().id);
    m_state.setSelectedElementIDs({});
    m_state.setSelectedElementID(std::nullopt);
    m_state.setWorkspaceMode(WorkspaceMode::edit);
}

void WorkspaceScript::reflowCurrentPage(ComicPageTemplate tmpl)
{
    const Binding<ComicPage> binding = currentPage();
    if (!binding)
        return;
    ComicPage reflowed;
    try {
        reflowed = ComicVozadovadEngine::reflow(binding.get(), tmpl);
    } catch (const ComicVozadovadError& error) {
        m_state.setErrorMessage(error.message());
        return;
    }
    updateCurrentPage(QStringLiteral("Change Page Layout"), [&](ComicPage& page) { page = reflowed; });
    m_state.setSelectedElementIDs({});
    m_state.setSelectedElementID(std::nullopt);
}
