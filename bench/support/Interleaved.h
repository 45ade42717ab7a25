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
// the benchmark's own time is the subject's median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <time.h>

namespace qv::bench {

namespace interleaved_detail {
inline double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
template <class F>
double timed(F& f) {
    const double t0 = cpuNow();
    f();
    return cpuNow() - t0;
}
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}
inline void spread(benchmark::State& state, const char* key, const std::vector<double>& v) {
    const std::string k(key);
    state.counters[k + "_min"] = *std::min_element(v.begin(), v.end());
    state.counters[k + "_med"] = median(v);
    state.counters[k + "_max"] = *std::max_element(v.begin(), v.end());
}
} // namespace interleaved_detail

// Runs `subject` and `reference` in `turns` alternating turns after one untimed turn of
// each (first runs are measured in fresh processes, FreshProcess.h), and reports as above.
template <class Subject, class Reference>
void ReportInterleaved(benchmark::State& state, int turns, Subject&& subject, Reference&& reference) {
    using namespace interleaved_detail;
    double load[1] = {0};
    getloadavg(load, 1);
    std::vector<double> s, r, ratio;
    for (auto _ : state) {
        subject();
        reference();
        for (int i = 0; i < turns; ++i) {
            // The order within a turn alternates too: neither always runs right after the other.
            double a = 0, b = 0;
            if (i % 2 == 0) {
                a = timed(subject);
                b = timed(reference);
            } else {
                b = timed(reference);
                a = timed(subject);
            }
            s.push_back(a * 1e3);
            r.push_back(b * 1e3);
            ratio.push_back(b > 0 ? a / b : 0);
        }
        state.SetIterationTime(median(s) / 1e3);
    }
    spread(state, "ms", s);
    spread(state, "ref_ms", r);
    spread(state, "ratio", ratio);
    state.counters["load"] = load[0];
}

} // namespace qv::bench
