/*
 * Builds the window's toolbar as a set of shared actions, hangs drop-down menus on some of them,
 * and forwards each choice to the workspace controller or its state object. Construction runs in
 * stages: the actions and their menus first, then the centre widget, then the placing of both on
 * the toolbar, and last the signals and a first refresh. From then on the flow is one loop: a
 * trigger changes the workspace, the workspace emits a signal, and the toolbar redraws its
 * visibility, title, zoom, enabled and checked states from what it reads back. The action table
 * keyed by item is the shared state, so it must be filled before anything looks an action up.
 */
#include "WorkspaceToolbar.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <tuple>

#include "Design/FileDialogs.h"
#include "Document/OvlinDocument.h"
#include "Design/StandardKeys.h"
#include "Catalogs/ComicPageTemplate.h"
#include "Design/LabelFactory.h"
#include "Design/OVTypography.h"
#include "Design/SymbolIcon.h"
#include "Editing/ComicArrangement.h"
#include "Model/ComicLocalization.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspacePrintDialog.h"
#include "Workspace/WorkspacePagesMenu.h"

namespace {

using Item = WorkspaceToolbar::Item;

// One toolbar item: its English title (a catalogue key), symbol, help text shown as the tooltip,
// and the accessibility identifier that names its button (empty for none).
struct ItemEntry {
    // Key under which buildItems stores the action in m_items; an item without a row here would
    // make action() return null.
    Item item;
    // Looked up through ComicLocalization when the action is made, so this must stay the catalogue
    // key and not a translated text.
    const char* title;
    const char* symbol;
    const char* help;
    // Given to both the QAction and its button as object name. The menu hanging on the item
    // carries a name of its own: the Layout button is "adaptive-layout-menu", its menu
    // "layout-menu".
    const char* identifier;
};

// The Pages item's symbol follows the display mode, and the Zoom item's title the zoom; the
// table gives their starting values.
constexpr std::array<ItemEntry, 17> itemEntries = {{
    {Item::startStory, "Start Story", "rectangle.3.group",
     "Create an editable draft from an ordered set of photos", "toolbar-vozadovad-button"},
    {Item::newPage, "New Page", "plus.rectangle.on.rectangle", "Add a page after the current page", ""},
    {Item::templates, "Templates", "square.grid.2x2", "Choose from 65 original page layouts", ""},
    {Item::create, "Create", "plus.circle", "Add comic elements and open creative libraries", ""},
    {Item::importImages, "Import", "photo.badge.plus", "Import one or more photos into the current page", ""},
    {Item::photos, "Photos", "photo.on.rectangle", "Browse photos in your Pictures folder", ""},
    {Item::script, "Script", "text.document", "Show or hide the quick script editor", "toolbar-script-button"},
    {Item::layout, "Layout", "rectangle.3.group", "Try another layout without discarding imported photos",
     "adaptive-layout-menu"},
    {Item::arrange, "Arrange", "align.horizontal.left", "Group, lock, align, distribute, and manage layers", ""},
    {Item::guides, "Guides", "ruler", "Show rulers, add guides, and control snapping", "guides-menu"},
    {Item::pages, "Pages", "rectangle.portrait",
     "Single, two-up, facing pages, master pages, and reusable templates", ""},
    {Item::find, "Find", "magnifyingglass", "Find and replace text across the comic", ""},
    {Item::zoom, "100%", "magnifyingglass", "Canvas zoom", ""},
    {Item::elements, "Elements", "square.grid.3x3.square", "Show or hide comic elements", ""},
    {Item::inspector, "Inspector", "sidebar.right", "Show or hide the inspector", ""},
    {Item::print, "Print", "printer", "Print the comic with the print dialog", "toolbar-print-button"},
    {Item::exportCenter, "Export", "square.and.arrow.up", "Export as PDF, PNG, JPEG, TIFF, EPUB, or CBZ",
     "toolbar-export-button"},
}};


// The raw value with its first letter upper case and the rest lower case, as the Align submenu
// titles its cases ("horizontalCenter" reads "Horizontalcenter").
QString capitalized(const QString& raw)
{
    if (raw.isEmpty())
        return raw;
    return raw.left(1).toUpper() + raw.mid(1).toLower();
}

// Single page display keeps the upright page symbol, the same one the item table starts with; any
// other mode shows the book. refreshState compares this result with the stored symbol to decide
// whether a new icon is needed.
QString pagesSymbol(ComicPageDisplayMode mode)
{
    return mode == ComicPageDisplayMode::single ? QStringLiteral("rectangle.portrait")
                                                : QStringLiteral("book.pages");
}

}

