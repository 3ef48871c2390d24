#pragma once

#include <QStringList>
#include <functional>

#include "Model/ComicProject.h"

// A bounded undo and redo history of whole project snapshots, for owners without an undo stack
// of their own. Each recorded edit keeps the project as it was before, under a label. Snapshots
// are project values, which share their lists and image bytes with the current project until one
// of them is changed, so a step costs little more than what the edit changed.
class ComicProjectHistory {
public:
    // Starts with `project` and nothing to undo or redo; a depth below 1 becomes 1.
    ComicProjectHistory(ComicProject project, qint64 maximumDepth);

    const ComicProject& project() const { return m_project; }
    // Labels of the undoable edits, oldest first.
    const QStringList& undoLabels() const { return m_undoLabels; }
    // Labels of the redoable edits, the next redo last.
    const QStringList& redoLabels() const { return m_redoLabels; }

    qint64 maximumDepth() const { return m_maximumDepth; }
    // Stored as given. Lowering it below the snapshots held stops the undo side from growing;
    // it does not shrink at once.
    void setMaximumDepth(qint64 depth) { m_maximumDepth = depth; }

    // Runs `edit` on the project. An edit that leaves the project equal records nothing and
    // keeps the redo side; otherwise the previous project is recorded under `label` (the oldest
    // snapshot dropped beyond the depth), the redo side is emptied and the project's modifiedAt
    // becomes ComicClock::now(). An edit that throws leaves the project as it was and passes
    // the exception on.
    void perform(const QString& label, const std::function<void(ComicProject&)>& edit);
    // Whether a step was undone (or redone); false with nothing to undo (or redo).
    bool undo();
    bool redo();

private:
    ComicProject m_project;
    QStringList m_undoLabels;
    QStringList m_redoLabels;
    QList<ComicProject> m_undoProjects;
    QList<ComicProject> m_redoProjects;
    qint64 m_maximumDepth;
};
