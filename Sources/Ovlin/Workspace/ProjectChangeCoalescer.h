#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

#include "Document/ProjectChange.h"

class WorkspaceController;

// Hands a view the project changes it has to show, gathered: at once while no continuous edit
// is open, and while a gesture or typing runs at most once a frame (the changes of the frame
// merged into one), then at once when it ends. A view whose form is costly to fill (the
// inspector, the script panel, the page miniatures) keeps up with a drag this way without
// refilling itself for every intermediate write.
class ProjectChangeCoalescer : public QObject {
public:
    using Handler = std::function<void(const ProjectChange& change)>;

    static constexpr int frameMilliseconds = 16;

    // `handler` runs with the gathered changes; the coalescer belongs to `parent` (the view).
    ProjectChangeCoalescer(WorkspaceController& workspace, Handler handler, QObject* parent);

    // A change the view shows; an empty change is dropped.
    void add(const ProjectChange& change);
    // Hands over what is waiting now.
    void flush();

private:
    WorkspaceController& m_workspace;
    Handler m_handler;
    std::optional<ProjectChange> m_pending;
    QTimer m_frame;
};
