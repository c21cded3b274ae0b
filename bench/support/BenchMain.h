#pragma once
// The main of the benchmarks that need a QApplication: off screen unless a platform is chosen.
#include <QApplication>
#include <benchmark/benchmark.h>

inline int benchMain(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
