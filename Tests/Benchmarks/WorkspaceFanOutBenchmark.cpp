#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUndoStack>
#include <benchmark/benchmark.h>
#include <memory>

#include "App/DocumentWindowContent.h"
#include "Document/OvlinDocument.h"
#include "Document/ProjectUndoBridge.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceView.h"

namespace {

constexpr int pageCount = 40;
constexpr int elementsPerPage = 24;
constexpr int movesPerDrag = 40;

// 40 pages of 24 panels, the built-in styles and a short script: what every view of the window
// has something to show of.
ComicProject windowProject()
{
    ComicProject project = OvlinDocument::newDocumentProject();
    project.pages.clear();
    for (int p = 0; p < pageCount; ++p) {
        ComicPage page = ComicPage::blank(p + 1);
        for (int e = 0; e < elementsPerPage; ++e) {
            ComicElement element = ComicElement::make(ComicElementKind::panel,
                                                      {60.0 + (e % 6) * 90, 60.0 + (e / 6) * 160});
            page.elements.append(element);
        }
        project.pages.append(page);
    }
    project.script = ComicScript{QStringLiteral("Panel: A street.\nAlex: Hello."), {}, std::nullopt};
    return project;
}

// A whole window's content (sidebar, canvas, inspector, script panel, shelf) on its workspace,
// in the edit mode with the first element of the first page selected.
struct Window {
    OvlinDocument document{windowProject()};
    QUndoStack stack;
    ProjectUndoBridge bridge;
    WorkspaceController controller{&document, &bridge, false};
    std::unique_ptr<WorkspaceView> view;

    Window()
    {
        bridge.setProjectBinding(document.projectBinding());
        bridge.setUndoManager(&stack);
        controller.state().setSelectedPage(document.project().pages.first().id);
        view = std::make_unique<WorkspaceView>(controller);
        installWorkspaceSheets(*view);
        view->resize(1400, 900);
        view->show();
        QCoreApplication::processEvents();
        controller.state().setWorkspaceMode(WorkspaceMode::edit);
        controller.state().setSelectedElementIDs({document.project().pages.first().elements.first().id});
        QCoreApplication::processEvents();
    }
};

// One drag of 40 moves of the selected element, as the canvas writes it: each move is one write of
// the current page inside the drag's continuous edit; the time covers the writes, what every view
// does when it hears of them, and the deferred refreshes that follow.
void WorkspaceDragFanOut(benchmark::State& state)
{
    Window window;
    for (auto _ : state) {
        window.controller.editPath().beginContinuousEdit(QStringLiteral("Move Elements"));
        for (int move = 0; move < movesPerDrag; ++move)
            window.controller.editPath().updateCurrentPage(QStringLiteral("Move Elements"),
                                                           [](ComicPage& page) {
                                                               page.elements.writable(0).frame.origin.x += 1;
                                                           });
        window.controller.editPath().endContinuousEdit();
        QCoreApplication::processEvents();
    }
}

}

BENCHMARK(WorkspaceDragFanOut)->Unit(benchmark::kMillisecond);