// The three build steps depend on each other: addGroups places the actions made by buildItems and
// the widget made by buildCentre. The refresh methods dereference the menus, labels and buttons
// directly, so they may run only after all three steps.
WorkspaceToolbar::WorkspaceToolbar(WorkspaceController& workspace, QWidget* host, QWidget* parent)
    : QToolBar(parent), m_workspace(workspace), m_host(host)
{
    setObjectName(QStringLiteral("workspace-toolbar"));
    setWindowTitle(ComicLocalization::text("Toolbar"));
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(iconHeight, iconHeight));
    setFont(OVTypography::toolbarLabel());
    // The toolbar is hidden through View > Hide Toolbar only, never through its context menu.
    setContextMenuPolicy(Qt::PreventContextMenu);

    buildItems();
    buildCentre();
    addGroups();

    WorkspaceController* observed = &m_workspace;
    connect(&observed->state(), &WorkspaceState::workspaceModeChanged, this, &WorkspaceToolbar::showMode);
    connect(&observed->state(), &WorkspaceState::zoomChanged, this, &WorkspaceToolbar::refreshZoom);
    // The title, the page view, the guides and what the selection enables.
    connect(observed, &WorkspaceController::projectChanged, this, [this](const ProjectChange& change) {
        // Edits confined to other pages are ignored, because nothing refreshState shows depends on
        // them. A change of title, settings or page list counts whichever page is selected.
        if (change.title || change.settings || change.pageList
            || change.touchesPage(m_workspace.state().selectedPageID()))
            refreshState();
    });
    connect(&observed->state(), &WorkspaceState::selectedPageIDChanged, this, &WorkspaceToolbar::refreshState);
    connect(&observed->state(), &WorkspaceState::selectedElementIDsChanged, this, &WorkspaceToolbar::refreshState);
    // The signals report later changes only, so the starting mode, zoom and state are applied by
    // hand. Without the showMode call the items of every mode would be visible together.
    showMode(m_workspace.state().workspaceMode());
    refreshZoom();
    refreshState();
}

// Every item belongs to exactly one mode and one side: the leading and trailing lists together
// name all 17 items once. showMode depends on this, since it walks the modes in turn and an item
// listed for two modes would be left as the last of them set it.
QList<WorkspaceToolbar::Item> WorkspaceToolbar::leadingItems(WorkspaceMode mode)
{
    switch (mode) {
    case WorkspaceMode::compose:
        return {Item::startStory, Item::newPage, Item::templates, Item::create};
    case WorkspaceMode::edit:
        return {Item::layout, Item::arrange, Item::guides, Item::pages};
    case WorkspaceMode::publish:
        // Publish leaves the switch and takes the return below it, which also covers a value
        // outside the cases. With no default label, a compiler that checks switches over enums can
        // point out a newly added mode.
        break;
    }
    return {Item::print, Item::exportCenter};
}

// Same pattern as leadingItems. Publish has no trailing items, so only the spacer follows the
// centre in that mode.
QList<WorkspaceToolbar::Item> WorkspaceToolbar::trailingItems(WorkspaceMode mode)
{
    switch (mode) {
    case WorkspaceMode::compose:
        return {Item::importImages, Item::photos, Item::script};
    case WorkspaceMode::edit:
        return {Item::find, Item::zoom, Item::elements, Item::inspector};
    case WorkspaceMode::publish:
        break;
    }
    return {};
}

// Reads the name that setSymbol stored as a dynamic property. An action that never got a symbol
// has no such property, and the invalid QVariant converts to an empty string. The action must not
// be null.
QString WorkspaceToolbar::symbolOf(const QAction* action)
{
    return action->property(symbolProperty).toString();
}

// Sets the icon and the recorded name together. A QIcon cannot be asked which symbol it came from,
// so an icon set without this method would leave symbolOf reporting the previous name.
void WorkspaceToolbar::setSymbol(QAction* action, const QString& symbol)
{
    action->setIcon(SymbolIcon::icon(symbol));
    action->setProperty(symbolProperty, symbol);
}

// The tool button exists only once the action has been added to the toolbar, so this returns null
// before addGroups has run. Callers check for null.
QToolButton* WorkspaceToolbar::button(Item item) const
{
    return qobject_cast<QToolButton*>(widgetForAction(action(item)));
}

