#pragma once
// A ratio measured so that it holds as printed: the subject and its reference run in
// turns in one benchmark (subject, reference, subject, ...), each turn timed on the
// process's CPU clock, so both meet the same state of the caches, the allocator and the
// machine's load. Two benchmarks run one after the other do not: the second one meets
// what the first left behind.
//
//   void BM_ExtractSparseRatio(benchmark::State& state) {
//       qv::bench::ReportInterleaved(state, 9, [&] { subject(); }, [&] { reference(); });
//   }
//   BENCHMARK(BM_ExtractSparseRatio)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
//
// It prints the subject's and the reference's CPU milliseconds and their ratio, each as
// min / median / max over the turns (the ratio taken turn by turn), and the load average;
// the benchmark's own time is the subject's median. A growth is such a ratio too: the
// job at the larger size as the subject, at the smaller as the reference.
//
// A subject or reference that takes a `qv::bench::Turn&` may leave its set-up and
// clean-up out of the timing with Pause() and Resume(), as a benchmark's PauseTiming does.
// Options: {.clocks = Clocks::CpuAndWall} adds the same figures on the monotonic clock
// (wall_ms, ref_wall_ms, wall_ratio), for jobs that wait on the system (a file synced to
// the disk); {.runs = k} runs each side k times in a turn, for jobs too short to be timed
// alone, and prints the milliseconds of one run; {.microseconds = true} prints
// microseconds instead (us, ref_us, ...).
#include "Clocks.h"
#include "Spread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

namespace qv::bench {

// The clocks of one turn; time between Pause() and Resume() is left out.
class Turn {
public:
    void Pause() {
        cpu_ += Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0_;
        wall_ += Seconds(CLOCK_MONOTONIC) - wall0_;
    }
    void Resume() {
        cpu0_ = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        wall0_ = Seconds(CLOCK_MONOTONIC);
    }
    double cpu() const { return cpu_; }
    double wall() const { return wall_; }

    // Runs `f` `runs` times as one turn: with this turn when it takes one.
    template <class F>
    void Run(F& f, int runs = 1) {
        Resume();
        for (int k = 0; k < runs; ++k) {
            if constexpr (std::is_invocable_v<F&, Turn&>) f(*this);
            else f();
        }
        Pause();
    }

private:
    double cpu_ = 0, wall_ = 0, cpu0_ = 0, wall0_ = 0;
};

struct InterleavedOptions {
    Clocks clocks = Clocks::Cpu;
    int runs = 1; // of each side in a turn
    bool microseconds = false;
};

// Runs `subject` and `reference` in `turns` alternating turns after one untimed turn of
// each (first runs are measured in fresh processes, FreshProcess.h), and reports as above.
template <class Subject, class Reference>
void ReportInterleaved(benchmark::State& state, int turns, Subject&& subject, Reference&& reference,
                       InterleavedOptions options = {}) {
    double load[1] = {0};
    getloadavg(load, 1);
    std::vector<double> s, r, ratio, sWall, rWall, wallRatio;
    const int k = std::max(options.runs, 1);
    for (auto _ : state) {
        Turn untimed;
        untimed.Run(subject, k);
        untimed.Run(reference, k);
        for (int i = 0; i < turns; ++i) {
            // The order within a turn alternates too: neither always runs right after the other.
            Turn a, b;
            if (i % 2 == 0) {
                a.Run(subject, k);
                b.Run(reference, k);
            } else {
                b.Run(reference, k);
                a.Run(subject, k);
            }
            s.push_back(a.cpu() * 1e3 / k);
            r.push_back(b.cpu() * 1e3 / k);
            ratio.push_back(b.cpu() > 0 ? a.cpu() / b.cpu() : 0);
            sWall.push_back(a.wall() * 1e3 / k);
            rWall.push_back(b.wall() * 1e3 / k);
            wallRatio.push_back(b.wall() > 0 ? a.wall() / b.wall() : 0);
        }
        state.SetIterationTime(Median(s) / 1e3);
    }
    const std::string unit = options.microseconds ? "us" : "ms";
    const double scale = options.microseconds ? 1e3 : 1;
    Spread(state, unit, s, scale);
    Spread(state, "ref_" + unit, r, scale);
    Spread(state, "ratio", ratio);
    if (options.clocks == Clocks::CpuAndWall) {
        Spread(state, "wall_" + unit, sWall, scale);
        Spread(state, "ref_wall_" + unit, rWall, scale);
        Spread(state, "wall_ratio", wallRatio);
    }
    if (k > 1) state.counters["runs"] = k;
    state.counters["load"] = load[0];
}

} // namespace qv::bench
