#pragma once

#include <QMainWindow>
#include <QPointer>
#include <chrono>
#include <functional>

#include "App/DocumentPrompts.h"
#include "Document/OvlinDocument.h"
#include "App/SaveConflictQuestion.h"

class ProjectUndoBridge;
class WorkspaceController;
class QAction;
class QCloseEvent;
class QKeyEvent;
class QMenu;
class QTimer;
class QUndoStack;

// The window of one document. It owns the document, its undo stack and the undo bridge that
// turns project writes into steps on that stack, builds its content through the one content
// factory (DocumentWindowContent.h) and carries the File, Edit and View menus.
class OvlinMainWindow : public QMainWindow {
    Q_OBJECT

public:
    // The smallest size of the content (not of the window, whose menu bar comes on top) and the
    // size a new window opens at.
    static constexpr QSize minimumContentSize{1120, 720};
    static constexpr QSize defaultWindowSize{1500, 900};
    // A modified document with a package saves itself this long after its first unsaved change.
    static constexpr std::chrono::milliseconds defaultAutosaveInterval{60000};
    // For every window made afterwards (tests shorten it).
    static void setAutosaveInterval(std::chrono::milliseconds interval);

    // Takes the document over. `offersInitialTemplateChooser` is true for a new document that
    // has never been saved.
    OvlinMainWindow(OvlinDocument* document, bool offersInitialTemplateChooser,
                    QWidget* parent = nullptr);
    // The undo stack, a child, goes after this window: it must no longer reach its slots then.
    ~OvlinMainWindow() override;

    OvlinDocument* document() const { return m_document; }
    QWidget* content() const { return m_content; }
    bool offersInitialTemplateChooser() const { return m_offersInitialTemplateChooser; }
    QUndoStack* undoStack() const { return m_undoStack; }
    ProjectUndoBridge* undoBridge() const { return m_undoBridge; }
    // The window's editing state and the one path by which it writes the project.
    WorkspaceController* workspaceController() const { return m_workspaceController; }

    QMenu* fileMenu() const { return m_fileMenu; }
    QMenu* editMenu() const { return m_editMenu; }
    QMenu* viewMenu() const { return m_viewMenu; }
    QAction* newAction() const { return m_newAction; }
    QAction* saveAction() const { return m_saveAction; }
    QAction* saveAsAction() const { return m_saveAsAction; }
    // File > Open Recent: the shared recent packages, newest first, then "Clear Menu".
    QMenu* openRecentMenu() const { return m_openRecentMenu; }
    QAction* closeAction() const { return m_closeAction; }
    QAction* openAction() const { return m_openAction; }
    QAction* quitAction() const { return m_quitAction; }
    QAction* undoAction() const { return m_undoAction; }
    QAction* redoAction() const { return m_redoAction; }
    QAction* toggleSidebarAction() const { return m_toggleSidebarAction; }
    QAction* toggleToolbarAction() const { return m_toggleToolbarAction; }

    // The sidebar is the workspace's page column: this reads and writes its column visibility.
    bool isSidebarVisible() const;
    bool isToolbarVisible() const { return m_toolbarVisible; }
    void setSidebarVisible(bool visible);
    void setToolbarVisible(bool visible);

    // File > Save: writes the document to its package, or asks for one first (Save As).
    // `done` is called on the GUI thread with whether the project was written.
    using SaveDone = std::function<void(bool saved)>;
    void save(SaveDone done = {});
    // File > Save As: asks for a package (never replacing what is not an Ovlin project, and
    // asking before replacing one), then saves there.
    void saveAs(SaveDone done = {});

    // Whether one of the window's dialogs shows (a file dialog, a prompt, a sheet or an alert).
    // The window is neither closed nor deleted under one: a close asked for meanwhile brings the
    // window to the front and closes it once the last one has ended (closeAfterDialogs()).
    bool isShowingDialog() const;
    void closeAfterDialogs();

