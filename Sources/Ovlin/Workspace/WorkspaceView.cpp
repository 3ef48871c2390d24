/*
 * Lays out the workspace as a splitter of sidebar, canvas area, inspector and script panel, and
 * keeps each in step with the controller. State signals and project changes come in through
 * connectWorkspace; canvas changes either rebuild the canvas inputs or go straight to the shown
 * canvases, while script and style changes pass through a coalescer to the script panel. Which
 * columns show is worked out afresh from the workspace state on each updateColumns, and only a
 * column whose answer differs from its slot's shown flag moves. The factories fill the slots after
 * construction, so until then no column is wanted.
 */
#include "WorkspaceView.h"

#include <QApplication>
#include <QHideEvent>
#include <QShowEvent>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "Document/OvlinDocument.h"
#include "Canvas/PageCanvasView.h"
#include "Design/OVColors.h"
#include "Design/OVMotion.h"
#include "Workspace/CanvasWorkspaceView.h"
#include "Workspace/ProjectChangeCoalescer.h"
#include "Workspace/RulerPageCanvasView.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceScriptPanel.h"

namespace {

// The slot is the lasting splitter child; the column's content can be replaced inside it without
// disturbing the splitter's order or sizes. It starts hidden to agree with ColumnSlot::shown,
// which starts false.
QWidget* makeColumnSlot(const QString& name)
{
    auto* slot = new QWidget;
    slot->setObjectName(name);
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    slot->hide();
    return slot;
}

}

// The order matters: the connections and the first refresh reach into the canvas area that
// buildLayout creates. The refresh also records the companion page, which later decides whether a
// change concerns the canvas.
WorkspaceView::WorkspaceView(WorkspaceController& workspace, QWidget* parent)
    : QWidget(parent), m_workspace(workspace)
{
    setObjectName(QStringLiteral("workspace"));
    buildLayout();
    connectWorkspace();
    connectSheets();
    refreshCanvasArea();
    updateColumns();
}

WorkspaceView::~WorkspaceView() = default;

bool WorkspaceView::animatesLayout()
{
    return QApplication::isEffectEnabled(Qt::UI_General);
}

void WorkspaceView::buildLayout()
{
    m_canvasArea = new CanvasWorkspaceView;
    m_sidebarSlot = {makeColumnSlot(QStringLiteral("workspace-sidebar-column")), sidebarWidths};
    m_inspectorSlot = {makeColumnSlot(QStringLiteral("workspace-inspector-column")), inspectorWidths};
    m_scriptSlot = {makeColumnSlot(QStringLiteral("workspace-script-column")), scriptPanelWidths};

    m_columns = new QSplitter(Qt::Horizontal, this);
    m_columns->setObjectName(QStringLiteral("workspace-columns"));
    // Dragging a handle stops at a column's minimum width instead of folding it to nothing, so a
    // column goes away only through showColumn and its shown flag stays true to what is seen.
    m_columns->setChildrenCollapsible(false);
    m_columns->setHandleWidth(1);
    m_columns->addWidget(m_sidebarSlot.slot);
    m_columns->addWidget(m_canvasArea);
    m_columns->addWidget(m_inspectorSlot.slot);
    m_columns->addWidget(m_scriptSlot.slot);
    // Index 1 is the canvas area: it takes up the change when the window is resized, while the
    // columns at 0, 2 and 3 keep their widths.
    m_columns->setStretchFactor(1, 1);
    for (int index : {0, 2, 3})
        m_columns->setStretchFactor(index, 0);
    // The handles are the dividers between the columns. Only they take the divider colour: a
    // palette set on the splitter would reach every column, whose views draw on their window
    // colour and tell light from dark by it.
    for (int index = 1; index < m_columns->count(); ++index) {
        // The loop starts at 1 because a splitter's handle 0, left of the first widget, is always
        // hidden.
        QSplitterHandle* handle = m_columns->handle(index);
        QPalette dividers = handle->palette();
        dividers.setColor(QPalette::Window, OVColors::border(palette()));
        handle->setPalette(dividers);
        handle->setAutoFillBackground(true);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_columns);
}