// Fills m_items completely before connecting anything, because the connections and the menu
// builders fetch their actions with action() and use the pointer unchecked. Create, Layout,
// Arrange, Guides, Pages and Zoom get no triggered handler here; their commands sit in the menus
// built at the end.
void WorkspaceToolbar::buildItems()
{
    for (const ItemEntry& entry : itemEntries) {
        auto* item = new QAction(this);
        item->setText(ComicLocalization::text(entry.title));
        setSymbol(item, QString::fromLatin1(entry.symbol));
        item->setToolTip(ComicLocalization::text(entry.help));
        item->setStatusTip(ComicLocalization::text(entry.help));
        item->setObjectName(QString::fromLatin1(entry.identifier));
        m_items.insert(entry.item, item);
    }
    // Also serves as the context object of most connections below, so Qt drops them when the
    // controller is destroyed and no lambda runs with a dangling pointer.
    WorkspaceController* workspace = &m_workspace;

    connect(action(Item::startStory), &QAction::triggered, workspace,
            [workspace] { workspace->state().setPresented(WorkspaceSheet::vozadovad, true); });
    connect(action(Item::newPage), &QAction::triggered, workspace,
            [workspace] { workspace->pages().addPage(ComicPageTemplate::blank); });
    connect(action(Item::templates), &QAction::triggered, workspace,
            [workspace] { workspace->browseTemplates(); });
    connect(action(Item::importImages), &QAction::triggered, workspace,
            [workspace] { workspace->state().setImportingImages(true); });
    // The toolbar is the context here because the handler calls window() on it. The callback
    // captures only a QPointer to the controller, not the toolbar, so it can run after either has
    // gone: a dead controller reads as null and the picked files are dropped. An empty pick
    // returns early and leaves the earlier photo selection as it was.
    connect(action(Item::photos), &QAction::triggered, this, [this] {
        QPointer<WorkspaceController> target = &m_workspace;
        FileDialogs::openImages(window(), ImageDialogKind::photos, 20, [target](const QStringList& picked) {
            if (picked.isEmpty() || !target)
                return;
            // Cleared first, so that picking the same photos again starts another import.
            target->state().setPhotoPickerItems({});
            target->state().setPhotoPickerItems(picked);
        });
    });
    connect(action(Item::script), &QAction::triggered, workspace,
            [workspace] { workspace->state().toggleScriptSidebar(); });
    connect(action(Item::find), &QAction::triggered, workspace,
            [workspace] { workspace->state().setPresented(WorkspaceSheet::findReplace, true); });
    connect(action(Item::elements), &QAction::triggered, workspace,
            [workspace] { workspace->state().toggleElementShelf(); });
    connect(action(Item::inspector), &QAction::triggered, workspace,
            [workspace] { workspace->state().toggleInspector(); });
    // window() is evaluated when Print is triggered, not when the connection is made, so the
    // dialog gets the toolbar's top-level window of that moment.
    connect(action(Item::print), &QAction::triggered, this,
            [this, workspace] { printCurrentProject(*workspace, window()); });
    connect(action(Item::exportCenter), &QAction::triggered, workspace,
            [workspace] { workspace->state().setPresented(WorkspaceSheet::exportCenter, true); });

    // These keys work only while showMode leaves their item visible, since a hidden QAction does
    // not answer its shortcut: Script in compose, Find in edit, Print and Export in publish. On
    // macOS, Qt::CTRL stands for the Command key by default.
    shareShortcut(action(Item::script), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
    shareShortcut(action(Item::find), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F));
    shareShortcut(action(Item::print), standardKeys(QKeySequence::Print, QKeySequence(Qt::CTRL | Qt::Key_P)));
    shareShortcut(action(Item::exportCenter), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));

    buildCreateMenu();
    buildLayoutMenu();
    buildArrangeMenu();
    buildGuidesMenu();
    buildPagesMenu();
    buildZoomMenu();
}

// Wraps the one sequence in a QList so that the call resolves to the list overload. Passing keys
// on as it is would make this method call itself without end.
void WorkspaceToolbar::shareShortcut(QAction* action, const QKeySequence& keys)
{
    shareShortcut(action, QList<QKeySequence>{keys});
}

// setShortcuts replaces the action's whole list, so a second call for the same action would not
// add keys but swap them. With a null host the action is registered only with the toolbar or menu
// that holds it.
void WorkspaceToolbar::shareShortcut(QAction* action, const QList<QKeySequence>& keys)
{
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    if (m_host)
        m_host->addAction(action);
}

// Takes the English catalogue key and translates it here, so callers must not pass a text that is
// already localized. The menu owns the new action, while the returned pointer lets the caller
// connect it or keep it for refreshState. An empty symbol leaves the item without icon and
// symbolOf empty.
QAction* WorkspaceToolbar::addMenuItem(QMenu* menu, const QString& title, const QString& symbol)
{
    QAction* item = menu->addAction(ComicLocalization::text(title));
    if (!symbol.isEmpty())
        setSymbol(item, symbol);
    return item;
}

