/*
 * Builds the items of the Pages menu from the workspace's state at the time of the call. Checks
 * and enabled states are read once and do not follow later changes, so the menu has to be filled
 * again to show them. Each item's closure calls back into the workspace when triggered, which must
 * therefore still exist then.
 */
#include "WorkspacePagesMenu.h"

#include <QActionGroup>
#include <QMenu>
#include <array>

#include "Design/SymbolIcon.h"
#include "Model/ComicLocalization.h"
#include "Workspace/WorkspaceController.h"

namespace {


// One row per display mode. The title is source text that goes through ComicLocalization::text()
// when the menu is built, so the table itself can stay constexpr.
struct PageViewOption {
    ComicPageDisplayMode mode;
    const char* title;
    const char* symbol;
    const char* objectName;
};

constexpr std::array<PageViewOption, 3> pageViewOptions = {{
    {ComicPageDisplayMode::single, "Single Page", "rectangle.portrait", "pages-menu-single-page"},
    {ComicPageDisplayMode::twoUp, "Two-Up", "rectangle.split.2x1", "pages-menu-two-up"},
    {ComicPageDisplayMode::facing, "Facing Pages", "book.pages", "pages-menu-facing-pages"},
}};

// The menu owns the action it creates here, and is also the context of the connection, so clearing
// or destroying the menu takes the closure with it.
QAction* addItem(QMenu& menu, const char* symbol, const char* title, const char* objectName, bool enabled,
                 std::function<void()> run)
{
    QAction* action = menu.addAction(SymbolIcon::icon(QString::fromLatin1(symbol)), ComicLocalization::text(title));
    action->setObjectName(QString::fromLatin1(objectName));
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, &menu, std::move(run));
    return action;
}

// "Page View": the three display modes, the project's own one checked. Choosing one stores it as
// one "Change Page View" step; choosing the mode already stored records nothing.
void addPageViewMenu(QMenu& menu, WorkspaceController& workspace)
{
    // The submenu belongs to its item, which the toolbar deletes when it empties the menu.
    auto* pageView = new QMenu(ComicLocalization::text("Page View"));
    QAction* entry = menu.addAction(ComicLocalization::text("Page View"));
    entry->setObjectName(QStringLiteral("pages-menu-page-view"));
    entry->setMenu(pageView);
    // QAction::setMenu() does not take ownership, and the submenu has no parent, so without this
    // connection every refill would leave one submenu behind.
    QObject::connect(entry, &QObject::destroyed, pageView, &QObject::deleteLater);
    auto* group = new QActionGroup(pageView);
    group->setExclusive(true);
    const ComicPageDisplayMode current = workspace.displayMode();
    for (const PageViewOption& option : pageViewOptions) {
        QAction* action = pageView->addAction(SymbolIcon::icon(QString::fromLatin1(option.symbol)),
                                              ComicLocalization::text(option.title));
        action->setObjectName(QString::fromLatin1(option.objectName));
        action->setCheckable(true);
        // setChecked() emits toggled but not triggered, so marking the stored mode does not call
        // setDisplayMode().
        action->setChecked(option.mode == current);
        group->addAction(action);
        const ComicPageDisplayMode mode = option.mode;
        QObject::connect(action, &QAction::triggered, pageView, [&workspace, mode] { workspace.setDisplayMode(mode); });
    }
}

} // namespace

void populatePagesMenu(QMenu& menu, WorkspaceController& workspace)
{
    addPageViewMenu(menu, workspace);
    menu.addSeparator();
    // Enabled by any non-empty element selection; the command itself still does nothing when none
    // of those elements lies on the current page.
    addItem(menu, "rectangle.stack.badge.plus", "Create Master from Selection", "pages-menu-create-master",
            workspace.pages().canCreateMasterFromSelection(),
            [&workspace] { workspace.pages().createMasterFromSelection(); });
    addItem(menu, "rectangle.stack.badge.minus", "Remove Master from Page", "pages-menu-remove-master",
            workspace.pages().canRemoveMasterFromPage(),
            [&workspace] { workspace.pages().removeMasterFromPage(); });
    menu.addSeparator();
    addItem(menu, "rectangle.stack.badge.plus", "Save Page as Template…", "pages-menu-save-template",
            workspace.pages().canSavePageAsTemplate(),
            [&workspace] { workspace.pages().presentSaveCustomTemplate(); });
    addItem(menu, "person.crop.square.filled.and.at.rectangle", "Browse My Templates…", "pages-menu-browse-templates",
            true, [&workspace] { workspace.browseTemplates(); });
}