void WorkspaceView::connectWorkspace()
{
    WorkspaceController* workspace = &m_workspace;
    // The script panel follows the script and the styles, once a frame while typing runs.
    m_scriptChanges = new ProjectChangeCoalescer(
        m_workspace, [this](const ProjectChange& change) { refreshScriptPanel(change); }, this);
    connect(workspace, &WorkspaceController::projectChanged, this, &WorkspaceView::afterProjectChanged);
    connect(&workspace->state(), &WorkspaceState::selectedPageIDChanged, this, [this] {
        refreshCanvasArea();
        updateColumns();
    });
    connect(&workspace->state(), &WorkspaceState::selectedElementIDChanged, this, &WorkspaceView::reloadSelection);
    connect(&workspace->state(), &WorkspaceState::selectedElementIDsChanged, this, &WorkspaceView::reloadSelection);
    connect(&workspace->state(), &WorkspaceState::zoomChanged, this, &WorkspaceView::refreshCanvasArea);
    connect(&workspace->state(), &WorkspaceState::elementShelfVisibleChanged, this, &WorkspaceView::refreshCanvasArea);
    connect(&workspace->state(), &WorkspaceState::workspaceModeChanged, this, [this] {
        refreshCanvasArea();
        updateColumns();
    });
    connect(&workspace->state(), &WorkspaceState::columnVisibilityChanged, this, &WorkspaceView::updateColumns);
    connect(&workspace->state(), &WorkspaceState::inspectorVisibleChanged, this, &WorkspaceView::updateColumns);
    connect(&workspace->state(), &WorkspaceState::scriptSidebarVisibleChanged, this, &WorkspaceView::updateColumns);
    // Each page view in the row is told, not just the current one, since a gesture may be running
    // on the companion page.
    connect(workspace, &WorkspaceController::continuousEditInterrupted, this, [this] {
        for (RulerPageCanvasView* page : m_canvasArea->pageViews())
            page->scaledCanvas()->interruptGestures();
    });
    // Undo and redo swap the whole project: the script panel's open typing ends first.
    connect(workspace, &WorkspaceController::aboutToUndoRedo, this, [this] {
        if (m_scriptPanel)
            m_scriptPanel->finishPendingEdit();
    });
}

// Two flags guard the steps: m_appearScheduled covers the gap between this event and the timer, so
// a hide and a second show in that gap do not queue appear twice.
void WorkspaceView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_hasAppeared || m_appearScheduled)
        return;
    // The steps run once the window is up, so that a sheet opened by them has a window to
    // attach to.
    m_appearScheduled = true;
    QTimer::singleShot(0, this, &WorkspaceView::appear);
}

void WorkspaceView::appear()
{
    m_workspace.state().restoreStoredWorkspaceMode();
    // A page selected before the first show is kept. With no pages the selection stays empty, and
    // the inspector then stays hidden.
    if (!m_workspace.state().selectedPageID() && !m_workspace.project().pages.isEmpty())
        m_workspace.state().setSelectedPageID(m_workspace.project().pages.first().id);
    // From here on a page list change repairs the selected page; before this the initial selection
    // above is still to be made.
    m_hasAppeared = true;
    m_workspace.offerInitialTemplateIfPossible();
}

void WorkspaceView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Closing the window hides it; only then has the window gone away.
    if (window()->isHidden() && !event->spontaneous())
        windowWentAway();
}

void WorkspaceView::windowWentAway()
{
    if (m_scriptPanel)
        m_scriptPanel->finishPendingEdit();
    m_workspace.exportSession().cancelExport();
}

void WorkspaceView::afterProjectChanged(const ProjectChange& change)
{
    // The repair comes first because the canvas refresh and updateColumns below both read the
    // selected page; after the current page is deleted they would otherwise look for one that is
    // gone.
    if (change.pageList && m_hasAppeared)
        m_workspace.repairSelectedPage();
    showChangeOnCanvas(change);
    if (change.script || change.styles)
        m_scriptChanges->add(change);
    // The inspector's column asks for a current page.
    if (change.pageList)
        updateColumns();
}

void WorkspaceView::showChangeOnCanvas(const ProjectChange& change)
{
    // The canvas shows the current page with its master page's elements and the page beside it,
    // as the document settings place them; a change elsewhere leaves it alone.
    if (change.pageList || change.masterPages || change.settings) {
        refreshCanvasArea();
        return;
    }
    const std::optional<QUuid>& current = m_workspace.state().selectedPageID();
    if (!change.touchesPage(current) && !change.touchesPage(m_shownCompanionID))
        return;
    // Only a change to a shown page's own fields can call for a new layout, so the comparison of
    // sizes and master elements is skipped for plain element edits such as a drag.
    const bool pageFields = (current && change.pageFields.contains(*current))
        || (m_shownCompanionID && change.pageFields.contains(*m_shownCompanionID));
    if (pageFields && isCanvasAreaOutdated()) {
        refreshCanvasArea();
        return;
    }
    for (RulerPageCanvasView* page : m_canvasArea->pageViews())
        page->scaledCanvas()->showChange(change);
}