    // The status bar's word on the last failed autosave, or on the conflict copy an autosave
    // wrote; empty once an autosave succeeds.
    const QString& autosaveMessage() const { return m_autosaveMessage; }

signals:
    // File > New: the application opens a new window.
    void newDocumentRequested();
    // File > Open: the application asks for a project and opens it.
    void openDocumentRequested();
    // A package was written by this window's document.
    void documentSaved(const QString& path);
    // File > Open Recent chose `path`.
    void openRecentRequested(const QString& path);
    // File > Quit: the application closes its windows one by one.
    void quitRequested();
    // A close asked for was called off (Cancel, or a save that failed or was not made).
    void closeCancelled();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Keys that no focused widget took: the workspace's Delete and arrow keys.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void connectUndo();
    void buildMenus();
    void buildFileMenu();
    void saveTo(const QString& path, SaveDone done,
                OvlinDocument::SaveMode mode = OvlinDocument::SaveMode::keepChangesMadeElsewhere);
    void finishSave(bool succeeded, const QString& message);
    // A save found its package changed by another program, or something else in its place: asks
    // what to do (an autosave keeps this window's version as a conflict copy without asking).
    void saveCalledOff(OvlinDocument::SaveObstacle obstacle, const QString& path);
    void answerChangesMadeElsewhere(SaveConflictAnswer answer);
    void showLoading(bool loading);
    // Input meant for this window while its project is still being read.
    bool isInputWhileLoading(QObject* watched, QEvent* event) const;
    void noteFirstPagePaint(QObject* watched);
    void rebuildOpenRecentMenu();
    void askToClose(QCloseEvent* event);
    void closePromptAnswered(DocumentPrompts::CloseAnswer answer);
    void cancelClose();
    void bringToFront();
    void lastDialogEnded();
    void saveAsChosen(const QString& path, SaveDone done);
    static void refuseSave(const SaveDone& done);
    void saveThenClose();
    void connectAutosave();
    void scheduleAutosave();
    void autosave();
    void buildEditMenu();
    void updateUndoActions();
    void setPointerDown(bool down);
    void buildViewMenu();
    void updateTitle();
    void updateViewActionTexts();

    OvlinDocument* m_document;
    bool m_offersInitialTemplateChooser;
    QWidget* m_content = nullptr;
    QUndoStack* m_undoStack = nullptr;
    ProjectUndoBridge* m_undoBridge = nullptr;
    WorkspaceController* m_workspaceController = nullptr;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_viewMenu = nullptr;
    QAction* m_newAction = nullptr;
    QAction* m_openAction = nullptr;
    QAction* m_saveAction = nullptr;
    QAction* m_saveAsAction = nullptr;
    QMenu* m_openRecentMenu = nullptr;
    // Called once the save that runs now ends.
    SaveDone m_saveDone;
    // A close waits for the running save and then asks again.
    bool m_closeWhenSaved = false;
    // The close prompt was answered: the next close goes through.
    bool m_closeApproved = false;
    // The close prompt shows: a close asked for meanwhile waits for its answer.
    bool m_askingToClose = false;
    // A close was asked for while a dialog showed: it is asked again when the last one ends.
    bool m_closeWhenDialogsEnd = false;
    QTimer* m_autosaveTimer = nullptr;
    bool m_autosaving = false;
    // An autosave waits for the open continuous edit to end.
    bool m_autosaveWaitsForEdit = false;
    // The last autosave failed: the next change schedules another.
    bool m_autosaveFailed = false;
    // The running autosave writes a conflict copy because another program changed the package.
    bool m_autosaveWroteConflictCopy = false;
    QString m_autosaveMessage;
    QAction* m_closeAction = nullptr;
    QAction* m_quitAction = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    QAction* m_toggleSidebarAction = nullptr;
    QAction* m_toggleToolbarAction = nullptr;
    bool m_toolbarVisible = true;
    // A pointer button is down in this window: a gesture may be writing the project.
    bool m_pointerDown = false;
};
