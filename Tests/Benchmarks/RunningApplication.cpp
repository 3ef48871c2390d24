#include "RunningApplication.h"

#include <QApplication>
#include <memory>

#include "App/OvlinApp.h"
#include "App/OvlinAppDelegate.h"

OvlinApp& runningApplication()
{
    static std::unique_ptr<OvlinApp> app = [] {
        auto started = OvlinApp::start(*qobject_cast<QApplication*>(QCoreApplication::instance()), {});
        while (!started->delegate().hasFinishedLaunching())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Gone while the application object still exists: its windows and timers need it.
        qAddPostRoutine([] { app.reset(); });
        return started;
    }();
    return *app;
}
