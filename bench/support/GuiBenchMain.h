#pragma once
// The main of benchmarks that need the font database or picture plug-ins (QGuiApplication) or
// widgets (QApplication), which Qt offers only with an application object; offscreen, so they
// run without a display.
#include "FreshProcess.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace qv::bench {

// `beforeApp` runs before the application exists (settings Qt reads at its start), `done`
// after the benchmarks, while the application still lives (servers and connections they
// shared).
template <class App>
int RunOffscreen(int argc, char** argv, void (*beforeApp)() = nullptr, void (*done)() = nullptr) {
    platform::StartWithHugePageHeap(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (beforeApp) beforeApp();
    App app(argc, argv);
    // A process started for one first run measures it and ends (FreshProcess.h).
    if (int rc = 0; RunFreshCaseIfAsked(argc, argv, rc)) return rc;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (done) done();
    benchmark::Shutdown();
    return 0;
}

} // namespace qv::bench

#define QV_GUI_BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return qv::bench::RunOffscreen<QGuiApplication>(argc, argv); }

// For files that include <QApplication>.
#define QV_WIDGETS_BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return qv::bench::RunOffscreen<QApplication>(argc, argv); }