void WorkspaceToolbar::buildCreateMenu()
{
    WorkspaceController* workspace = &m_workspace;
    // QAction::setMenu does not take ownership of a menu, so the toolbar is made the parent and
    // deletes it.
    m_createMenu = new QMenu(this);
    m_createMenu->setObjectName(QStringLiteral("create-menu"));
    action(Item::create)->setMenu(m_createMenu);

    m_createMenu->addSection(ComicLocalization::text("Comic Elements"));
    const std::array<std::tuple<const char*, const char*, ComicElementKind>, 4> kinds = {{
        {"Panel", "rectangle.split.2x1", ComicElementKind::panel},
        {"Speech Balloon", "bubble.left", ComicElementKind::balloon},
        {"Caption", "text.below.photo", ComicElementKind::caption},
        {"Lettering", "character.textbox", ComicElementKind::lettering},
    }};
    for (const auto& entry : kinds) {
        // Copied out of the table so that the lambda holds its own value; the table is local to
        // this method and is gone by the time the item is triggered.
        const ComicElementKind kind = std::get<2>(entry);
        connect(addMenuItem(m_createMenu, QString::fromUtf8(std::get<0>(entry)), QString::fromLatin1(std::get<1>(entry))),
                &QAction::triggered, workspace,
                [workspace, kind] { workspace->insertion().insertElement(kind); });
    }
    m_createMenu->addSection(ComicLocalization::text("Libraries"));
    connect(addMenuItem(m_createMenu, QStringLiteral("Comic Assets…"), QStringLiteral("sparkles.rectangle.stack")),
            &QAction::triggered, workspace, [workspace] { workspace->state().setPresented(WorkspaceSheet::assetLibrary, true); });
    connect(addMenuItem(m_createMenu, QStringLiteral("Art Fonts…"), QStringLiteral("textformat")),
            &QAction::triggered, workspace, [workspace] { workspace->insertion().openArtFonts(); });
    m_createMenu->addSection(ComicLocalization::text("Story"));
    // Calls the same toggle as the Script item of the toolbar, so choosing it while the script
    // sidebar is open closes it.
    connect(addMenuItem(m_createMenu, QStringLiteral("Quick Script"), QStringLiteral("text.document")),
            &QAction::triggered, workspace, [workspace] { workspace->state().toggleScriptSidebar(); });
}

void WorkspaceToolbar::buildLayoutMenu()
{
    m_layoutMenu = new QMenu(this);
    m_layoutMenu->setObjectName(QStringLiteral("layout-menu"));
    action(Item::layout)->setMenu(m_layoutMenu);
    // The templates depend on the photos of the current page at the moment the menu opens.
    connect(m_layoutMenu, &QMenu::aboutToShow, this, &WorkspaceToolbar::rebuildLayoutMenu);
    // A first fill, so that layoutMenu() already holds items for code that reads it before the
    // menu has ever been opened.
    rebuildLayoutMenu();
}

// Empties the menu and fills it from the current page. It runs on aboutToShow, before the menu is
// drawn, so the user sees the new items without reopening it.
void WorkspaceToolbar::rebuildLayoutMenu()
{
    WorkspaceController* workspace = &m_workspace;
    // Actions of the menu that is about to show go once it has been built anew.
    for (QAction* old : m_layoutMenu->actions()) {
        // Removal takes effect at once, while deleteLater waits for the event loop. With
        // deleteLater alone the old items would still stand beside the new ones in the menu now
        // opening. actions() returns its list by value, so removing inside the loop does not
        // disturb it.
        m_layoutMenu->removeAction(old);
        old->deleteLater();
    }
    // Added before the page check, so this entry is in the menu even when no page is current.
    connect(addMenuItem(m_layoutMenu, QStringLiteral("Compare Layouts…"), QStringLiteral("rectangle.split.2x1")),
            &QAction::triggered, workspace, [workspace] { workspace->state().setPresented(WorkspaceSheet::layoutComparison, true); });
    m_layoutMenu->addSeparator();
    // Without a page there is nothing to reflow, so a disabled line explains the short menu and
    // the template lookup is skipped.
    if (!m_workspace.editPath().currentPage()) {
        m_layoutMenu->addAction(ComicLocalization::text("No page selected"))->setEnabled(false);
        return;
    }
    // Each action captures its template by value, but the page is looked up when the item is
    // chosen: the layout goes to whatever page is current then.
    for (const ComicPageTemplate layout : m_workspace.compatibleLayoutTemplates()) {
        connect(m_layoutMenu->addAction(mnemonicFree(displayName(layout))), &QAction::triggered, workspace,
                [workspace, layout] { workspace->script().reflowCurrentPage(layout); });
    }
}

