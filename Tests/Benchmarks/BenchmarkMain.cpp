#include <QApplication>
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
    return 0;
}