// Compares what the canvases hold with what the project now says. If the project's page has become
// 900 wide while its canvas still reports 800, the row has to be laid out again. A canvas whose
// page is no longer in the project is passed over.
bool WorkspaceView::isCanvasAreaOutdated() const
{
    // The row lays the pages out by their sizes, and the current page draws its master page's
    // elements; guides, the background and the elements are the canvases' own business.
    for (const RulerPageCanvasView* view : m_canvasArea->pageViews()) {
        const PageCanvasView* canvas = view->scaledCanvas();
        const ComicPage* page = WorkspaceEditPath::firstPage(m_workspace.project(), canvas->page().id);
        if (page && QSizeF(page->width, page->height) != canvas->pageSize())
            return true;
    }
    return m_workspace.currentMasterElements() != m_canvasArea->inputs().current.masterElements;
}

// Builds a complete set of inputs from the workspace each time, so nothing from the previous page
// carries over.
void WorkspaceView::refreshCanvasArea()
{
    WorkspaceController* workspace = &m_workspace;
    CanvasWorkspaceInputs inputs;
    PageCanvasInputs& current = inputs.current;
    current.page = workspace->editPath().currentPage();
    // Cleared before the lookup: without a current page or a companion, an old id left here would
    // make changes to a page no longer shown count as visible.
    m_shownCompanionID.reset();
    if (current.page) {
        inputs.companionPage = workspace->companionPage();
        if (inputs.companionPage)
            m_shownCompanionID = inputs.companionPage.get().id;
        inputs.companionPrecedesCurrent = workspace->companionPrecedesCurrent();
        current.masterElements = workspace->currentMasterElements();
    }
    // The bindings read the workspace when called, so the canvas sees the present selection even
    // between refreshes. A selection made on the canvas is written to the same state, whose
    // signals lead back to reloadSelection.
    current.selectedElementID = Binding<std::optional<QUuid>>(
        [workspace] { return workspace->state().selectedElementID(); },
        [workspace](const std::optional<QUuid>& id) { workspace->state().setSelectedElementID(id); });
    current.selectedElementIDs = Binding<QSet<QUuid>>(
        [workspace] { return workspace->state().selectedElementIDs(); },
        [workspace](const QSet<QUuid>& ids) { workspace->state().setSelectedElementIDs(ids); });
    current.showsGuides = workspace->showRulers();
    current.snapToGuides = workspace->snapToGuides();
    current.onBeginEditing = [workspace](const QString& label) {
        workspace->editPath().beginContinuousEdit(label);
    };
    current.onEndEditing = [workspace] { workspace->editPath().endContinuousEdit(); };
    inputs.displayMode = workspace->displayMode();
    inputs.zoom = workspace->state().zoom();
    // Publish mode overrides the shelf without touching its flag, so the shelf returns as it was
    // when the mode is left.
    inputs.isElementShelfVisible =
        workspace->state().workspaceMode() != WorkspaceMode::publish && workspace->state().isElementShelfVisible();
    // Dropped files are imported off the GUI thread and land when they are ready; the drop is
    // taken as soon as there are files to read.
    current.onDrop = [workspace](const PageCanvasDrop& drop) {
        // Files win over texts: a drop with one file and two texts imports the file and ignores
        // the texts.
        if (drop.files.isEmpty())
            return workspace->insertion().dropText(drop.texts, drop.point);
        workspace->insertion().importImages(drop.files, drop.point);
        return true;
    };
    m_canvasArea->setAnimated(animatesLayout());
    m_canvasArea->setInputs(std::move(inputs));
}

void WorkspaceView::reloadSelection()
{
    m_canvasArea->currentPageView()->scaledCanvas()->reloadSelection();
}