// Builds the menu and keeps pointers to the items whose state is refreshed or that accessors
// expose. refreshState switches Copy, Combine Panels, the two thread items and Envelop Lettering;
// it leaves Paste, Duplicate, Group, Ungroup, Lock, Align and Distribute alone, so these can be
// triggered with nothing selected.
void WorkspaceToolbar::buildArrangeMenu()
{
    WorkspaceController* workspace = &m_workspace;
    m_arrangeMenu = new QMenu(this);
    m_arrangeMenu->setObjectName(QStringLiteral("arrange-menu"));
    action(Item::arrange)->setMenu(m_arrangeMenu);

    m_copy = addMenuItem(m_arrangeMenu, QStringLiteral("Copy"), QStringLiteral("doc.on.doc"));
    connect(m_copy, &QAction::triggered, workspace,
            [workspace] { workspace->clipboard().copySelectedElements(); });
    shareShortcut(m_copy, standardKeys(QKeySequence::Copy, QKeySequence(Qt::CTRL | Qt::Key_C)));
    m_paste = addMenuItem(m_arrangeMenu, QStringLiteral("Paste"), QStringLiteral("doc.on.clipboard"));
    // Paste and its style-matching variant share one clipboard call; the flag alone tells them
    // apart, false here and true for Paste and Match Style.
    connect(m_paste, &QAction::triggered, workspace,
            [workspace] { workspace->clipboard().pasteFromClipboard(false); });
    shareShortcut(m_paste, standardKeys(QKeySequence::Paste, QKeySequence(Qt::CTRL | Qt::Key_V)));
    m_pasteAndMatchStyle = addMenuItem(m_arrangeMenu, QStringLiteral("Paste and Match Style"),
                                       QStringLiteral("paintbrush"));
    connect(m_pasteAndMatchStyle, &QAction::triggered, workspace,
            [workspace] { workspace->clipboard().pasteFromClipboard(true); });
    shareShortcut(m_pasteAndMatchStyle, QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_V));
    m_arrangeMenu->addSeparator();

    m_duplicate = addMenuItem(m_arrangeMenu, QStringLiteral("Duplicate"), QStringLiteral("plus.square.on.square"));
    connect(m_duplicate, &QAction::triggered, workspace,
            [workspace] { workspace->selection().duplicateSelectedElements(); });
    shareShortcut(m_duplicate, QKeySequence(Qt::CTRL | Qt::Key_D));
    m_group = addMenuItem(m_arrangeMenu, QStringLiteral("Group"), QStringLiteral("square.3.layers.3d"));
    connect(m_group, &QAction::triggered, workspace,
            [workspace] { workspace->selection().groupSelection(); });
    shareShortcut(m_group, QKeySequence(Qt::CTRL | Qt::Key_G));
    m_ungroup = addMenuItem(m_arrangeMenu, QStringLiteral("Ungroup"), QStringLiteral("square.3.layers.3d.slash"));
    connect(m_ungroup, &QAction::triggered, workspace,
            [workspace] { workspace->selection().ungroupSelection(); });
    shareShortcut(m_ungroup, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    m_lock = addMenuItem(m_arrangeMenu, QStringLiteral("Lock / Unlock"), QStringLiteral("lock"));
    connect(m_lock, &QAction::triggered, workspace,
            [workspace] { workspace->selection().toggleSelectionLock(); });
    shareShortcut(m_lock, QKeySequence(Qt::CTRL | Qt::Key_L));
    m_arrangeMenu->addSeparator();

    m_alignMenu = m_arrangeMenu->addMenu(ComicLocalization::text("Align"));
    // One item for each enum case, so a new ComicAlignment case appears in the menu without a
    // change here. The title is derived from the case's raw value by capitalized().
    for (const ComicAlignment alignment : allCases<ComicAlignment>()) {
        connect(m_alignMenu->addAction(capitalized(rawValue(alignment))), &QAction::triggered, workspace,
                [workspace, alignment] { workspace->selection().alignSelection(alignment); });
    }
    m_distributeMenu = m_arrangeMenu->addMenu(ComicLocalization::text("Distribute"));
    connect(m_distributeMenu->addAction(ComicLocalization::text("Horizontally")), &QAction::triggered, workspace,
            [workspace] { workspace->selection().distributeSelection(ComicDistributionAxis::horizontal); });
    connect(m_distributeMenu->addAction(ComicLocalization::text("Vertically")), &QAction::triggered, workspace,
            [workspace] { workspace->selection().distributeSelection(ComicDistributionAxis::vertical); });
    m_applyStyleMenu = m_arrangeMenu->addMenu(ComicLocalization::text("Apply Style"));
    // The styles are the project's, which change: the list is read each time the menu opens.
    connect(m_applyStyleMenu, &QMenu::aboutToShow, this, &WorkspaceToolbar::rebuildApplyStyleMenu);
    // Fills the submenu once during construction, so that it has its items before the first
    // aboutToShow.
    rebuildApplyStyleMenu();
    m_arrangeMenu->addSeparator();

    m_combineMenu = m_arrangeMenu->addMenu(ComicLocalization::text("Combine Panels"));
    // The trailing underscore of union_ is there because union is a C++ keyword. The row order is
    // the order in the menu.
    const std::array<std::tuple<const char*, const char*, ComicShapeOperation>, 4> operations = {{
        {"Union", "square.on.square", ComicShapeOperation::union_},
        {"Subtract", "square.dashed.inset.filled", ComicShapeOperation::subtract},
        {"Intersect", "square.stack.3d.up", ComicShapeOperation::intersect},
        {"Exclude", "square.grid.3x3.middle.filled", ComicShapeOperation::exclude},
    }};
    for (const auto& entry : operations) {
        const ComicShapeOperation operation = std::get<2>(entry);
        connect(addMenuItem(m_combineMenu, QString::fromUtf8(std::get<0>(entry)), QString::fromLatin1(std::get<1>(entry))),
                &QAction::triggered, workspace,
                [workspace, operation] { workspace->selection().combineSelectedPanels(operation); });
    }
    m_connectThread = addMenuItem(m_arrangeMenu, QStringLiteral("Connect Caption Thread"), QStringLiteral("link"));
    connect(m_connectThread, &QAction::triggered, workspace,
            [workspace] { workspace->selection().connectSelectedCaptions(); });
    m_disconnectThread = addMenuItem(m_arrangeMenu, QStringLiteral("Disconnect Caption Thread"),
                                     QStringLiteral("link.badge.plus"));
    connect(m_disconnectThread, &QAction::triggered, workspace,
            [workspace] { workspace->selection().disconnectSelectedCaptions(); });
    m_envelopLettering = addMenuItem(m_arrangeMenu, QStringLiteral("Envelop Lettering"),
                                     QStringLiteral("bubble.left.and.text.bubble.right"));
    connect(m_envelopLettering, &QAction::triggered, workspace,
            [workspace] { workspace->selection().envelopSelectedLettering(); });
    m_arrangeMenu->addSeparator();

    m_showLayers = addMenuItem(m_arrangeMenu, QStringLiteral("Show Layers…"), QStringLiteral("square.3.layers.3d"));
    connect(m_showLayers, &QAction::triggered, workspace,
            [workspace] { workspace->state().setPresented(WorkspaceSheet::layers, true); });
}

