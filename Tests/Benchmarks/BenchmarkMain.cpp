#include <QApplication>
#include <QThreadPool>
#include <QTimer>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    // Text layout, painting and the widget benchmarks need an application object; the offscreen
    // platform gives fonts, painting and windows without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Ends as the application does, so that background drawings stop before the fonts go.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    app.exec();
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
