#include <QGuiApplication>
#include <QThreadPool>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Tests never need a display: the offscreen platform gives fonts and painting without one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // The pool's threads are joined before the process ends: the leak check at exit stops every
    // thread, and one still winding down as it does so can crash the check.
    QThreadPool::globalInstance()->waitForDone();
    return result;
}
