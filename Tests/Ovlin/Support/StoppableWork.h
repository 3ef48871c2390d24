#pragma once

#include <QFile>
#include <QImage>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "Model/ComicError.h"
#include "Workspace/ProjectPrintJob.h"
#include "Workspace/WorkspaceExportSession.h"

// Pool work that stands still at a known point until it is told to stop (and, when a test holds
// it, until it is let go), then ends as the real work would. Its state is shared, so the copies
// that sessions and jobs make count together.
struct StoppableWorkState {
    QString workFile; // the export's work file, set before `started` counts up
    std::atomic<int> started{0};
    std::atomic<int> ended{0};
    std::atomic<bool> held{false};

    void standStillUntil(const std::stop_token& stop)
    {
        ++started;
        while (!stop.stop_requested() || held)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++ended;
    }
};

// An export engine that writes a little, runs until it is told to stop, then reports the
// cancellation as the export service does.
struct BlockingEngine {
    std::shared_ptr<StoppableWorkState> state = std::make_shared<StoppableWorkState>();

    WorkspaceExportSession::ExportEngine engine() const
    {
        return [state = state](const ComicProject&, const ComicExportOptions&, QIODevice& output, std::stop_token stop)
                   -> ComicExportedFile {
            output.write("part of a page");
            if (auto* file = qobject_cast<QFile*>(&output))
                state->workFile = file->fileName();
            state->standStillUntil(stop);
            throw ComicCancelled();
        };
    }
};

// A print page renderer that draws the first `atOnce` pages at once and holds each later page
// until the print run ends.
struct BlockingPageRenderer {
    std::shared_ptr<StoppableWorkState> state = std::make_shared<StoppableWorkState>();
    int atOnce = 1;

    ProjectPrintJob::PageRenderer renderer() const
    {
        return [state = state, atOnce = atOnce](const ComicProject&, qint64 pageIndex, double, bool, int,
                                                std::stop_token stop) {
            QImage page(40, 50, QImage::Format_RGB32);
            page.fill(Qt::white);
            if (pageIndex < atOnce)
                return page;
            state->standStillUntil(stop);
            return page;
        };
    }
};
