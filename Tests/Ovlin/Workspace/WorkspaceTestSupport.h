#pragma once

#include <QSettings>
#include <QUndoStack>
#include <gtest/gtest.h>
#include <memory>

#include "Document/OvlinDocument.h"
#include "Document/ProjectUndoBridge.h"
#include "Model/ComicEnvironment.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceDefaults.h"

// A workspace controller as a window holds it, without the window: a document, an undo stack
// and a bridge connected to both. The clock moves on by a second at every reading, so that a
// stamp shows, and the stored workspace values are cleared before each test.
class WorkspaceTest : public ::testing::Test {
protected:
    static QDateTime startOfTime() { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC); }

    void SetUp() override
    {
        ComicClock::setSource([this] { return startOfTime().addSecs(++m_ticks); });
        clearStoredDefaults();
    }

    void TearDown() override
    {
        controller.reset();
        bridge.reset();
        stack.reset();
        document.reset();
        clearStoredDefaults();
        ComicClock::setSource({});
    }

    static void clearStoredDefaults()
    {
        QSettings settings;
        settings.remove(WorkspaceDefaults::workspaceModeKey);
        settings.remove(WorkspaceDefaults::editingOnboardingKey);
    }

    // Opens the project as a saved document, with the first page selected.
    WorkspaceController& open(const ComicProject& project)
    {
        controller.reset();
        bridge.reset();
        stack.reset();
        document = std::make_unique<OvlinDocument>(project);
        stack = std::make_unique<QUndoStack>();
        bridge = std::make_unique<ProjectUndoBridge>();
        bridge->setProjectBinding(document->projectBinding());
        bridge->setUndoManager(stack.get());
        controller = std::make_unique<WorkspaceController>(document.get(), bridge.get(), false);
        if (!project.pages.isEmpty())
            controller->state().setSelectedPage(project.pages.first().id);
        return *controller;
    }

    // `pageCount` blank pages, each with `elementsPerPage` panels; no settings, styles or script.
    static ComicProject makeProject(int pageCount, int elementsPerPage = 0)
    {
        ComicProject project;
        project.id = QUuid::createUuid();
        project.title = QStringLiteral("Test");
        project.createdAt = startOfTime();
        project.modifiedAt = startOfTime();
        for (int p = 0; p < pageCount; ++p) {
            ComicPage page = ComicPage::blank(p + 1);
            page.id = QUuid::createUuid();
            for (int e = 0; e < elementsPerPage; ++e) {
                ComicElement element = ComicElement::make(ComicElementKind::panel, {100.0 + e, 200});
                element.id = QUuid::createUuid();
                page.elements.append(element);
            }
            project.pages.append(page);
        }
        return project;
    }

    const ComicProject& project() const { return document->project(); }
    const ComicPage& page(int index) const { return project().pages[index]; }

    std::unique_ptr<OvlinDocument> document;
    std::unique_ptr<QUndoStack> stack;
    std::unique_ptr<ProjectUndoBridge> bridge;
    std::unique_ptr<WorkspaceController> controller;

private:
    int m_ticks = 0;
};
