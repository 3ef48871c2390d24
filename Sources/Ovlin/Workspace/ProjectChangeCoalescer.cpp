#include "ProjectChangeCoalescer.h"

#include "Workspace/WorkspaceController.h"

ProjectChangeCoalescer::ProjectChangeCoalescer(WorkspaceController& workspace, Handler handler,
                                               QObject* parent)
    : QObject(parent), m_workspace(workspace), m_handler(std::move(handler))
{
    m_frame.setSingleShot(true);
    m_frame.setInterval(frameMilliseconds);
    connect(&m_frame, &QTimer::timeout, this, &ProjectChangeCoalescer::flush);
    // The end of a gesture shows its last state at once (an interrupted one ends here too).
    connect(&workspace, &WorkspaceController::continuousEditEnded, this, &ProjectChangeCoalescer::flush);
}

void ProjectChangeCoalescer::add(const ProjectChange& change)
{
    if (change.isEmpty())
        return;
    if (m_pending)
        m_pending->merge(change);
    else
        m_pending = change;
    if (!m_workspace.editPath().isContinuousEditOpen()) {
        flush();
        return;
    }
    // The first change of a frame starts the frame; later ones join it.
    if (!m_frame.isActive())
        m_frame.start();
}

void ProjectChangeCoalescer::flush()
{
    m_frame.stop();
    if (!m_pending)
        return;
    const ProjectChange change = std::move(*m_pending);
    m_pending.reset();
    m_handler(change);
}