// Same replacement scheme as rebuildLayoutMenu. A project without styles leaves the submenu empty,
// as no placeholder is added.
void WorkspaceToolbar::rebuildApplyStyleMenu()
{
    WorkspaceController* workspace = &m_workspace;
    for (QAction* old : m_applyStyleMenu->actions()) {
        m_applyStyleMenu->removeAction(old);
        old->deleteLater();
    }
    // The lambda stores a copy of the whole style, because the list being iterated need not
    // outlive this call. What gets applied is therefore the style as it was when the submenu was
    // last built.
    for (const ComicElementStyle& style : m_workspace.availableStyles()) {
        connect(m_applyStyleMenu->addAction(mnemonicFree(style.name)), &QAction::triggered, workspace,
                [workspace, style] { workspace->selection().applyStyle(style); });
    }
}

void WorkspaceToolbar::buildGuidesMenu()
{
    WorkspaceController* workspace = &m_workspace;
    m_guidesMenu = new QMenu(this);
    // Named apart from "guides-menu", which is already the identifier of the toolbar item, so that
    // a lookup by object name can tell the menu from the button.
    m_guidesMenu->setObjectName(QStringLiteral("guides-menu-items"));
    action(Item::guides)->setMenu(m_guidesMenu);

    // Menu texts treat "&" as the mark of a mnemonic, and this title contains a literal one, hence
    // mnemonicFree.
    m_showRulers = m_guidesMenu->addAction(mnemonicFree(ComicLocalization::text("Show Rulers & Guides")));
    m_showRulers->setCheckable(true);
    // Triggered, not toggled: the check mark is set from the project, and only the user's choice
    // writes it back.
    connect(m_showRulers, &QAction::triggered, workspace, [workspace](bool on) { workspace->setShowRulers(on); });
    m_snapToGuides = m_guidesMenu->addAction(ComicLocalization::text("Snap to Guides"));
    m_snapToGuides->setCheckable(true);
    connect(m_snapToGuides, &QAction::triggered, workspace, [workspace](bool on) { workspace->setSnapToGuides(on); });
    m_guidesMenu->addSeparator();
    m_addVerticalGuide = addMenuItem(m_guidesMenu, QStringLiteral("Add Vertical Center Guide"),
                                     QStringLiteral("rectangle.split.2x1"));
    connect(m_addVerticalGuide, &QAction::triggered, workspace,
            [workspace] { workspace->addCenterGuide(ComicGuideAxis::vertical); });
    m_addHorizontalGuide = addMenuItem(m_guidesMenu, QStringLiteral("Add Horizontal Center Guide"),
                                       QStringLiteral("rectangle.split.1x2"));
    connect(m_addHorizontalGuide, &QAction::triggered, workspace,
            [workspace] { workspace->addCenterGuide(ComicGuideAxis::horizontal); });
    m_guidesMenu->addSeparator();
    m_clearGuides = addMenuItem(m_guidesMenu, QStringLiteral("Clear Page Guides"), QStringLiteral("trash"));
    connect(m_clearGuides, &QAction::triggered, workspace, [workspace] { workspace->clearPageGuides(); });
}

// Unlike Layout and Apply Style, this menu gets no first fill: it stays empty until it is about to
// show. Each opening removes the old actions and has populatePagesMenu write the content again
// from the workspace.
void WorkspaceToolbar::buildPagesMenu()
{
    m_pagesMenu = new QMenu(this);
    m_pagesMenu->setObjectName(QStringLiteral("pages-menu"));
    action(Item::pages)->setMenu(m_pagesMenu);
    connect(m_pagesMenu, &QMenu::aboutToShow, this, [this] {
        for (QAction* old : m_pagesMenu->actions()) {
            m_pagesMenu->removeAction(old);
            old->deleteLater();
        }
        populatePagesMenu(*m_pagesMenu, m_workspace);
    });
}

