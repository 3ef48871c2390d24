#include "OvlinMainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <memory>
#include <optional>

#include "App/DocumentPrompts.h"
#include "App/DocumentWindowContent.h"
#include "Design/FileDialogs.h"
#include "Design/LabelFactory.h"
#include "Document/OvlinDocument.h"
#include "Document/ProjectUndoBridge.h"
#include "App/RecentDocuments.h"
#include "Design/StandardKeys.h"
#include "Design/WindowDialogs.h"
#include "App/SaveConflictQuestion.h"
#include "Canvas/PageCanvasView.h"
#include "Design/OVColors.h"
#include "Design/OVTypography.h"
#include "Workspace/WorkspaceController.h"

namespace {

std::chrono::milliseconds autosaveInterval = OvlinMainWindow::defaultAutosaveInterval;

}

void OvlinMainWindow::setAutosaveInterval(std::chrono::milliseconds interval)
{
    autosaveInterval = interval;
}

OvlinMainWindow::~OvlinMainWindow()
{
    // Deleting the children clears the undo stack, which announces its new index: by then this
    // window is only a QWidget, so its slots must not be called.
    if (m_undoStack)
        m_undoStack->disconnect(this);
    // Likewise the dialog counter, which a dialog still open announces its end to as it goes.
    if (auto* dialogs = findChild<WindowDialogs*>(QString(), Qt::FindDirectChildrenOnly))
        dialogs->disconnect(this);
}

OvlinMainWindow::OvlinMainWindow(OvlinDocument* document, bool offersInitialTemplateChooser,
                                 QWidget* parent)
    : QMainWindow(parent),
      m_document(document),
      m_offersInitialTemplateChooser(offersInitialTemplateChooser)
{
    m_document->setParent(this);
    setAttribute(Qt::WA_DeleteOnClose);

    // The accent tints selections and default buttons everywhere in the window; every other
    // role keeps following the application's palette.
    QPalette tinted = palette();
    tinted.setColor(QPalette::Highlight, OVColors::accent());
    setPalette(tinted);
    setFont(OVTypography::body());

    connectUndo();
    m_workspaceController = new WorkspaceController(m_document, m_undoBridge,
                                                    m_offersInitialTemplateChooser, this);
    buildMenus();
    connect(&m_workspaceController->state(), &WorkspaceState::columnVisibilityChanged, this,
            &OvlinMainWindow::updateViewActionTexts);
    m_content = makeDocumentWindowContent(*this);
    m_content->setMinimumSize(minimumContentSize);
    setCentralWidget(m_content);
    resize(defaultWindowSize);

    connect(m_document, &OvlinDocument::modifiedChanged, this, &QWidget::setWindowModified);
    connect(m_document, &OvlinDocument::filePathChanged, this, &OvlinMainWindow::updateTitle);
    connect(m_document, &OvlinDocument::saveFinished, this, &OvlinMainWindow::finishSave);
    connect(WindowDialogs::of(this), &WindowDialogs::lastDialogEnded, this, &OvlinMainWindow::lastDialogEnded);
    connect(m_document, &OvlinDocument::saveCalledOff, this, &OvlinMainWindow::saveCalledOff);
    connectAutosave();
    updateTitle();
    setWindowModified(m_document->isModified());
    if (m_document->isLoading()) {
        showLoading(true);
        connect(m_document, &OvlinDocument::loadingChanged, this, &OvlinMainWindow::showLoading);
    }
}

void OvlinMainWindow::showLoading(bool loading)
{
    // The window shows what was read so far and takes no edit (eventFilter()) until the whole
    // project is in.
    m_saveAction->setEnabled(!loading);
    m_saveAsAction->setEnabled(!loading);
    if (loading) {
        setCursor(Qt::BusyCursor);
        statusBar()->showMessage(tr("Opening…"));
    } else {
        unsetCursor();
        statusBar()->clearMessage();
    }
}

