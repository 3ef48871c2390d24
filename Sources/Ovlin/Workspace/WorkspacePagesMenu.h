#pragma once

#include <QMenu>
#include <QString>

#include "Model/ComicEnums.h"

class QAction;
class QActionGroup;
class WorkspaceController;

// The edit mode's Pages menu: how the canvas lays pages out ("Page View": Single Page, Two-Up,
// Facing Pages, on the project's display mode, one "Change Page View" step per change), the
// master page commands and the page templates. Its enabling and the chosen view follow the
// selection and the project as they change; no item has a shortcut.
class WorkspacePagesMenu : public QMenu {
    Q_OBJECT

public:
    explicit WorkspacePagesMenu(WorkspaceController& workspace, QWidget* parent = nullptr);

    // The symbol of the menu's button: a single page, or an open book for pages side by side.
    static QString symbolName(ComicPageDisplayMode mode);
    QString symbolName() const;

    QMenu* pageViewMenu() const { return m_pageViewMenu; }
    QAction* pageViewAction(ComicPageDisplayMode mode) const;
    QAction* createMasterAction() const { return m_createMaster; }
    QAction* removeMasterAction() const { return m_removeMaster; }
    QAction* saveTemplateAction() const { return m_saveTemplate; }
    QAction* browseTemplatesAction() const { return m_browseTemplates; }

signals:
    // The display mode changed the button's symbol.
    void symbolNameChanged(const QString& symbolName);

private:
    void refresh();

    WorkspaceController& m_workspace;
    QMenu* m_pageViewMenu = nullptr;
    QActionGroup* m_pageViews = nullptr;
    QAction* m_createMaster = nullptr;
    QAction* m_removeMaster = nullptr;
    QAction* m_saveTemplate = nullptr;
    QAction* m_browseTemplates = nullptr;
    QString m_symbolName;
};
