#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUndoCommand>
#include <optional>

#include "Document/Binding.h"
#include "Model/ComicProject.h"

class QUndoStack;

// Turns writes of whole project values into steps of the window's undo stack. A discrete edit
// is written through the binding first and then recorded with the project from before it; a
// continuous gesture (a drag on the canvas, typing in the script) is bracketed by
// beginContinuousEdit() and endContinuousEdit() and becomes one step. One bridge per main
// window, which connects it to its document and its stack.
//
// A step holds a whole project snapshot; snapshots share their lists and image bytes with the
// live project, so a step costs little more than what the edit changed. The bridge sets no
// limit and opens no macros.
class ProjectUndoBridge : public QObject {
    Q_OBJECT

public:
    explicit ProjectUndoBridge(QObject* parent = nullptr);

    // Empty until the window connects the bridge; without it no edit opens and no step changes
    // anything.
    const Binding<ComicProject>& projectBinding() const { return m_projectBinding; }
    void setProjectBinding(const Binding<ComicProject>& binding) { m_projectBinding = binding; }
    // Not owned: once the stack is gone, edits leave no steps.
    QUndoStack* undoManager() const { return m_undoManager; }
    void setUndoManager(QUndoStack* stack) { m_undoManager = stack; }

    // The project as it was when the open continuous edit began; present exactly while one is
    // open.
    const std::optional<ComicProject>& gestureSnapshot() const { return m_gestureSnapshot; }
    // The label of the open continuous edit, or of the last one ("Edit" before any).
    const QString& gestureLabel() const { return m_gestureLabel; }
    bool isContinuousEditOpen() const { return m_gestureSnapshot.has_value(); }

    // Records one step restoring `before`, unless a continuous edit is open (its step covers
    // this change) or the bound project equals `before` (nothing changed).
    void record(const ComicProject& before, const QString& label);
    // Opens a continuous edit with a snapshot of the bound project. While one is open a second
    // begin changes nothing, its label included; without a binding only the label is kept.
    void beginContinuousEdit(const QString& label);
    // Closes the open edit and records one step restoring its snapshot when the project changed.
    void endContinuousEdit();

    // Undo and redo from the window. An edit still open would otherwise have the project swapped
    // under it and then record a step that undoes the undo, so first aboutToUndoRedo() lets the
    // owners of edits end them, and an edit still open after that is ended here and its owner
    // told with continuousEditInterrupted().
    void undo();
    void redo();

signals:
    void continuousEditEnded();
    void aboutToUndoRedo();
    void continuousEditInterrupted();

private:
    void closeOpenEditBeforeUndoRedo();
    void registerUndo(const ComicProject& restoring, const QString& label);

    Binding<ComicProject> m_projectBinding;
    QPointer<QUndoStack> m_undoManager;
    std::optional<ComicProject> m_gestureSnapshot;
    QString m_gestureLabel = QStringLiteral("Edit");
};

// One undo step: the project to put back. Undo and redo are the same swap: the project read
// through the bridge's binding is kept and the held one written, so that a later change that
// was never recorded comes back on redo.
class ProjectSnapshotCommand : public QUndoCommand {
public:
    ProjectSnapshotCommand(ProjectUndoBridge* bridge, const ComicProject& restoring,
                           const QString& label);

    void undo() override;
    void redo() override;

private:
    void swap();

    QPointer<ProjectUndoBridge> m_bridge;
    ComicProject m_held;
    // QUndoStack::push() calls redo() at once, when the edit has already been written.
    bool m_pushed = false;
};
