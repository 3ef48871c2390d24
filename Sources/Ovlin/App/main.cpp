#include <QApplication>

#include "App/OvlinApp.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const auto ovlin = OvlinApp::start(application, OvlinApp::launchOptions(application.arguments()));
    return application.exec();
}
