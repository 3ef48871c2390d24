#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <gtest/gtest.h>

#include "Ovlin/Support/ChildProcess.h"

int main(int argc, char** argv)
{
    // Widget tests run without a display, and never touch the user's settings or files.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // ctest runs the tests in parallel processes: each keeps its settings (the recent documents
    // among them) in a folder of its own.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    // A test that kills a process mid-way started this one to do that work.
    if (const std::optional<int> roleResult = ChildProcess::runRoleIfAsked(app.arguments()))
        return *roleResult;
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The process ends as the application does: quitting tells whatever keeps drawing in the
    // background for the whole process (the template thumbnails) to stop, before the fonts and
    // the statics it draws with go.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    app.exec();
    // The pool's threads are joined before the process ends: the leak check at exit stops every
    // thread, and one still winding down as it does so can crash the check.
    QThreadPool::globalInstance()->waitForDone();
    return result;
}
