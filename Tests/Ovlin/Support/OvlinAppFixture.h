#pragma once

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

#include "App/OvlinApp.h"
#include "App/OvlinAppDelegate.h"
#include "Document/OvlinDocument.h"
#include "App/OvlinMainWindow.h"
#include "Model/ComicEnvironment.h"
#include "Model/ComicPackageDisk.h"
#include "Model/ComicProjectPackage.h"
#include "Workspace/WorkspaceController.h"
#include "Workspace/WorkspaceView.h"

// Starts Ovlin in-process the way the program entry does (OvlinApp::start) and hands the test
// the main window that the launch opened. The clock stands still at a whole second, so that a
// saved project reads back equal.
class OvlinAppTest : public ::testing::Test {
protected:
    static QDateTime fixedNow()
    {
        return QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53), Qt::UTC);
    }

    // Writes a new document's project titled `name` to "<name>.ovlin" in `folder`; its absolute
    // path.
    static QString writeTitledPackage(const QString& folder, const QString& name)
    {
        const QString path = QDir(folder).absoluteFilePath(name + ".ovlin");
        ComicProject project = OvlinDocument::newDocumentProject();
        project.title = name;
        project.modifiedAt = fixedNow();
        ComicPackageDisk::write(ComicProjectPackage::encode(project), path);
        return path;
    }

    void SetUp() override
    {
        ComicClock::setSource([] { return fixedNow(); });
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        m_ovlin = OvlinApp::start(*application, launchOptions());
        // A new document offers the template chooser as a window-modal sheet when its window
        // first shows, which would stand over every test's window: the offer counts as made
        // unless a test asks for it.
        QObject::connect(m_ovlin.get(), &OvlinApp::windowOpened, m_ovlin.get(), [this](OvlinMainWindow* window) {
            if (window->offersInitialTemplateChooser() && !offersInitialTemplate())
                window->workspaceController()->state().setHasOfferedInitialTemplate(true);
        });
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_ovlin->delegate().hasFinishedLaunching(); }));
        // Files named at launch are read on worker threads: their windows are waited for.
        ASSERT_TRUE(QTest::qWaitFor([this] {
            const QList<OvlinMainWindow*> windows = m_ovlin->windows();
            return std::none_of(windows.cbegin(), windows.cend(),
                                [](OvlinMainWindow* window) { return window->document()->isLoading(); });
        }));
        ASSERT_FALSE(m_ovlin->windows().isEmpty());
    }

    void TearDown() override
    {
        m_ovlin.reset();
        ComicClock::setSource({});
    }

    virtual OvlinApp::LaunchOptions launchOptions() const { return {}; }
    // Whether new documents' windows offer the template chooser as they first show.
    virtual bool offersInitialTemplate() const { return false; }

    OvlinApp& ovlin() { return *m_ovlin; }
    OvlinMainWindow* mainWindow() { return m_ovlin->windows().first(); }

    // Opens `path` as File > Open does and waits until the project is read: its window, or null
    // when the project did not open (its window closed again).
    OvlinMainWindow* openDocument(const QString& path, QWidget* dialogParent = nullptr)
    {
        const QPointer<OvlinMainWindow> window = m_ovlin->openDocument(path, dialogParent);
        if (!QTest::qWaitFor([&window] { return !window || !window->document()->isLoading(); })) {
            ADD_FAILURE() << "the project was still being read";
            return nullptr;
        }
        return window && window->isVisible() ? window.data() : nullptr;
    }

    // Brings `window` to the front and waits until it is active and has run its first-show steps.
    // Its workspace view, or null with the failure recorded when a step does not happen.
    static WorkspaceView* bringToFront(OvlinMainWindow* window)
    {
        window->activateWindow();
        auto* view = qobject_cast<WorkspaceView*>(window->content());
        if (!QTest::qWaitForWindowActive(window) || !view
            || !QTest::qWaitFor([view] { return view->hasAppeared(); })) {
            ADD_FAILURE() << "the window did not come up";
            return nullptr;
        }
        return view;
    }

    // Saves the project at `path` and opens it in a window of its own, which is brought to the
    // front and has finished its first-show steps. A file-opened window is offered no template
    // chooser. Null, with the failure recorded, when a step does not happen.
    OvlinMainWindow* openSavedProject(const ComicProject& project, const QString& path)
    {
        ComicPackageDisk::write(ComicProjectPackage::encode(project), path);
        OvlinMainWindow* window = openDocument(path);
        if (!window) {
            ADD_FAILURE() << "the saved project did not open";
            return nullptr;
        }
        return bringToFront(window) ? window : nullptr;
    }

private:
    std::unique_ptr<OvlinApp> m_ovlin;
};
