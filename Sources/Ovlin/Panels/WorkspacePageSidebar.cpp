/*
 * Builds the page sidebar and wires it to a workspace in both directions. User input goes out
 * through the selection binding and the actions, which call the workspace's commands. Changes come
 * back through signals: page changes pass through a coalescer, while style and selection changes
 * are shown directly. The sidebar is filled once by hand at the end, since signals report only
 * later changes.
 */
#include "WorkspacePageSidebar.h"

#include "Catalogs/ComicPageTemplate.h"
#include "Panels/PageSidebarView.h"
#include "Workspace/ProjectChangeCoalescer.h"
#include "Workspace/WorkspaceController.h"

PageSidebarView* makeWorkspacePageSidebar(WorkspaceController& workspace)
{
    // The lambdas below outlive this call and keep this pointer, so the workspace must exist for
    // as long as the sidebar can call them.
    WorkspaceController* source = &workspace;
    const Binding<std::optional<QUuid>> selection(
        [source] { return source->state().selectedPageID(); },
        [source](const std::optional<QUuid>& id) { source->state().setSelectedPage(id); });
    PageSidebarView::Actions actions;
    actions.onAdd = [source] { source->pages().addPage(ComicPageTemplate::blank); };
    actions.onDelete = [source] { source->pages().deleteSelectedPage(); };
    actions.onDuplicate = [source] { source->pages().duplicateSelectedPage(); };
    actions.onMove = [source](const QSet<qint64>& fromOffsets, qint64 toOffset) {
        source->pages().movePages(fromOffsets, toOffset);
    };
    actions.onApplyStyle = [source](const ComicElementStyle& style) {
        source->selection().applyStyle(style);
    };

    auto* sidebar = new PageSidebarView(selection, std::move(actions));
    sidebar->setObjectName(QStringLiteral("workspace-page-sidebar"));
    const auto showElement = [sidebar, source] { sidebar->setSelectedElement(source->primarySelectedElement()); };
    // Rows, miniatures and the palette's element follow the pages at most once a frame while a
    // gesture runs; a change of the page list is merged into the rows, any other touches only
    // the rows of the pages it changed.
    const auto showChange = [sidebar, source, showElement](const ProjectChange& change) {
        if (change.pageList)
            sidebar->setPages(source->project().pages);
        else
            sidebar->setChangedPages(source->project().pages, change.pages);
        // The palette shows an element of the selected page, so edits to other pages need not
        // refresh it.
        if (change.touchesPage(source->state().selectedPageID()))
            showElement();
    };
    auto* pageChanges = new ProjectChangeCoalescer(*source, showChange, sidebar);
    QObject::connect(source, &WorkspaceController::projectChanged, sidebar,
                     [sidebar, source, pageChanges](const ProjectChange& change) {
                         // Styles skip the coalescer, and a change that concerns styles alone
                         // never reaches it.
                         if (change.styles)
                             sidebar->setStyles(source->availableStyles());
                         if (change.pageList || !change.pages.isEmpty())
                             pageChanges->add(change);
                     });
    // Another page also means another primary element or none, so the palette is refreshed along
    // with the row.
    QObject::connect(&source->state(), &WorkspaceState::selectedPageIDChanged, sidebar, [sidebar, showElement] {
        sidebar->showSelection();
        showElement();
    });
    QObject::connect(&source->state(), &WorkspaceState::selectedElementIDChanged, sidebar, showElement);
    sidebar->setPages(workspace.project().pages);
    sidebar->setStyles(workspace.availableStyles());
    showElement();
    return sidebar;
}