// The presets are fixed when the toolbar is built, so this menu needs no rebuilding. m_zoomPresets
// keeps its actions in the order the presets are listed.
void WorkspaceToolbar::buildZoomMenu()
{
    m_zoomMenu = new QMenu(this);
    m_zoomMenu->setObjectName(QStringLiteral("zoom-menu"));
    action(Item::zoom)->setMenu(m_zoomMenu);
    for (const double preset : WorkspaceState::zoomPresets()) {
        // Plain items: only the toolbar label shows the current zoom, no check mark does.
        QAction* item = m_zoomMenu->addAction(WorkspaceState::zoomTitle(preset));
        connect(item, &QAction::triggered, &m_workspace, [this, preset] { m_workspace.state().setZoom(preset); });
        m_zoomPresets.append(item);
    }
}

// Stacks the title over the mode picker in one widget and leaves it in m_centre. The widget is not
// placed on the toolbar here; addGroups does that, since its position depends on the groups around
// it.
void WorkspaceToolbar::buildCentre()
{
    auto* centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("workspace-toolbar-centre"));
    auto* stack = new QVBoxLayout(centre);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);

    m_titleLabel = new QLabel(centre);
    m_titleLabel->setObjectName(QStringLiteral("workspace-project-title"));
    QFont titleFont = OVTypography::label();
    titleFont.setWeight(QFont::DemiBold);
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    // A project title is user text. With the label's automatic format, a title such as
    // "<b>One</b>" would be rendered as markup instead of being shown as typed.
    m_titleLabel->setTextFormat(Qt::PlainText);
    // The same constant is the limit for shortening the title in refreshState, so label and text
    // limit must change together. The fixed width also keeps a long title from pushing the
    // trailing items aside.
    m_titleLabel->setFixedWidth(modePickerWidth);
    stack->addWidget(m_titleLabel, 0, Qt::AlignHCenter);

    m_modePicker = new QWidget(centre);
    m_modePicker->setObjectName(QStringLiteral("workspace-mode-picker"));
    m_modePicker->setAccessibleName(ComicLocalization::text("Workspace mode"));
    m_modePicker->setFixedWidth(modePickerWidth);
    // Has the style draw the widget's background, which lets the fill and frame from the style
    // sheet below appear on a plain QWidget.
    m_modePicker->setAttribute(Qt::WA_StyledBackground);
    // A segmented control: one framed strip whose chosen segment is raised on the base colour.
    m_modePicker->setStyleSheet(QStringLiteral(
        "#workspace-mode-picker { background: palette(midlight); border: 1px solid palette(mid);"
        " border-radius: 6px; }"
        "#workspace-mode-picker QToolButton { border: none; border-radius: 5px; padding: 2px 4px; }"
        "#workspace-mode-picker QToolButton:checked { background: palette(base);"
        " border: 1px solid palette(mid); }"));
    auto* segments = new QHBoxLayout(m_modePicker);
    segments->setContentsMargins(2, 2, 2, 2);
    segments->setSpacing(2);
    m_modeButtons = new QButtonGroup(m_modePicker);
    // Checking one segment unchecks the others, which is why showMode only ever checks the segment
    // of the new mode and clears none.
    m_modeButtons->setExclusive(true);
    for (const WorkspaceMode mode : allCases<WorkspaceMode>()) {
        auto* segment = new QToolButton(m_modePicker);
        segment->setObjectName(QStringLiteral("workspace-mode-") + rawValue(mode));
        segment->setText(displayName(mode));
        segment->setAccessibleName(displayName(mode));
        segment->setToolTip(displayName(mode));
        segment->setIcon(SymbolIcon::icon(symbolName(mode)));
        segment->setIconSize(QSize(14, 14));
        segment->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        segment->setFont(OVTypography::label());
        segment->setCheckable(true);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The button id is the mode's numeric value: the click handler casts it back to a mode and
        // showMode finds the segment by it. No mode may have the value -1, which QButtonGroup
        // takes as a request to assign an id of its own.
        m_modeButtons->addButton(segment, static_cast<int>(mode));
        segments->addWidget(segment);
    }
    // A choice only sets the mode; the layout follows the workspace.
    connect(m_modeButtons, &QButtonGroup::idClicked, &m_workspace,
            [this](int id) { m_workspace.state().setWorkspaceMode(static_cast<WorkspaceMode>(id)); });
    stack->addWidget(m_modePicker, 0, Qt::AlignHCenter);

    m_centre = centre;
}