void OvlinMainWindow::noteFirstPagePaint(QObject* watched)
{
    // The rest of the project is read once the first page it shows has been painted
    // (OvlinDocument::open()). The queued call runs after this paint has finished.
    auto* canvas = qobject_cast<PageCanvasView*>(watched);
    if (canvas && canvas->window() == this && canvas->pageSize().width() > 0)
        QMetaObject::invokeMethod(m_document, &OvlinDocument::firstPagePainted, Qt::QueuedConnection);
}

bool OvlinMainWindow::isInputWhileLoading(QObject* watched, QEvent* event) const
{
    if (!m_document->isLoading())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::ContextMenu: {
        // The menu bar stays open to the commands that do not edit (New, Open, Close, Quit).
        auto* widget = qobject_cast<QWidget*>(watched);
        return widget && widget->window() == this && !qobject_cast<QMenuBar*>(widget);
    }
    case QEvent::Shortcut: {
        auto* action = qobject_cast<QAction*>(watched);
        if (!action || action == m_closeAction || action == m_quitAction || action == m_newAction
            || action == m_openAction)
            return false;
        for (QObject* owner = action->parent(); owner; owner = owner->parent()) {
            if (owner == this)
                return true;
        }
        return false;
    }
    default:
        return false;
    }
}

bool OvlinMainWindow::isSidebarVisible() const
{
    return m_workspaceController->state().columnVisibility() == WorkspaceColumnVisibility::all;
}

void OvlinMainWindow::setSidebarVisible(bool visible)
{
    m_workspaceController->state().setColumnVisibility(visible ? WorkspaceColumnVisibility::all
                                                       : WorkspaceColumnVisibility::detailOnly);
}

