/*
 * Times moving one element by a point on a big project in three ways: as a bare copy and change,
 * as a recorded edit through the workspace controller, and as a write inside a continuous edit.
 * The last two run on a Workspace, where the controller works on the document and the undo bridge,
 * and both check after the timed loop that the photo's bytes still lie where the shared project
 * holds them. That check works because the document is built from the same static project it is
 * compared with.
 */
#include <QUndoStack>
#include <benchmark/benchmark.h>

#include "Document/OvlinDocument.h"
#include "Document/ProjectUndoBridge.h"
#include "Workspace/WorkspaceController.h"

namespace {

constexpr int pageCount = 500;
constexpr int elementsPerPage = 40;
constexpr int editedPage = 250;
constexpr int editedElement = 17;

// 500 pages x 40 elements with 100 MB of image bytes: a 60 MB photo on the edited element and
// 40 MB in 200 smaller images on other pages.
const ComicProject& largeProject()
{
    static const ComicProject project = [] {
        ComicProject built;
        built.id = QUuid::createUuid();
        built.title = QStringLiteral("Large");
        for (int p = 0; p < pageCount; ++p) {
            ComicPage page = ComicPage::blank(p + 1);
            for (int e = 0; e < elementsPerPage; ++e) {
                ComicElement element =
                    ComicElement::make(ComicElementKind::panel, {100.0 + e, 100.0 + p});
                // The photo's page, 250, lies past the pages with small images, 0 to 199, so the
                // two branches don't compete. The small ones add up to 200 x 200,000 bytes, or 40
                // MB.
                if (p == editedPage && e == editedElement)
                    element.imageData = QByteArray(60 * 1000 * 1000, char(7));
                else if (e == 0 && p < 200)
                    element.imageData = QByteArray(200 * 1000, char(p));
                page.elements.append(element);
            }
            built.pages.append(page);
        }
        return built;
    }();
    return project;
}

// Gives the address of the bytes, not their content: equal addresses mean that two projects share
// one buffer. constData() reads it without detaching.
const char* photoBytes(const ComicProject& project)
{
    return project.pages[editedPage].elements[editedElement].imageData->constData();
}

// A window's controller on the large project, with its page selected.
struct Workspace {
    // The controller takes the addresses of the document and the bridge, so both are declared
    // before it and outlive it.
    OvlinDocument document{largeProject()};
    QUndoStack stack;
    ProjectUndoBridge bridge;
    WorkspaceController controller{&document, &bridge, false};

    Workspace()
    {
        // Each step keeps a snapshot; a long run keeps only the latest few.
        stack.setUndoLimit(16);
        bridge.setProjectBinding(document.projectBinding());
        bridge.setUndoManager(&stack);
        // updateCurrentPage edits the selected page, so without this selection the nudge would not
        // reach the page with the photo.
        controller.state().setSelectedPage(largeProject().pages[editedPage].id);
    }

    void moveEditedElement(double dx)
    {
        controller.editPath().updateCurrentPage(QStringLiteral("Nudge Elements"), [dx](ComicPage& page) {
            page.elements.writable(editedElement).frame.origin.x += dx;
        });
    }

    bool sharesThePhoto() const
    {
        return photoBytes(document.project()) == photoBytes(largeProject());
    }
};

// What any edit costs at least: copy the project and change one element.
void BM_ReferenceCopyAndChangeElement(benchmark::State& state)
{
    ComicProject current = largeProject();
    double dx = 1;
    for (auto _ : state) {
        ComicProject copy = current;
        copy.pages[editedPage].elements.writable(editedElement).frame.origin.x += dx;
        // Going one point right, then one left, makes every iteration a real change while the
        // element stays in place over a long run.
        dx = -dx;
        current = copy;
        benchmark::DoNotOptimize(current);
    }
}
BENCHMARK(BM_ReferenceCopyAndChangeElement)->Unit(benchmark::kMicrosecond);

void BM_DiscreteEdit(benchmark::State& state)
{
    Workspace workspace;
    double dx = 1;
    for (auto _ : state) {
        workspace.moveEditedElement(dx);
        dx = -dx;
    }
    if (workspace.stack.count() == 0 || workspace.controller.state().errorMessage())
        state.SkipWithError("the edit was not recorded");
    if (!workspace.sharesThePhoto())
        state.SkipWithError("image bytes were copied");
}
BENCHMARK(BM_DiscreteEdit)->Unit(benchmark::kMicrosecond);

void BM_WriteInContinuousEdit(benchmark::State& state)
{
    Workspace workspace;
    // Opened before the timed loop and closed after it, so that the figure holds the writes alone.
    workspace.controller.editPath().beginContinuousEdit(QStringLiteral("Move Elements"));
    double dx = 1;
    for (auto _ : state) {
        workspace.moveEditedElement(dx);
        dx = -dx;
    }
    workspace.controller.editPath().endContinuousEdit();
    if (workspace.controller.state().errorMessage())
        state.SkipWithError("the write was refused");
    if (!workspace.sharesThePhoto())
        state.SkipWithError("image bytes were copied");
}
BENCHMARK(BM_WriteInContinuousEdit)->Unit(benchmark::kMicrosecond);

}
