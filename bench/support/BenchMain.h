#pragma once
// The main of the benchmarks that need a QApplication: off screen unless a platform is chosen.
#include <QApplication>
#include <benchmark/benchmark.h>

#include <functional>

// danach: what must go before the application (windows the benchmarks kept).
inline int benchMain(int argc, char **argv, const std::function<void()> &danach = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (danach)
        danach();
    return 0;
}