// Adds the actions in display order, left to right: leading items, spacer, centre, spacer,
// trailing items. The buttons are adjusted in a second pass because QToolBar creates them only
// when an action is added.
void WorkspaceToolbar::addGroups()
{
    const auto addSpacer = [this](const QString& name) {
        auto* spacer = new QWidget(this);
        spacer->setObjectName(name);
        // Both spacers expand, so they share the free width and hold the centre between the
        // groups. It need not be the exact middle of the window when one group is wider than the
        // other.
        spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        addWidget(spacer);
    };
    // Leading group: every mode's items in one run, each shown in its own mode only.
    for (const WorkspaceMode mode : allCases<WorkspaceMode>()) {
        for (const Item item : leadingItems(mode))
            addAction(action(item));
    }
    addSpacer(QStringLiteral("workspace-toolbar-leading-space"));
    addWidget(m_centre);
    addSpacer(QStringLiteral("workspace-toolbar-trailing-space"));
    for (const WorkspaceMode mode : allCases<WorkspaceMode>()) {
        for (const Item item : trailingItems(mode))
            addAction(action(item));
    }
    for (const ItemEntry& entry : itemEntries) {
        QToolButton* itemButton = button(entry.item);
        if (!itemButton)
            continue;
        itemButton->setObjectName(QString::fromLatin1(entry.identifier));
        // A copy of the action's text at this moment. Later text changes do not reach it, so
        // refreshZoom has to set it again for the Zoom button.
        itemButton->setAccessibleName(action(entry.item)->text());
        itemButton->setMinimumSize(44, 36);
        // A menu opens on the first press, like a pull-down menu.
        if (action(entry.item)->menu())
            itemButton->setPopupMode(QToolButton::InstantPopup);
    }
}

// Shows the items of the given mode and hides those of all others. For edit, Layout to Pages and
// Find to Inspector become visible while the compose and publish items disappear. The constructor
// calls it once, and workspaceModeChanged does so afterwards.
void WorkspaceToolbar::showMode(WorkspaceMode mode)
{
    for (const WorkspaceMode other : allCases<WorkspaceMode>()) {
        const bool shown = other == mode;
        for (const Item item : leadingItems(other) + trailingItems(other))
            action(item)->setVisible(shown);
    }
    // The Arrange items' shortcuts belong to the Arrange menu, so they act in its mode only.
    const bool editing = mode == WorkspaceMode::edit;
    // Hiding the Arrange button alone would not be enough: Copy, Paste and the rest are also
    // registered with the host window and would still answer their keys. The loop covers
    // separators and submenu entries as well, which does no more than follow the rest of the menu.
    for (QAction* item : m_arrangeMenu->actions())
        item->setVisible(editing);
    // setChecked does not emit idClicked, so marking the segment does not set the mode a second
    // time. This also keeps the picker right when the mode was changed from elsewhere.
    if (QAbstractButton* segment = m_modeButtons->button(static_cast<int>(mode)))
        segment->setChecked(true);
}

void WorkspaceToolbar::refreshZoom()
{
    action(Item::zoom)->setText(ComicLocalization::text(WorkspaceState::zoomTitle(m_workspace.state().zoom())));
    // The button takes its visible text from the action by itself, but the accessible name is a
    // separate copy and would go on announcing the old zoom.
    if (QToolButton* zoomButton = button(Item::zoom))
        zoomButton->setAccessibleName(action(Item::zoom)->text());
}

// Recomputes everything from the workspace instead of tracking what changed, so it can be called
// at any time after construction and repeated calls give the same result.
void WorkspaceToolbar::refreshState()
{
    const ComicProject& project = m_workspace.project();
    const QString title = project.title;
    // The text is cut with an ellipsis, measured in the label's own font, once it is wider than
    // modePickerWidth. The tooltip keeps the full title.
    m_titleLabel->setText(m_titleLabel->fontMetrics().elidedText(title, Qt::ElideRight, modePickerWidth));
    m_titleLabel->setToolTip(title);

    // Only the Layout item depends on a page being there; the other items of the toolbar stay
    // enabled.
    const bool hasPage = bool(m_workspace.editPath().currentPage());
    action(Item::layout)->setEnabled(hasPage);
    const QString symbol = pagesSymbol(m_workspace.displayMode());
    // Skips making a new icon when the symbol is unchanged, which is the usual case, as this
    // method runs on every selection change.
    if (symbolOf(action(Item::pages)) != symbol)
        setSymbol(action(Item::pages), symbol);

    // A disabled action ignores its shortcut too, so with no element selected the toolbar does not
    // claim the copy keys.
    m_copy->setEnabled(!m_workspace.state().selectedElementIDs().isEmpty());
    const WorkspaceController::SelectionSummary selected = m_workspace.selectionSummary();
    // Counts are kept by kind, not as one total. Two panels and one caption enable Combine Panels
    // (2 >= 2) but not Connect Caption Thread (1 < 2); one of each enables neither. A submenu is
    // switched through its menuAction, which is its entry in the Arrange menu.
    m_combineMenu->menuAction()->setEnabled(selected.panels >= 2);
    m_connectThread->setEnabled(selected.captions >= 2);
    m_disconnectThread->setEnabled(selected.threaded);
    m_envelopLettering->setEnabled(selected.lettering.has_value());

    // Setting the check marks from code emits toggled but not triggered, so these two lines do not
    // write back to the project they were read from.
    m_showRulers->setChecked(m_workspace.showRulers());
    m_snapToGuides->setChecked(m_workspace.snapToGuides());
    m_clearGuides->setEnabled(m_workspace.currentPageHasGuides());
}