void OvlinMainWindow::setToolbarVisible(bool visible)
{
    if (visible == m_toolbarVisible)
        return;
    m_toolbarVisible = visible;
    for (QToolBar* toolBar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
        toolBar->setVisible(visible);
    updateViewActionTexts();
}

void OvlinMainWindow::connectUndo()
{
    m_undoStack = new QUndoStack(this);
    m_undoBridge = new ProjectUndoBridge(this);
    m_undoBridge->setProjectBinding(m_document->projectBinding());
    m_undoBridge->setUndoManager(m_undoStack);
    // Presses and releases anywhere in the window are seen before the widget under the pointer
    // handles them.
    qApp->installEventFilter(this);
}

void OvlinMainWindow::buildMenus()
{
    buildFileMenu();
    buildEditMenu();
    buildViewMenu();
}

void OvlinMainWindow::buildFileMenu()
{
    m_fileMenu = menuBar()->addMenu(tr("&File"));
    m_newAction = m_fileMenu->addAction(tr("&New"), this, &OvlinMainWindow::newDocumentRequested);
    m_newAction->setShortcut(QKeySequence::New);
    m_openAction = m_fileMenu->addAction(tr("&Open…"), this, &OvlinMainWindow::openDocumentRequested);
    m_openAction->setShortcut(QKeySequence::Open);
    m_openRecentMenu = m_fileMenu->addMenu(tr("Open &Recent"));
    connect(&RecentDocuments::shared(), &RecentDocuments::changed, this,
            &OvlinMainWindow::rebuildOpenRecentMenu);
    rebuildOpenRecentMenu();
    m_fileMenu->addSeparator();
    m_saveAction = m_fileMenu->addAction(tr("&Save"), this, [this] { save(); });
    m_saveAction->setShortcut(QKeySequence::Save);
    m_saveAsAction = m_fileMenu->addAction(tr("Save &As…"), this, [this] { saveAs(); });
    m_saveAsAction->setShortcuts(standardKeys(QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
    m_fileMenu->addSeparator();
    m_closeAction = m_fileMenu->addAction(tr("&Close"), this, &QWidget::close);
    m_closeAction->setShortcuts(standardKeys(QKeySequence::Close, QKeySequence(Qt::CTRL | Qt::Key_W)));
    m_fileMenu->addSeparator();
    m_quitAction = m_fileMenu->addAction(tr("&Quit"), this, &OvlinMainWindow::quitRequested);
    m_quitAction->setShortcuts(standardKeys(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));
    m_quitAction->setMenuRole(QAction::QuitRole);
}

void OvlinMainWindow::rebuildOpenRecentMenu()
{
    // The action that changed the list may be the one running now: old actions go later.
    for (QAction* action : m_openRecentMenu->actions()) {
        m_openRecentMenu->removeAction(action);
        action->deleteLater();
    }
    const QStringList paths = RecentDocuments::shared().paths();
    for (const QString& path : paths) {
        QAction* action = m_openRecentMenu->addAction(mnemonicFree(QFileInfo(path).fileName()), this,
                                                      [this, path] { emit openRecentRequested(path); });
        action->setData(path);
        action->setToolTip(path);
        action->setStatusTip(path);
    }
    m_openRecentMenu->addSeparator();
    QAction* clear = m_openRecentMenu->addAction(tr("Clear Menu"), &RecentDocuments::shared(),
                                                 &RecentDocuments::clear);
    clear->setEnabled(!paths.isEmpty());
}

void OvlinMainWindow::closeEvent(QCloseEvent* event)
{
    if (m_closeApproved) {
        QMainWindow::closeEvent(event);
        return;
    }
    // The window never goes away under one of its dialogs: it comes to the front and closes once
    // the last dialog has ended (the close prompt, which answers this close itself, excepted).
    if (isShowingDialog()) {
        event->ignore();
        closeAfterDialogs();
        return;
    }
    if (!m_document->isModified() && !m_document->isSaving()) {
        QMainWindow::closeEvent(event);
        return;
    }
    // The window never goes away under a running save: it asks again once the save is done.
    if (m_document->isSaving()) {
        event->ignore();
        m_closeWhenSaved = true;
        statusBar()->showMessage(tr("Saving… The window closes when the save is done."));
        return;
    }
    askToClose(event);
}

bool OvlinMainWindow::isShowingDialog() const
{
    return WindowDialogs::isShowingDialog(const_cast<OvlinMainWindow*>(this));
}

void OvlinMainWindow::closeAfterDialogs()
{
    // The close prompt answers the close by itself.
    if (!m_askingToClose)
        m_closeWhenDialogsEnd = true;
    bringToFront();
}

void OvlinMainWindow::askToClose(QCloseEvent* event)
{
    // A prompt that answers at once decides this close event; one that answers later closes the
    // window again, since a close() inside this event would do nothing.
    auto answeredAtOnce = std::make_shared<std::optional<DocumentPrompts::CloseAnswer>>();
    auto deciding = std::make_shared<bool>(true);
    m_askingToClose = true;
    // A close asked for by a quit from another window shows whose question holds it.
    bringToFront();
    DocumentPrompts::askToSaveChanges(this, m_document->displayName(),
                                      [this, answeredAtOnce, deciding](DocumentPrompts::CloseAnswer answer) {
                                          m_askingToClose = false;
                                          if (*deciding)
                                              *answeredAtOnce = answer;
                                          else
                                              closePromptAnswered(answer);
                                      });
    *deciding = false;
    event->ignore();
    if (!*answeredAtOnce)
        return;
    if (*answeredAtOnce == DocumentPrompts::CloseAnswer::dontSave) {
        m_closeApproved = true;
        event->accept();
        QMainWindow::closeEvent(event);
        return;
    }
    closePromptAnswered(**answeredAtOnce);
}

void OvlinMainWindow::closePromptAnswered(DocumentPrompts::CloseAnswer answer)
{
    switch (answer) {
    case DocumentPrompts::CloseAnswer::save:
        // The window closes once the save has succeeded.
        saveThenClose();
        break;
    case DocumentPrompts::CloseAnswer::dontSave:
        m_closeApproved = true;
        close();
        break;
    case DocumentPrompts::CloseAnswer::cancel:
        cancelClose();
        break;
    }
}

void OvlinMainWindow::cancelClose()
{
    m_closeWhenDialogsEnd = false;
    emit closeCancelled();
}

void OvlinMainWindow::bringToFront()
{
    // After the gesture that asked has ended: a shortcut or a menu of another window would give
    // the focus back to its own window as it finishes.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible())
            return;
        if (isMinimized())
            showNormal();
        raise();
        // The dialog that holds the window comes up over it and takes the focus: the window
        // itself takes no input while the dialog shows.
        QWidget* front = this;
        for (QDialog* dialog : findChildren<QDialog*>()) {
            if (dialog->isWindow() && dialog->isVisible())
                front = dialog;
        }
        if (front != this)
            front->raise();
        front->activateWindow();
    });
}

void OvlinMainWindow::lastDialogEnded()
{
    // Queued: the dialog's answer runs first, and may itself close or keep the window.
    QTimer::singleShot(0, this, [this] {
        if (!isShowingDialog() && std::exchange(m_closeWhenDialogsEnd, false))
            close();
    });
}

void OvlinMainWindow::saveThenClose()
{
    save([this](bool saved) {
        if (!saved) {
            cancelClose();
            return;
        }
        m_closeApproved = true;
        close();
    });
}

void OvlinMainWindow::save(SaveDone done)
{
    if (!m_document->hasFile()) {
        saveAs(std::move(done));
        return;
    }
    saveTo(m_document->filePath(), std::move(done));
}

void OvlinMainWindow::saveAs(SaveDone done)
{
    FileDialogs::saveProject(this, m_document->filePath(), m_document->displayName(), [this, done](const QString& path) {
        if (path.isEmpty())
            return refuseSave(done);
        saveAsChosen(path, done);
    });
}

void OvlinMainWindow::saveAsChosen(const QString& path, SaveDone done)
{
    const QFileInfo target(path);
    if (!target.exists() && !target.isSymLink())
        return saveTo(path, std::move(done));
    // Only an Ovlin project may be replaced: anything else (a bare JSON project, a folder of
    // other files) stays as it is.
    if (!OvlinDocument::isProjectPackage(path)) {
        DocumentPrompts::showError(this, notAProjectSentence(target.fileName()));
        return refuseSave(done);
    }
    const bool isOwnPackage = m_document->hasFile() && target.absoluteFilePath() == m_document->filePath();
    if (isOwnPackage)
        return saveTo(path, std::move(done));
    DocumentPrompts::confirmReplace(this, target.fileName(), [this, path, done](bool replace) {
        if (replace)
            saveTo(path, done);
        else
            refuseSave(done);
    });
}

void OvlinMainWindow::refuseSave(const SaveDone& done)
{
    if (done)
        done(false);
}

void OvlinMainWindow::saveTo(const QString& path, SaveDone done, OvlinDocument::SaveMode mode)
{
    if (m_document->isLoading()) {
        if (done)
            done(false);
        return;
    }
    if (!m_document->save(path, mode)) {
        statusBar()->showMessage(tr("A save is already in progress."), 4000);
        if (done)
            done(false);
        return;
    }
    m_saveDone = std::move(done);
    statusBar()->showMessage(tr("Saving…"));
}

void OvlinMainWindow::saveCalledOff(OvlinDocument::SaveObstacle obstacle, const QString& path)
{
    statusBar()->clearMessage();
    const bool ownPackage = m_document->hasFile() && QFileInfo(path).absoluteFilePath() == m_document->filePath();
    const bool notAProject = obstacle == OvlinDocument::SaveObstacle::notAProject;
    if (!ownPackage) {
        // Save As to a path that turned into something else after it was chosen.
        finishSave(false, notAProject ? notAProjectSentence(QFileInfo(path).fileName())
                                      : tr("“%1” was changed by another program.").arg(QFileInfo(path).fileName()));
        return;
    }
    const QString name = notAProject ? QFileInfo(path).fileName() : m_document->displayName();
    if (m_autosaving) {
        // Autosave never replaces what another program wrote: it keeps this window's version
        // as a conflict copy beside it, and finishSave() says so.
        m_autosaveWroteConflictCopy = true;
        if (!m_document->saveConflictCopy())
            finishSave(false, tr("“%1” was changed by another program.").arg(name));
        return;
    }
    const QPointer<OvlinMainWindow> window(this);
    askAboutChangesMadeElsewhere(this, name, obstacle, [window](SaveConflictAnswer answer) {
        if (window)
            window->answerChangesMadeElsewhere(answer);
    });
}

void OvlinMainWindow::answerChangesMadeElsewhere(SaveConflictAnswer answer)
{
    switch (answer) {
    case SaveConflictAnswer::replace:
        saveTo(m_document->filePath(), std::exchange(m_saveDone, {}), OvlinDocument::SaveMode::replace);
        break;
    case SaveConflictAnswer::saveConflictCopy:
        if (m_document->saveConflictCopy())
            statusBar()->showMessage(tr("Saving…"));
        else
            finishSave(false, tr("The project could not be saved."));
        break;
    case SaveConflictAnswer::cancel: {
        SaveDone done = std::exchange(m_saveDone, {});
        if (done)
            done(false);
        if (std::exchange(m_closeWhenSaved, false))
            emit closeCancelled();
        scheduleAutosave();
        break;
    }
    }
}

void OvlinMainWindow::finishSave(bool succeeded, const QString& message)
{
    SaveDone done = std::exchange(m_saveDone, {});
    const bool autosaved = std::exchange(m_autosaving, false);
    if (autosaved && std::exchange(m_autosaveWroteConflictCopy, false) && succeeded) {
        m_autosaveMessage = tr("Another program changed this project, so Ovlin autosaved this window’s "
                               "version as “%1”.")
                                .arg(m_document->displayName());
        statusBar()->showMessage(m_autosaveMessage);
        emit documentSaved(m_document->filePath());
    } else if (autosaved) {
        // A failed autosave is said once, in the status bar; the next change tries again.
        m_autosaveFailed = !succeeded;
        m_autosaveMessage = succeeded ? QString() : tr("Ovlin could not autosave: %1").arg(message);
        if (succeeded)
            statusBar()->clearMessage();
        else
            statusBar()->showMessage(m_autosaveMessage);
    } else if (succeeded) {
        m_autosaveFailed = false;
        m_autosaveMessage.clear();
        statusBar()->showMessage(tr("Saved."), 3000);
        emit documentSaved(m_document->filePath());
    } else {
        statusBar()->clearMessage();
        DocumentPrompts::showError(this, message);
    }
    if (done)
        done(succeeded);
    if (std::exchange(m_closeWhenSaved, false))
        close();
    else
        scheduleAutosave();
}

void OvlinMainWindow::connectAutosave()
{
    m_autosaveTimer = new QTimer(this);
    m_autosaveTimer->setSingleShot(true);
    m_autosaveTimer->setInterval(autosaveInterval);
    connect(m_autosaveTimer, &QTimer::timeout, this, &OvlinMainWindow::autosave);
    connect(m_document, &OvlinDocument::modifiedChanged, this, [this](bool modified) {
        if (!modified)
            m_autosaveTimer->stop();
        scheduleAutosave();
    });
    connect(m_document, &OvlinDocument::projectChanged, this, [this] {
        if (std::exchange(m_autosaveFailed, false))
            scheduleAutosave();
    });
    connect(m_undoBridge, &ProjectUndoBridge::continuousEditEnded, this, [this] {
        if (std::exchange(m_autosaveWaitsForEdit, false))
            autosave();
    });
}

void OvlinMainWindow::scheduleAutosave()
{
    // The interval counts from the first unsaved change: a later change does not postpone it.
    if (m_document->isModified() && m_document->hasFile() && !m_autosaveFailed
        && !m_autosaveTimer->isActive() && !m_autosaveWaitsForEdit)
        m_autosaveTimer->start();
}

void OvlinMainWindow::autosave()
{
    if (!m_document->isModified() || !m_document->hasFile())
        return;
    // A gesture in progress writes the project many times; the save waits for its end.
    if (m_undoBridge->isContinuousEditOpen()) {
        m_autosaveWaitsForEdit = true;
        return;
    }
    // A save already running ends with scheduleAutosave().
    if (m_document->isSaving())
        return;
    m_autosaving = m_document->save(m_document->filePath());
}

void OvlinMainWindow::buildEditMenu()
{
    m_editMenu = menuBar()->addMenu(tr("&Edit"));
    // Undo and redo go through the bridge, which first closes an edit still open.
    m_undoAction = m_editMenu->addAction(tr("Undo"), m_undoBridge, &ProjectUndoBridge::undo);
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_redoAction = m_editMenu->addAction(tr("Redo"), m_undoBridge, &ProjectUndoBridge::redo);
    // The platform's redo keys, and always Ctrl+Shift+Z, which Linux desktops use: a platform
    // theme of the Windows scheme offers only Ctrl+Y.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    const QKeySequence linuxRedo(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
    if (!redoKeys.contains(linuxRedo))
        redoKeys.prepend(linuxRedo);
    m_redoAction->setShortcuts(redoKeys);
    connect(m_undoStack, &QUndoStack::indexChanged, this, &OvlinMainWindow::updateUndoActions);
    connect(m_undoStack, &QUndoStack::undoTextChanged, this, &OvlinMainWindow::updateUndoActions);
    connect(m_undoStack, &QUndoStack::redoTextChanged, this, &OvlinMainWindow::updateUndoActions);
    updateUndoActions();
}

void OvlinMainWindow::updateUndoActions()
{
    // The step's name is data ("Show Rulers & Guides"), shown as named; the verb is not.
    const auto withLabel = [](const QString& verb, const QString& label) {
        return label.isEmpty() ? verb : verb + u' ' + mnemonicFree(label);
    };
    m_undoAction->setText(withLabel(tr("Undo"), m_undoStack->undoText()));
    m_redoAction->setText(withLabel(tr("Redo"), m_undoStack->redoText()));
    m_undoAction->setEnabled(m_undoStack->canUndo() && !m_pointerDown);
    m_redoAction->setEnabled(m_undoStack->canRedo() && !m_pointerDown);
}

bool OvlinMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && m_document->isLoading())
        noteFirstPagePaint(watched);
    if (isInputWhileLoading(watched, event))
        return true;
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress && !m_pointerDown) {
        // A press on the menu bar opens a menu, not a gesture.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this && !qobject_cast<QMenuBar*>(widget))
            setPointerDown(true);
    } else if (type == QEvent::MouseButtonRelease && m_pointerDown) {
        // The release may reach another window (a popup that grabbed the pointer): any release
        // that leaves no button down ends the press.
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
            setPointerDown(false);
    }
    return QMainWindow::eventFilter(watched, event);
}

