/*
 * Builds the page sidebar and ties it to the workspace. User actions go to the workspace as
 * commands; the sidebar is refreshed from the workspace's signals, not by the action closures
 * themselves. A project change reloads pages, styles and the selected element, while a selection
 * change refreshes only what depends on it.
 */
#include "WorkspacePageSidebar.h"

#include "Catalogs/ComicPageTemplate.h"
#include "Panels/PageSidebarView.h"
#include "Workspace/WorkspaceController.h"

PageSidebarView* makeWorkspacePageSidebar(WorkspaceController& workspace)
{
    WorkspaceController* source = &workspace;
    const Binding<std::optional<QUuid>> selection(
        [source] { return source->selectedPageID(); },
        [source](const std::optional<QUuid>& id) { source->setSelectedPage(id); });
    PageSidebarView::Actions actions;
    actions.onAdd = [source] { source->addPage(ComicPageTemplate::blank); };
    actions.onDelete = [source] { source->deleteSelectedPage(); };
    actions.onDuplicate = [source] { source->duplicateSelectedPage(); };
    actions.onMove = [source](const QSet<qint64>& fromOffsets, qint64 toOffset) {
        source->movePages(fromOffsets, toOffset);
    };
    actions.onApplyStyle = [source](const ComicElementStyle& style) { source->applyStyle(style); };

    // Created without a parent, so the caller must place it in a widget or delete it.
    auto* sidebar = new PageSidebarView(selection, std::move(actions));
    sidebar->setObjectName(QStringLiteral("workspace-page-sidebar"));
    const auto showElement = [sidebar, source] { sidebar->setSelectedElement(source->primarySelectedElement()); };
    const auto showProject = [sidebar, source, showElement] {
        sidebar->setPages(source->project().pages);
        sidebar->setStyles(source->availableStyles());
        showElement();
    };
    // With the sidebar as context object, these connections end when it is destroyed, so the
    // closures never use a dead sidebar.
    QObject::connect(source, &WorkspaceController::projectChanged, sidebar, showProject);
    QObject::connect(source, &WorkspaceController::selectedPageIDChanged, sidebar, [sidebar, showElement] {
        sidebar->showSelection();
        showElement();
    });
    QObject::connect(source, &WorkspaceController::selectedElementIDChanged, sidebar, showElement);
    // The signals report later changes only, so the first filling is done by hand.
    showProject();
    return sidebar;
}
