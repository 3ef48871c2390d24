/*
 * Records project edits as undo steps that each hold a whole project value. A discrete edit pushes
 * its step at once, while a continuous one keeps a snapshot and pushes at its end, if the project
 * differs by then. Undo and redo first close an open edit, then let the stack run the step's swap
 * through the bridge's binding.
 */
#include "ProjectUndoBridge.h"

#include <QUndoStack>

ProjectUndoBridge::ProjectUndoBridge(QObject* parent) : QObject(parent) {}

void ProjectUndoBridge::record(const ComicProject& before, const QString& label)
{
    if (isContinuousEditOpen())
        return;
    if (m_projectBinding && m_projectBinding.get() == before)
        return;
    registerUndo(before, label);
}

void ProjectUndoBridge::beginContinuousEdit(const QString& label)
{
    if (isContinuousEditOpen())
        return;
    if (m_projectBinding)
        m_gestureSnapshot = m_projectBinding.get();
    m_gestureLabel = label;
}

void ProjectUndoBridge::endContinuousEdit()
{
    if (!isContinuousEditOpen())
        return;
    const ComicProject snapshot = std::move(*m_gestureSnapshot);
    // Cleared before the push and the signal, so that whoever reacts to them finds the edit
    // closed.
    m_gestureSnapshot.reset();
    if (!m_projectBinding || m_projectBinding.get() != snapshot)
        registerUndo(snapshot, m_gestureLabel);
    emit continuousEditEnded();
}

void ProjectUndoBridge::undo()
{
    closeOpenEditBeforeUndoRedo();
    if (m_undoManager)
        m_undoManager->undo();
}

void ProjectUndoBridge::redo()
{
    closeOpenEditBeforeUndoRedo();
    // If closing an edit pushed a step, the stack has dropped its redo steps and nothing happens
    // here.
    if (m_undoManager)
        m_undoManager->redo();
}

void ProjectUndoBridge::closeOpenEditBeforeUndoRedo()
{
    emit aboutToUndoRedo();
    if (!isContinuousEditOpen())
        return;
    endContinuousEdit();
    emit continuousEditInterrupted();
}

void ProjectUndoBridge::registerUndo(const ComicProject& restoring, const QString& label)
{
    if (!m_undoManager)
        return;
    m_undoManager->push(new ProjectSnapshotCommand(this, restoring, label));
}

ProjectSnapshotCommand::ProjectSnapshotCommand(ProjectUndoBridge* bridge,
                                               const ComicProject& restoring, const QString& label)
    : QUndoCommand(label), m_bridge(bridge), m_held(restoring)
{
}

void ProjectSnapshotCommand::undo()
{
    swap();
}

void ProjectSnapshotCommand::redo()
{
    if (!m_pushed) {
        m_pushed = true;
        return;
    }
    swap();
}

void ProjectSnapshotCommand::swap()
{
    if (!m_bridge || !m_bridge->projectBinding())
        return;
    const Binding<ComicProject>& binding = m_bridge->projectBinding();
    // Read before the write replaces it. With A edited to B the step holds A: undo writes A and
    // keeps B, redo writes B and keeps A.
    ComicProject current = binding.get();
    binding.set(m_held);
    m_held = std::move(current);
}