// Runs for coalesced changes and, with an empty change, from showColumn when the panel returns.
// The stale flag does not record what was missed, so a stale panel reloads both: a script edit
// made in edit mode brings script and styles anew on the return to compose mode.
void WorkspaceView::refreshScriptPanel(const ProjectChange& change)
{
    if (!m_scriptPanel)
        return;
    // A hidden panel shows nothing: it takes the script and the styles when it comes back.
    if (!wantsColumn(Column::scriptPanel)) {
        m_scriptPanelStale = true;
        return;
    }
    if (change.script || m_scriptPanelStale)
        m_scriptPanel->setScript(m_workspace.project().script);
    if (change.styles || m_scriptPanelStale)
        m_scriptPanel->setStyles(m_workspace.availableStyles());
    m_scriptPanelStale = false;
}

QWidget* WorkspaceView::shelf() const
{
    return m_canvasArea->shelf();
}

// An empty factory, or one that returns null, empties the column and keeps it hidden, since
// wantsColumn requires content.
void WorkspaceView::setSidebarFactory(const ColumnFactory& factory)
{
    m_sidebar = factory ? factory(m_workspace) : nullptr;
    placeInColumn(Column::sidebar, m_sidebar);
}

void WorkspaceView::setShelfFactory(const ColumnFactory& factory)
{
    m_canvasArea->setShelf(factory ? factory(m_workspace) : nullptr);
}

void WorkspaceView::setInspectorFactory(const ColumnFactory& factory)
{
    m_inspector = factory ? factory(m_workspace) : nullptr;
    placeInColumn(Column::inspector, m_inspector);
}

void WorkspaceView::setScriptPanelFactory(const ScriptPanelFactory& factory)
{
    m_scriptPanel = factory ? factory(m_workspace) : nullptr;
    // The new panel starts from the project as it is, whether it shows or not.
    if (m_scriptPanel) {
        m_scriptPanel->setScript(m_workspace.project().script);
        m_scriptPanel->setStyles(m_workspace.availableStyles());
        m_scriptPanelStale = false;
    }
    placeInColumn(Column::scriptPanel, m_scriptPanel);
}

void WorkspaceView::placeInColumn(Column column, QWidget* content)
{
    ColumnSlot& target = slot(column);
    QLayout* layout = target.slot->layout();
    // takeAt hands over the layout item, which must be deleted here, but not its widget. The old
    // widget goes by deleteLater, as it may still be handling an event; the same content passed
    // again is kept and added back.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (item->widget() && item->widget() != content)
            item->widget()->deleteLater();
        delete item;
    }
    if (content) {
        layout->addWidget(content);
        // A layout shows a widget added to a visible parent only later, from the event loop.
        content->show();
    }
    // A new column content shows at once where it is wanted.
    target.shown = false;
    // With the slot hidden and its flag false, updateColumns treats a wanted column as newly
    // opened, even if the previous content was showing.
    target.slot->hide();
    updateColumns();
}

WorkspaceView::ColumnSlot& WorkspaceView::slot(Column column)
{
    switch (column) {
    case Column::sidebar:
        return m_sidebarSlot;
    case Column::inspector:
        return m_inspectorSlot;
    case Column::scriptPanel:
        break;
    }
    return m_scriptSlot;
}

const WorkspaceView::ColumnSlot& WorkspaceView::slot(Column column) const
{
    // The cast only reuses the choice above; the other overload picks a member and changes
    // nothing.
    return const_cast<WorkspaceView*>(this)->slot(column);
}

// The content pointers are QPointers, so a column whose widget has been deleted is no longer
// wanted. The inspector needs edit mode and the script panel compose mode, so the two are never
// wanted together.
bool WorkspaceView::wantsColumn(Column column) const
{
    const WorkspaceMode mode = m_workspace.state().workspaceMode();
    switch (column) {
    case Column::sidebar:
        return m_sidebar && m_workspace.state().columnVisibility() == WorkspaceColumnVisibility::all;
    case Column::inspector:
        return m_inspector && mode == WorkspaceMode::edit && m_workspace.state().isInspectorVisible()
               && bool(m_workspace.editPath().currentPage());
    case Column::scriptPanel:
        return m_scriptPanel && mode == WorkspaceMode::compose && m_workspace.state().isScriptSidebarVisible();
    }
    return false;
}

bool WorkspaceView::isSidebarShown() const
{
    return m_sidebarSlot.shown;
}

bool WorkspaceView::isInspectorShown() const
{
    return m_inspectorSlot.shown;
}

