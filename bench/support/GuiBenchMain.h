#pragma once
// The main of benchmarks that need the font database or picture plug-ins, which Qt offers
// only with a QGuiApplication (offscreen, so they run without a display).
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#define QV_GUI_BENCHMARK_MAIN()                                                                              \
    int main(int argc, char** argv) {                                                                        \
        qputenv("QT_QPA_PLATFORM", "offscreen");                                                             \
        QGuiApplication qapp(argc, argv);                                                                    \
        benchmark::Initialize(&argc, argv);                                                                  \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;                                    \
        benchmark::RunSpecifiedBenchmarks();                                                                 \
        benchmark::Shutdown();                                                                               \
        return 0;                                                                                            \
    }
