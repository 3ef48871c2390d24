#include <QApplication>

#include "App/OvlinApp.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // Declared after the application object, so that Ovlin goes first: its windows' work and the
    // thread pool have ended before the application and its fonts are destroyed.
    const auto ovlin = OvlinApp::start(application, OvlinApp::launchOptions(application.arguments()));
    return application.exec();
}
