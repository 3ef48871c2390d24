#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>

#include "Workspace/WorkspaceMode.h"
#include "Workspace/WorkspaceSheet.h"

// The editing state of one document window: what is selected, how the window is laid out, and
// which sheets and alert it shows. Views show this state and change it; none of it is saved with
// the document, and every field starts with the value below each time a window opens. A plain
// object with a signal for each field, driven by tests without a window.
class WorkspaceState : public QObject {
    Q_OBJECT

public:
    // The member of a non-empty set of element ids that comes first in the current page's
    // drawing order, which makes the choice of a primary selection repeatable.
    using FirstInDrawingOrder = std::function<QUuid(const QSet<QUuid>&)>;

    // Without an order, any member of a set may become the primary selection.
    explicit WorkspaceState(FirstInDrawingOrder firstInDrawingOrder = {}, QObject* parent = nullptr);

    // --- Selection ---
    const std::optional<QUuid>& selectedPageID() const { return m_selectedPageID; }
    void setSelectedPageID(const std::optional<QUuid>& id);
    // The primary selection: the element the inspector shows.
    const std::optional<QUuid>& selectedElementID() const { return m_selectedElementID; }
    void setSelectedElementID(const std::optional<QUuid>& id);
    // Every selected element of the current page. Setting it keeps the primary selection one
    // of its members (the old one when it still is, else the first in drawing order), or none
    // when it is empty.
    const QSet<QUuid>& selectedElementIDs() const { return m_selectedElementIDs; }
    void setSelectedElementIDs(const QSet<QUuid>& ids);
    // The page sidebar's selection: selects the page and clears the element selection, also
    // when the page was already selected. Not an edit of the project.
    void setSelectedPage(const std::optional<QUuid>& id);
    // Makes `id` the primary selection and the whole selection.
    void selectAlone(const QUuid& id);

    // --- Layout and view ---
    bool isInspectorVisible() const { return m_isInspectorVisible; }
    void setInspectorVisible(bool visible);
    bool isElementShelfVisible() const { return m_isElementShelfVisible; }
    void setElementShelfVisible(bool visible);
    bool isScriptSidebarVisible() const { return m_isScriptSidebarVisible; }
    void setScriptSidebarVisible(bool visible);
    // The panel toggles: showing the script panel hides the inspector and showing the inspector
    // hides the script panel; hiding either never shows the other. The shelf changes alone.
    void toggleScriptSidebar();
    void toggleInspector();
    void toggleElementShelf();
    WorkspaceColumnVisibility columnVisibility() const { return m_columnVisibility; }
    void setColumnVisibility(WorkspaceColumnVisibility visibility);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // The canvas zoom presets in menu order, and the menu title of a zoom: the percentage with
    // its fraction dropped ("67%" for 0.67).
    static const QList<double>& zoomPresets();
    static QString zoomTitle(double zoom);

    // --- Modes ---
    WorkspaceMode workspaceMode() const { return m_workspaceMode; }
    // Stores the new mode's raw value in the user's settings, then applies the mode.
    void setWorkspaceMode(WorkspaceMode mode);
    // Shows or hides the columns and panels for the mode: publish hides the page sidebar, edit
    // and publish hide the script panel, edit shows the inspector.
    void applyWorkspaceMode(WorkspaceMode mode);
    // Takes the stored mode when it is exactly the raw value of a mode; otherwise nothing changes.
    void restoreStoredWorkspaceMode();

    // --- Sheets and dialogs ---
    // The window-modal sheets the window shows: a sheet shows while it is presented, and its
    // closing, by any means, takes it out of the set again.
    bool isPresented(WorkspaceSheet sheet) const { return m_presentedSheets.contains(sheet); }
    void setPresented(WorkspaceSheet sheet, bool presented);
    // The template chooser's role: replacing the starting page of a new document rather than
    // adding a page; and whether that first choice was offered already.
    bool isChoosingInitialTemplate() const { return m_isChoosingInitialTemplate; }
    void setChoosingInitialTemplate(bool choosing) { m_isChoosingInitialTemplate = choosing; }
    bool hasOfferedInitialTemplate() const { return m_hasOfferedInitialTemplate; }
    void setHasOfferedInitialTemplate(bool offered) { m_hasOfferedInitialTemplate = offered; }
    // The file importer shows while this is raised; its answer lowers it.
    bool isImportingImages() const { return m_isImportingImages; }
    void setImportingImages(bool importing);
    // The files the photo picker handed over, waiting to be imported.
    QStringList photoPickerItems() const { return m_photoPickerItems; }
    void setPhotoPickerItems(const QStringList& items);

    // The text of the window's one alert; present means the alert shows.
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const std::optional<QString>& message);

signals:
    void selectedPageIDChanged(const std::optional<QUuid>& id);
    void selectedElementIDChanged(const std::optional<QUuid>& id);
    void selectedElementIDsChanged(const QSet<QUuid>& ids);
    void inspectorVisibleChanged(bool visible);
    void elementShelfVisibleChanged(bool visible);
    void scriptSidebarVisibleChanged(bool visible);
    void columnVisibilityChanged(WorkspaceColumnVisibility visibility);
    void zoomChanged(double zoom);
    void workspaceModeChanged(WorkspaceMode mode);
    void presentedSheetsChanged(WorkspaceSheet sheet, bool presented);
    void importingImagesChanged(bool importing);
    void photoPickerItemsChanged(const QStringList& items);
    void errorMessageChanged(const std::optional<QString>& message);

private:
    // Stores `value` in `field` and emits `changed` with it when it differs.
    template <typename T, typename Signal>
    void assign(T& field, const T& value, Signal changed);

    FirstInDrawingOrder m_firstInDrawingOrder;
    std::optional<QUuid> m_selectedPageID;
    std::optional<QUuid> m_selectedElementID;
    QSet<QUuid> m_selectedElementIDs;
    bool m_isInspectorVisible = true;
    bool m_isElementShelfVisible = true;
    bool m_isScriptSidebarVisible = false;
    WorkspaceColumnVisibility m_columnVisibility = WorkspaceColumnVisibility::all;
    double m_zoom = 1.0;
    WorkspaceMode m_workspaceMode = WorkspaceMode::compose;
    QSet<WorkspaceSheet> m_presentedSheets;
    bool m_isChoosingInitialTemplate = false;
    bool m_hasOfferedInitialTemplate = false;
    bool m_isImportingImages = false;
    QStringList m_photoPickerItems;
    std::optional<QString> m_errorMessage;
};
