#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

#include "Design/SheetHost.h"
#include "Workspace/WorkspaceScriptPanel.h"
#include "Workspace/WorkspaceSheet.h"

class CanvasWorkspaceView;
class ProjectChangeCoalescer;
struct ProjectChange;
class QSplitter;
class QVariantAnimation;
class WorkspaceController;

// The content of a document window. Its columns, side by side in a splitter: the page sidebar
// (hidden in the publish mode and by View > Hide Sidebar), the canvas area, the inspector (edit
// mode, while wanted and a page is current) and the script panel (compose mode, while wanted).
// Columns and the shelf slide in and out over 0.18 s with an ease-out, or change at once where
// the desktop turns interface effects off.
//
// The columns, the shelf and the sheets are made by the subsystems that own them, through the
// factories installed on the view (installWorkspaceSheets() installs the window's own). Each
// sheet opens window-modal while its workspace flag is raised, one at a time (a flag raised
// meanwhile waits its turn), and lowers its flag when it closes; a flag raised for a sheet that
// is not installed is lowered at once. The sheets and alerts that the window's views present
// (SheetHost) take the same turns: a view's sheet waits for the open one, a view's alert stands
// over the open sheet. The window's one alert shows the workspace's error message over whatever
// is open.
//
// When first shown, after the window has come up, the view restores the stored mode, makes the
// first page current, connects the undo bridge and offers a new document's template chooser;
// from then on it keeps the page and element selection valid as the project changes. When the
// window goes away it ends the script panel's editing and cancels a running export.
class WorkspaceView : public QWidget, public SheetHost {
    Q_OBJECT

public:
    using ColumnFactory = std::function<QWidget*(WorkspaceController&)>;
    using ScriptPanelFactory = std::function<WorkspaceScriptPanel*(WorkspaceController&)>;
    using SheetFactory = std::function<QDialog*(WorkspaceController&)>;

    struct ColumnWidths {
        int minimum;
        int ideal;
        int maximum;
    };
    static constexpr ColumnWidths sidebarWidths{180, 220, 260};
    static constexpr ColumnWidths inspectorWidths{248, 280, 312};
    static constexpr ColumnWidths scriptPanelWidths{340, 420, 520};

    explicit WorkspaceView(WorkspaceController& workspace, QWidget* parent = nullptr);
    ~WorkspaceView() override;

    WorkspaceController& workspace() const { return m_workspace; }

    // Each factory is called once, at once; the view takes the widget over.
    void setSidebarFactory(const ColumnFactory& factory);
    void setShelfFactory(const ColumnFactory& factory);
    void setInspectorFactory(const ColumnFactory& factory);
    void setScriptPanelFactory(const ScriptPanelFactory& factory);
    // The factory is called each time the sheet's flag is raised; a null dialog lowers the flag
    // again. The view parents, opens and deletes the dialog.
    void installSheet(WorkspaceSheet sheet, SheetFactory factory);

    CanvasWorkspaceView* canvasArea() const { return m_canvasArea; }
    QSplitter* columns() const { return m_columns; }
    QWidget* sidebar() const { return m_sidebar; }
    QWidget* inspector() const { return m_inspector; }
    WorkspaceScriptPanel* scriptPanel() const { return m_scriptPanel; }
    QWidget* shelf() const;
    // Whether each column is meant to show now (it may still be sliding).
    bool isSidebarShown() const;
    bool isInspectorShown() const;
    bool isScriptPanelShown() const;
    bool isShelfShown() const;

    // A view's sheet, shown when no other sheet is open, else after the waiting ones; a view's
    // alert, over the open sheet.
    void hostSheet(QDialog* sheet) override;
    void hostAlert(QDialog* alert) override;

    // The sheet showing now, and the sheets waiting for it to close, first first.
    std::optional<WorkspaceSheet> openSheet() const { return m_openSheet; }
    QDialog* openSheetDialog() const { return m_openDialog; }
    const QList<WorkspaceSheet>& waitingSheets() const { return m_waitingSheets; }
    // The error alert while it shows.
    QMessageBox* alert() const { return m_alert; }

    // The first-show steps have run.
    bool hasAppeared() const { return m_hasAppeared; }

    // Whether layout changes slide; on where the desktop allows interface effects.
    static bool animatesLayout();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class Column { sidebar, inspector, scriptPanel };
    struct ColumnSlot {
        QWidget* slot = nullptr;
        ColumnWidths widths;
        bool shown = false;
        QVariantAnimation* animation = nullptr;
    };

    // Layout and columns (WorkspaceView.cpp).
    void buildLayout();
    void connectWorkspace();
    void appear();
    void windowWentAway();
    // Makes the canvas area anew, for what it is made from: the page list, the selected page and
    // its master page, the pages' sizes, the document settings, the zoom and the mode.
    void refreshCanvasArea();
    void reloadSelection();
    void refreshScriptPanel(const ProjectChange& change);
    void afterProjectChanged(const ProjectChange& change);
    // Hands a change of the pages shown to their canvases, or makes the area anew when it changed
    // what the area is made from.
    void showChangeOnCanvas(const ProjectChange& change);
    bool isCanvasAreaOutdated() const;
    void updateColumns();
    bool wantsColumn(Column column) const;
    void placeInColumn(Column column, QWidget* content);
    void showColumn(Column column, bool show);
    void slideColumn(ColumnSlot& column, bool show);
    void setColumnWidth(QWidget* slot, int width);
    ColumnSlot& slot(Column column);
    const ColumnSlot& slot(Column column) const;

    // Sheets and the alert (WorkspaceViewSheets.cpp).
    void connectSheets();
    void sheetPresentedChanged(WorkspaceSheet sheet, bool raised);
    void presentSheet(WorkspaceSheet sheet);
    static void adoptDialog(QDialog* dialog, QWidget* parent);
    void showSheetDialog(QDialog* dialog, std::optional<WorkspaceSheet> sheet);
    void dismissSheet(WorkspaceSheet sheet);
    void sheetFinished(QDialog* dialog);
    void moveAlertsOffClosingSheet(QDialog* sheet);
    void presentNextWaitingSheet();
    void errorMessageChanged();
    void showAlert();
    void alertFinished();
    QWidget* alertParent() const;

    WorkspaceController& m_workspace;
    CanvasWorkspaceView* m_canvasArea = nullptr;
    QSplitter* m_columns = nullptr;
    ColumnSlot m_sidebarSlot;
    ColumnSlot m_inspectorSlot;
    ColumnSlot m_scriptSlot;
    QPointer<QWidget> m_sidebar;
    QPointer<QWidget> m_inspector;
    QPointer<WorkspaceScriptPanel> m_scriptPanel;
    ProjectChangeCoalescer* m_scriptChanges = nullptr;
    // The script panel missed changes while it was hidden.
    bool m_scriptPanelStale = false;
    // The page the canvas shows beside the current one.
    std::optional<QUuid> m_shownCompanionID;
    bool m_hasAppeared = false;
    bool m_appearScheduled = false;

    QHash<WorkspaceSheet, SheetFactory> m_sheetFactories;
    std::optional<WorkspaceSheet> m_openSheet;
    QPointer<QDialog> m_openDialog;
    QList<WorkspaceSheet> m_waitingSheets;
    // Sheets of the views waiting for their turn, and the views' alerts that show.
    QList<QPointer<QDialog>> m_waitingDialogs;
    QList<QPointer<QDialog>> m_hostedAlerts;
    QPointer<QMessageBox> m_alert;
};
