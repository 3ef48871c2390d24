#include "ComicProjectHistory.h"

#include <algorithm>
#include <utility>

#include "Model/ComicEnvironment.h"

namespace {
// The label of a step whose own label went missing.
const QString fallbackLabel = QStringLiteral("Edit");

// Moves the newest snapshot of one side to the current project, and the current project with
// the label to the other side.
bool step(ComicProject& current, QList<ComicProject>& fromProjects, QStringList& fromLabels,
          QList<ComicProject>& toProjects, QStringList& toLabels)
{
    if (fromProjects.isEmpty())
        return false;
    ComicProject restored = fromProjects.takeLast();
    toProjects.append(std::exchange(current, std::move(restored)));
    toLabels.append(fromLabels.isEmpty() ? fallbackLabel : fromLabels.takeLast());
    return true;
}
}

ComicProjectHistory::ComicProjectHistory(ComicProject project, qint64 maximumDepth)
    : m_project(std::move(project)), m_maximumDepth(std::max<qint64>(maximumDepth, 1))
{
}

void ComicProjectHistory::perform(const QString& label,
                                  const std::function<void(ComicProject&)>& edit)
{
    ComicProject before = m_project;
    try {
        edit(m_project);
    } catch (...) {
        // Half an edit, unrecorded, would be a change the user can neither see nor undo.
        m_project = std::move(before);
        throw;
    }
    if (m_project == before)
        return;
    m_undoProjects.append(std::move(before));
    m_undoLabels.append(label);
    // One entry per edit: a depth lowered below the stack stops its growth without shrinking it.
    if (m_undoProjects.size() > m_maximumDepth) {
        m_undoProjects.removeFirst();
        m_undoLabels.removeFirst();
    }
    m_redoProjects.clear();
    m_redoLabels.clear();
    m_project.modifiedAt = ComicClock::now();
}

bool ComicProjectHistory::undo()
{
    return step(m_project, m_undoProjects, m_undoLabels, m_redoProjects, m_redoLabels);
}

bool ComicProjectHistory::redo()
{
    return step(m_project, m_redoProjects, m_redoLabels, m_undoProjects, m_undoLabels);
}
