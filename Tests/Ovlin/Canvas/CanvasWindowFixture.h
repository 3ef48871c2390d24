#pragma once

#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>

#include "Document/OvlinDocument.h"
#include "Canvas/PageCanvasView.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Ovlin/Support/OvlinAppFixture.h"
#include "Workspace/CanvasWorkspaceView.h"
#include "Workspace/RulerPageCanvasView.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceView.h"

// A document window opened on a saved project and its real canvas; openSample() saves the sample
// page (three panels, a caption, a balloon and lettering, with ids of its own), changed first by
// `prepare`.
class CanvasWindowTest : public OvlinAppTest {
protected:
    static constexpr int secondPanel = 1;
    static constexpr int lettering = 5;

    void openSample(const std::function<void(ComicPage&)>& prepare = {})
    {
        ComicPage page = ComicPage::sample();
        page.id = QUuid::createUuid();
        for (ComicElement& element : page.elements.forWriting())
            element.id = QUuid::createUuid();
        if (prepare)
            prepare(page);
        ComicProject project = mainWindow()->document()->project();
        project.pages = {page};
        openProject(project);
    }

    // Saves the project, opens it in a window of its own and waits for the window's canvas.
    void openProject(const ComicProject& project)
    {
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("Canvas.ovlin"));
        window = openSavedProject(project, path);
        ASSERT_NE(window, nullptr);
        auto* view = qobject_cast<WorkspaceView*>(window->content());
        canvas = view->canvasArea()->currentPageView()->scaledCanvas();
    }

    WorkspaceController& workspace() { return *window->workspaceController(); }
    const ComicProject& project() { return window->document()->project(); }
    const ComicPage& page() { return project().pages.first(); }
    const ComicElement& element(int index) { return page().elements[index]; }
    QUndoStack& stack() { return *window->undoStack(); }

    QPoint at(QPointF point) const { return (point * canvas->zoom()).toPoint(); }

    QTemporaryDir folder;
    OvlinMainWindow* window = nullptr;
    PageCanvasView* canvas = nullptr;
};
