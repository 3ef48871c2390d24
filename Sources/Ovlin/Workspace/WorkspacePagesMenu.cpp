#include "WorkspacePagesMenu.h"

#include <QActionGroup>
#include <array>

#include "Design/SymbolIcon.h"
#include "Model/ComicLocalization.h"
#include "Workspace/WorkspaceController.h"

namespace {

QString localized(const char* english)
{
    return ComicLocalization::text(QString::fromUtf8(english));
}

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

} // namespace

WorkspacePagesMenu::WorkspacePagesMenu(WorkspaceController& workspace, QWidget* parent)
    : QMenu(localized("Pages"), parent), m_workspace(workspace)
{
    setObjectName(QStringLiteral("pages-menu"));
    setToolTipsVisible(true);

    m_pageViewMenu = addMenu(localized("Page View"));
    m_pageViewMenu->setObjectName(QStringLiteral("pages-menu-page-view"));
    m_pageViews = new QActionGroup(this);
    m_pageViews->setExclusive(true);
    for (const PageViewOption& option : pageViewOptions) {
        QAction* action = m_pageViewMenu->addAction(SymbolIcon::icon(QString::fromLatin1(option.symbol)),
                                                    localized(option.title));
        action->setObjectName(QString::fromLatin1(option.objectName));
        action->setCheckable(true);
        action->setData(static_cast<int>(option.mode));
        m_pageViews->addAction(action);
        const ComicPageDisplayMode mode = option.mode;
        connect(action, &QAction::triggered, this, [this, mode] { m_workspace.setDisplayMode(mode); });
    }
    addSeparator();

    m_createMaster = addAction(SymbolIcon::icon(QStringLiteral("rectangle.stack.badge.plus")),
                               localized("Create Master from Selection"), this,
                               [this] { m_workspace.createMasterFromSelection(); });
    m_createMaster->setObjectName(QStringLiteral("pages-menu-create-master"));
    m_removeMaster = addAction(SymbolIcon::icon(QStringLiteral("rectangle.stack.badge.minus")),
                               localized("Remove Master from Page"), this,
                               [this] { m_workspace.removeMasterFromPage(); });
    m_removeMaster->setObjectName(QStringLiteral("pages-menu-remove-master"));
    addSeparator();

    m_saveTemplate = addAction(SymbolIcon::icon(QStringLiteral("rectangle.stack.badge.plus")),
                               localized("Save Page as Template…"), this,
                               [this] { m_workspace.presentSaveCustomTemplate(); });
    m_saveTemplate->setObjectName(QStringLiteral("pages-menu-save-template"));
    m_browseTemplates = addAction(SymbolIcon::icon(QStringLiteral("person.crop.square.filled.and.at.rectangle")),
                                  localized("Browse My Templates…"), this,
                                  [this] { m_workspace.openTemplateChooser(); });
    m_browseTemplates->setObjectName(QStringLiteral("pages-menu-browse-templates"));

    // The enabling follows the selection and the project; it is checked again as the menu opens.
    connect(&m_workspace, &WorkspaceController::projectChanged, this, &WorkspacePagesMenu::refresh);
    connect(&m_workspace, &WorkspaceController::selectedPageIDChanged, this, &WorkspacePagesMenu::refresh);
    connect(&m_workspace, &WorkspaceController::selectedElementIDsChanged, this, &WorkspacePagesMenu::refresh);
    connect(this, &QMenu::aboutToShow, this, &WorkspacePagesMenu::refresh);
    m_symbolName = symbolName(m_workspace.displayMode());
    refresh();
}

QString WorkspacePagesMenu::symbolName(ComicPageDisplayMode mode)
{
    return mode == ComicPageDisplayMode::single ? QStringLiteral("rectangle.portrait")
                                                : QStringLiteral("book.pages");
}

QString WorkspacePagesMenu::symbolName() const
{
    return m_symbolName;
}

QAction* WorkspacePagesMenu::pageViewAction(ComicPageDisplayMode mode) const
{
    for (QAction* action : m_pageViews->actions()) {
        if (action->data().toInt() == static_cast<int>(mode))
            return action;
    }
    return nullptr;
}

void WorkspacePagesMenu::refresh()
{
    const ComicPageDisplayMode mode = m_workspace.displayMode();
    pageViewAction(mode)->setChecked(true);
    m_createMaster->setEnabled(m_workspace.canCreateMasterFromSelection());
    m_removeMaster->setEnabled(m_workspace.canRemoveMasterFromPage());
    m_saveTemplate->setEnabled(m_workspace.canSavePageAsTemplate());
    const QString symbol = symbolName(mode);
    if (symbol != m_symbolName) {
        m_symbolName = symbol;
        emit symbolNameChanged(symbol);
    }
}