bool WorkspaceView::isScriptPanelShown() const
{
    return m_scriptSlot.shown;
}

bool WorkspaceView::isShelfShown() const
{
    return m_canvasArea->isShelfShown();
}

// Can be called after any state change, however often, because showColumn returns at once for a
// column already as wanted. A switch from edit to compose sends the inspector out and brings the
// script panel in during one pass.
void WorkspaceView::updateColumns()
{
    for (Column column : {Column::sidebar, Column::inspector, Column::scriptPanel})
        showColumn(column, wantsColumn(column));
}

void WorkspaceView::showColumn(Column column, bool show)
{
    ColumnSlot& target = slot(column);
    if (target.shown == show)
        return;
    // The script panel's open typing becomes its undo step before the panel goes; a panel
    // coming back first takes what changed while it was away.
    if (column == Column::scriptPanel && m_scriptPanel) {
        if (show)
            refreshScriptPanel({});
        else
            m_scriptPanel->finishPendingEdit();
    }
    target.shown = show;
    // Before the view is on screen a slide would not be seen, so columns take their final widths
    // directly.
    if (animatesLayout() && isVisible()) {
        slideColumn(target, show);
        return;
    }
    // A slide stopped midway does not emit finished, so its handler never restores the minimum
    // width that slideColumn set to 0; the lines below do that.
    if (target.animation)
        target.animation->stop();
    target.slot->setMinimumWidth(target.widths.minimum);
    target.slot->setMaximumWidth(target.widths.maximum);
    target.slot->setVisible(show);
    // The width is set after the slot is visible, because a splitter gives a hidden child no room.
    if (show)
        setColumnWidth(target.slot, target.widths.ideal);
}

// Gives a column the width asked for and the canvas area the rest.
void WorkspaceView::setColumnWidth(QWidget* slot, int width)
{
    const int index = m_columns->indexOf(slot);
    QList<int> sizes = m_columns->sizes();
    // The index is -1 for a widget that is not in the splitter.
    if (index < 0 || index >= sizes.size())
        return;
    const int canvasIndex = m_columns->indexOf(m_canvasArea);
    // The total stays the same: with sizes 220, 700, 0, 0, opening the inspector at 280 leaves the
    // canvas area 700 + 0 - 280 = 420. Sizes are read afresh on each call, so two columns sliding
    // at once both adjust the canvas area without undoing each other.
    sizes[canvasIndex] += sizes[index] - width;
    sizes[index] = width;
    m_columns->setSizes(sizes);
}

// Animates the slot's width and settles its visibility at the end. A call during a running slide
// turns it round from where it stands.
void WorkspaceView::slideColumn(ColumnSlot& column, bool show)
{
    if (!column.animation) {
        column.animation = new QVariantAnimation(this);
        column.animation->setDuration(OVMotion::slideMilliseconds);
        column.animation->setEasingCurve(QEasingCurve::OutCubic);
    }
    column.animation->stop();
    // Drops the handlers of the previous slide, which hold their own show value. Left connected,
    // the handler of an interrupted closing would hide the column once this opening finished.
    column.animation->disconnect(this);
    // An inspector caught at 150 while closing opens again from 150 to 280 rather than jumping
    // back to 0.
    const int from = column.slot->isVisible() ? column.slot->width() : 0;
    QWidget* slotWidget = column.slot;
    const ColumnWidths widths = column.widths;
    // The ordinary minimum, 248 for the inspector, would stop the slide far short of 0. The slot
    // is also made visible for a closing, since it must stay in the layout until the slide ends.
    slotWidget->setMinimumWidth(0);
    slotWidget->setVisible(true);
    setColumnWidth(slotWidget, from);
    column.animation->setStartValue(from);
    column.animation->setEndValue(show ? widths.ideal : 0);
    connect(column.animation, &QVariantAnimation::valueChanged, this,
            [this, slotWidget](const QVariant& value) { setColumnWidth(slotWidget, value.toInt()); });
    connect(column.animation, &QVariantAnimation::finished, this, [this, slotWidget, widths, show] {
        // The slot is hidden before its minimum returns; the other way round, a column just closed
        // to 0 would spring open to its minimum for a moment.
        slotWidget->setVisible(show);
        slotWidget->setMinimumWidth(widths.minimum);
        if (show)
            setColumnWidth(slotWidget, widths.ideal);
    });
    column.animation->start();
}
