#pragma once

#include <QHash>
#include <QList>
#include <QToolBar>

#include "Workspace/WorkspaceMode.h"

class QAction;
class QButtonGroup;
class QLabel;
class QMenu;
class QToolButton;
class WorkspaceController;

// The document window's one toolbar: a leading group of commands, the project title over the
// mode picker in the centre, and a trailing group. The groups hold different items in each
// workspace mode; an item outside its mode is hidden, which also silences its shortcut, so every
// shortcut of the window acts only in its item's mode. Items show their symbol over their title.
//
// The items are QActions that the menu bar shares (installWorkspaceToolbar). Actions with a
// shortcut are added to the host window as well, so that their keys work while their menu is
// closed. Enabling and checked states follow the workspace on every project and selection change;
// the Layout menu and the Apply Style submenu are built again each time they open.
class WorkspaceToolbar : public QToolBar {
    Q_OBJECT

public:
    enum class Item {
        startStory,
        newPage,
        templates,
        create,
        importImages,
        photos,
        script,
        layout,
        arrange,
        guides,
        pages,
        find,
        zoom,
        elements,
        inspector,
        print,
        exportCenter,
    };

    // The symbols drawn this high; the titles in the toolbar label font.
    static constexpr int iconHeight = 17;
    static constexpr int modePickerWidth = 276;

    // `host` is the window whose keys reach the shortcuts.
    WorkspaceToolbar(WorkspaceController& workspace, QWidget* host, QWidget* parent = nullptr);

    // The items of each group in a mode, in order.
    static QList<Item> leadingItems(WorkspaceMode mode);
    static QList<Item> trailingItems(WorkspaceMode mode);

    QAction* action(Item item) const { return m_items.value(item); }
    // The symbol an item or menu item shows (empty for none), whether or not its icon is
    // installed.
    static QString symbolOf(const QAction* action);
    // The toolbar's button for an item.
    QToolButton* button(Item item) const;
    QWidget* modePicker() const { return m_modePicker; }
    QButtonGroup* modeButtons() const { return m_modeButtons; }
    QLabel* titleLabel() const { return m_titleLabel; }

    QMenu* layoutMenu() const { return m_layoutMenu; }
    QMenu* arrangeMenu() const { return m_arrangeMenu; }
    QMenu* pagesMenu() const { return m_pagesMenu; }
    QMenu* zoomMenu() const { return m_zoomMenu; }

    // The Arrange menu's items.
    QAction* copyAction() const { return m_copy; }
    QAction* pasteAction() const { return m_paste; }
    QAction* pasteAndMatchStyleAction() const { return m_pasteAndMatchStyle; }
    QAction* duplicateAction() const { return m_duplicate; }
    QAction* groupAction() const { return m_group; }
    QAction* ungroupAction() const { return m_ungroup; }
    QAction* lockAction() const { return m_lock; }
    QMenu* alignMenu() const { return m_alignMenu; }
    QMenu* distributeMenu() const { return m_distributeMenu; }
    QMenu* applyStyleMenu() const { return m_applyStyleMenu; }
    QMenu* combinePanelsMenu() const { return m_combineMenu; }
    QAction* connectThreadAction() const { return m_connectThread; }
    QAction* disconnectThreadAction() const { return m_disconnectThread; }
    QAction* envelopLetteringAction() const { return m_envelopLettering; }
    QAction* showLayersAction() const { return m_showLayers; }

    // The Guides menu's items.
    QAction* showRulersAction() const { return m_showRulers; }
    QAction* snapToGuidesAction() const { return m_snapToGuides; }
    QAction* addVerticalGuideAction() const { return m_addVerticalGuide; }
    QAction* clearGuidesAction() const { return m_clearGuides; }

    // The zoom presets' items, in menu order.
    const QList<QAction*>& zoomPresetActions() const { return m_zoomPresets; }

private:
    static constexpr const char* symbolProperty = "ovlinSymbol";
    static void setSymbol(QAction* action, const QString& symbol);
    void buildItems();
    void buildCentre();
    void buildCreateMenu();
    void buildLayoutMenu();
    void rebuildLayoutMenu();
    void buildArrangeMenu();
    void rebuildApplyStyleMenu();
    void buildGuidesMenu();
    void buildPagesMenu();
    void buildZoomMenu();
    void addGroups();
    QAction* addMenuItem(QMenu* menu, const QString& title, const QString& symbol);
    void shareShortcut(QAction* action, const QKeySequence& keys);
    void shareShortcut(QAction* action, const QList<QKeySequence>& keys);
    void showMode(WorkspaceMode mode);
    void refreshState();
    void refreshZoom();

    WorkspaceController& m_workspace;
    QWidget* m_host;
    QHash<Item, QAction*> m_items;
    QWidget* m_centre = nullptr;
    QWidget* m_modePicker = nullptr;
    QButtonGroup* m_modeButtons = nullptr;
    QLabel* m_titleLabel = nullptr;

    QMenu* m_createMenu = nullptr;
    QMenu* m_layoutMenu = nullptr;
    QMenu* m_arrangeMenu = nullptr;
    QMenu* m_guidesMenu = nullptr;
    QMenu* m_pagesMenu = nullptr;
    QMenu* m_zoomMenu = nullptr;

    QAction* m_copy = nullptr;
    QAction* m_paste = nullptr;
    QAction* m_pasteAndMatchStyle = nullptr;
    QAction* m_duplicate = nullptr;
    QAction* m_group = nullptr;
    QAction* m_ungroup = nullptr;
    QAction* m_lock = nullptr;
    QMenu* m_alignMenu = nullptr;
    QMenu* m_distributeMenu = nullptr;
    QMenu* m_applyStyleMenu = nullptr;
    QMenu* m_combineMenu = nullptr;
    QAction* m_connectThread = nullptr;
    QAction* m_disconnectThread = nullptr;
    QAction* m_envelopLettering = nullptr;
    QAction* m_showLayers = nullptr;

    QAction* m_showRulers = nullptr;
    QAction* m_snapToGuides = nullptr;
    QAction* m_addVerticalGuide = nullptr;
    QAction* m_addHorizontalGuide = nullptr;
    QAction* m_clearGuides = nullptr;

    QList<QAction*> m_zoomPresets;
};

