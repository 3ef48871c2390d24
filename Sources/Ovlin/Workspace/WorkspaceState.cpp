/*
 * Changes the window's editing state and announces each change by a signal. Simple setters go
 * through assign(), which stays silent when the value is the same. The selection, toggle and mode
 * methods are built from those setters, so one call may emit several signals, and a slot may run
 * while the rest is still to be changed. The workspace mode is also written to the user's
 * settings, from which restoreStoredWorkspaceMode() takes it back.
 */
#include "Workspace/WorkspaceState.h"

#include <utility>

#include "Workspace/WorkspaceDefaults.h"

WorkspaceState::WorkspaceState(FirstInDrawingOrder firstInDrawingOrder, QObject* parent)
    : QObject(parent), m_firstInDrawingOrder(std::move(firstInDrawingOrder))
{
}

template <typename T, typename Signal>
void WorkspaceState::assign(T& field, const T& value, Signal changed)
{
    if (field == value)
        return;
    // Stored before the signal, so a slot that calls the getter sees the new value.
    field = value;
    emit(this->*changed)(field);
}

// --- Selection ---

void WorkspaceState::setSelectedPageID(const std::optional<QUuid>& id)
{
    assign(m_selectedPageID, id, &WorkspaceState::selectedPageIDChanged);
}

void WorkspaceState::setSelectedElementID(const std::optional<QUuid>& id)
{
    assign(m_selectedElementID, id, &WorkspaceState::selectedElementIDChanged);
}

void WorkspaceState::setSelectedElementIDs(const QSet<QUuid>& ids)
{
    assign(m_selectedElementIDs, ids, &WorkspaceState::selectedElementIDsChanged);
    // Runs even when the set is unchanged. With A primary in {A, B}, a new set {B, C} drops A and
    // takes whichever of B and C is drawn first; {A, C} would keep A.
    if (ids.isEmpty())
        setSelectedElementID(std::nullopt);
    else if (!m_selectedElementID || !ids.contains(*m_selectedElementID))
        setSelectedElementID(m_firstInDrawingOrder ? m_firstInDrawingOrder(ids) : *ids.constBegin());
}

void WorkspaceState::setSelectedPage(const std::optional<QUuid>& id)
{
    setSelectedPageID(id);
    setSelectedElementIDs({});
    setSelectedElementID(std::nullopt);
}

void WorkspaceState::selectAlone(const QUuid& id)
{
    // The primary goes first: setSelectedElementIDs() then finds it in the set and need not ask
    // for the drawing order.
    setSelectedElementID(id);
    setSelectedElementIDs({id});
}

// --- Layout and view ---

void WorkspaceState::setInspectorVisible(bool visible)
{
    assign(m_isInspectorVisible, visible, &WorkspaceState::inspectorVisibleChanged);
}

void WorkspaceState::setElementShelfVisible(bool visible)
{
    assign(m_isElementShelfVisible, visible, &WorkspaceState::elementShelfVisibleChanged);
}

void WorkspaceState::setScriptSidebarVisible(bool visible)
{
    assign(m_isScriptSidebarVisible, visible, &WorkspaceState::scriptSidebarVisibleChanged);
}

void WorkspaceState::toggleScriptSidebar()
{
    setScriptSidebarVisible(!m_isScriptSidebarVisible);
    // Read after the flip. From the starting state the first toggle shows the script panel and
    // hides the inspector; the second leaves both hidden.
    if (m_isScriptSidebarVisible)
        setInspectorVisible(false);
}

void WorkspaceState::toggleInspector()
{
    setInspectorVisible(!m_isInspectorVisible);
    if (m_isInspectorVisible)
        setScriptSidebarVisible(false);
}

void WorkspaceState::toggleElementShelf()
{
    setElementShelfVisible(!m_isElementShelfVisible);
}

void WorkspaceState::setColumnVisibility(WorkspaceColumnVisibility visibility)
{
    assign(m_columnVisibility, visibility, &WorkspaceState::columnVisibilityChanged);
}

void WorkspaceState::setZoom(double zoom)
{
    assign(m_zoom, zoom, &WorkspaceState::zoomChanged);
}

const QList<double>& WorkspaceState::zoomPresets()
{
    static const QList<double> presets{0.5, 0.67, 0.85, 1.0, 1.25, 1.5};
    return presets;
}

QString WorkspaceState::zoomTitle(double zoom)
{
    // The fraction is dropped, not rounded: every preset times 100 is a whole number in
    // doubles, and a zoom between presets reads as the percentage below it.
    const double percent = zoom * 100;
    // For example, 0.999 gives 99.9 and reads "99%".
    return QString::number(static_cast<qint64>(percent)) + QLatin1Char('%');
}

// --- Modes ---

void WorkspaceState::setWorkspaceMode(WorkspaceMode mode)
{
    // Choosing the current mode again leaves panels the user has toggled as they are.
    if (mode == m_workspaceMode)
        return;
    m_workspaceMode = mode;
    WorkspaceDefaults::setStoredWorkspaceMode(rawValue(mode));
    // Applied before the mode's own signal, so its slots find the columns and panels already set.
    applyWorkspaceMode(mode);
    emit workspaceModeChanged(mode);
}

void WorkspaceState::applyWorkspaceMode(WorkspaceMode mode)
{
    setColumnVisibility(mode == WorkspaceMode::publish ? WorkspaceColumnVisibility::detailOnly
                                                       : WorkspaceColumnVisibility::all);
    // Compose touches neither panel, so going from edit to compose keeps the inspector as it was.
    if (mode != WorkspaceMode::compose)
        setScriptSidebarVisible(false);
    if (mode == WorkspaceMode::edit)
        setInspectorVisible(true);
}

void WorkspaceState::restoreStoredWorkspaceMode()
{
    const std::optional<WorkspaceMode> stored =
        enumFromRaw<WorkspaceMode>(WorkspaceDefaults::storedWorkspaceMode());
    if (!stored)
        return;
    setWorkspaceMode(*stored);
    // A stored compose is no change of mode, but is applied all the same.
    applyWorkspaceMode(*stored);
}

// --- Sheets, dialogs and the alert ---

void WorkspaceState::setPresented(WorkspaceSheet sheet, bool presented)
{
    // A sheet that reports its closing twice emits only once.
    if (m_presentedSheets.contains(sheet) == presented)
        return;
    if (presented)
        m_presentedSheets.insert(sheet);
    else
        m_presentedSheets.remove(sheet);
    emit presentedSheetsChanged(sheet, presented);
}

void WorkspaceState::setImportingImages(bool importing)
{
    assign(m_isImportingImages, importing, &WorkspaceState::importingImagesChanged);
}

void WorkspaceState::setPhotoPickerItems(const QStringList& items)
{
    assign(m_photoPickerItems, items, &WorkspaceState::photoPickerItemsChanged);
}

void WorkspaceState::setErrorMessage(const std::optional<QString>& message)
{
    // The same text set again while the old one is still present emits nothing, so the message has
    // to be reset to none before a repeated error can be announced.
    assign(m_errorMessage, message, &WorkspaceState::errorMessageChanged);
}