void OvlinMainWindow::keyPressEvent(QKeyEvent* event)
{
    // Text fields keep their Backspace and lists their arrows: only keys they left reach here.
    // Delete and Backspace delete the selection, the arrows nudge it by one point whatever the
    // modifiers; the window takes these keys with or without a selection.
    WorkspaceController& workspace = *m_workspaceController;
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace: workspace.selection().deleteSelectedElements(); break;
    case Qt::Key_Left: workspace.selection().nudgeSelection(-1, 0); break;
    case Qt::Key_Right: workspace.selection().nudgeSelection(1, 0); break;
    case Qt::Key_Up: workspace.selection().nudgeSelection(0, -1); break;
    case Qt::Key_Down: workspace.selection().nudgeSelection(0, 1); break;
    default: QMainWindow::keyPressEvent(event); return;
    }
    event->accept();
}

void OvlinMainWindow::setPointerDown(bool down)
{
    m_pointerDown = down;
    updateUndoActions();
}

void OvlinMainWindow::buildViewMenu()
{
    m_viewMenu = menuBar()->addMenu(tr("&View"));
    m_toggleSidebarAction = m_viewMenu->addAction(QString(), this,
                                                  [this] { setSidebarVisible(!isSidebarVisible()); });
    m_toggleToolbarAction = m_viewMenu->addAction(QString(), this,
                                                  [this] { setToolbarVisible(!m_toolbarVisible); });
    updateViewActionTexts();
}

void OvlinMainWindow::updateViewActionTexts()
{
    m_toggleSidebarAction->setText(isSidebarVisible() ? tr("Hide Sidebar") : tr("Show Sidebar"));
    m_toggleToolbarAction->setText(m_toolbarVisible ? tr("Hide Toolbar") : tr("Show Toolbar"));
}

void OvlinMainWindow::updateTitle()
{
    // The application's display name is added by the platform; "[*]" shows the modified mark.
    setWindowTitle(m_document->displayName() + QStringLiteral("[*]"));
}
