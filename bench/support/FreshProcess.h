#pragma once
// First runs as a user meets them. A case runs in a fresh process of the benchmark's own
// program (started again with --qv_fresh=<case>): its set-up, then its first run and, where
// it asks, later runs and references, each measured there and written as one line. The
// benchmark that started the processes reports every figure as min / median / max over
// them, each ratio per process, and the load average when it began.
//
// A case:
//   QV_FRESH_CASE(SvgImport) {
//       const QByteArray svg = ...;                       // set-up, not measured
//       rec.Measure("import_first", [&] { ... });
//       rec.Measure("import_warm", [&] { ... });
//   }
// and the benchmark beside it:
//   void BM_SvgImportFresh(benchmark::State& state) {
//       qv::bench::ReportFresh(state, "SvgImport", 5, "import_first", {{"import_first", "import_warm"}});
//   }
//   BENCHMARK(BM_SvgImportFresh)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
// Cases that must not share a process (the job and its reference, each met first; one job
// at two sizes) run side by side, a fresh process each, with ReportFreshSideBySide.
// The program's main calls RunFreshCaseIfAsked before the benchmarks (RunOffscreen does, and
// QV_BENCHMARK_MAIN for programs without a Qt application).
#include "Clocks.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

namespace qv::bench {

// What one measured run took.
struct RunFigures {
    double cpu = 0;    // seconds of the process's CPU time (every thread)
    double wall = 0;   // seconds on the monotonic clock
    double peakMB = 0; // the process's peak resident memory when the run ended
    double faults = 0; // minor page faults during the run
};

class FreshRecorder {
public:
    // Runs `run` once and writes its figures under `label` (no spaces).
    template <class F>
    void Measure(const std::string& label, F&& run) {
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const double c0 = clock(CLOCK_PROCESS_CPUTIME_ID), w0 = clock(CLOCK_MONOTONIC);
        run();
        const double c1 = clock(CLOCK_PROCESS_CPUTIME_ID), w1 = clock(CLOCK_MONOTONIC);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        std::printf("qv_fresh %s %.9f %.9f %.3f %ld\n", label.c_str(), c1 - c0, w1 - w0,
                    double(after.ru_maxrss) / 1024.0, after.ru_minflt - before.ru_minflt);
        std::fflush(stdout);
    }

private:
    static double clock(clockid_t id) {
        timespec t{};
        clock_gettime(id, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }
};

using FreshCase = std::function<void(FreshRecorder&)>;

inline std::map<std::string, FreshCase>& FreshCases() {
    static std::map<std::string, FreshCase> cases;
    return cases;
}

struct FreshCaseRegistration {
    FreshCaseRegistration(const char* name, FreshCase c) { FreshCases()[name] = std::move(c); }
};

#define QV_FRESH_CASE(name)                                                                    \
    static void name##_freshCase(qv::bench::FreshRecorder& rec);                               \
    static const qv::bench::FreshCaseRegistration name##_freshRegistration(#name, name##_freshCase); \
    static void name##_freshCase([[maybe_unused]] qv::bench::FreshRecorder& rec)

// In a process started by RunFresh: runs the case named by --qv_fresh=<name>, sets `rc`
// and answers true. False when the program was not started for a case.
inline bool RunFreshCaseIfAsked(int argc, char** argv, int& rc) {
    static const char flag[] = "--qv_fresh=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, sizeof flag - 1) != 0)
            continue;
        const auto it = FreshCases().find(argv[i] + sizeof flag - 1);
        if (it == FreshCases().end()) {
            std::fprintf(stderr, "no fresh case %s\n", argv[i] + sizeof flag - 1);
            rc = 2;
            return true;
        }
        FreshRecorder rec;
        it->second(rec);
        rc = 0;
        return true;
    }
    return false;
}

// Runs the case `name` in `processes` fresh processes of this program, one after another:
// each process's figures by label. Empty, with `error` set, when a process failed.
inline std::vector<std::map<std::string, RunFigures>> RunFresh(const std::string& name, int processes,
                                                                std::string& error) {
    std::vector<std::map<std::string, RunFigures>> all;
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        error = "cannot find the program itself";
        return {};
    }
    const std::string command = "'" + std::string(self, size_t(n)) + "' --qv_fresh=" + name;
    for (int p = 0; p < processes; ++p) {
        FILE* out = popen(command.c_str(), "r");
        if (!out) {
            error = "cannot start " + command;
            return {};
        }
        std::map<std::string, RunFigures> figures;
        char line[512];
        while (std::fgets(line, sizeof line, out)) {
            char label[256];
            RunFigures f;
            long faults = 0;
            if (std::sscanf(line, "qv_fresh %255s %lf %lf %lf %ld", label, &f.cpu, &f.wall, &f.peakMB, &faults) == 5) {
                f.faults = double(faults);
                figures[label] = f;
            }
        }
        if (pclose(out) != 0 || figures.empty()) {
            error = "the fresh process of " + name + " failed";
            return {};
        }
        all.push_back(std::move(figures));
    }
    return all;
}

namespace fresh_detail {
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}
inline void spread(benchmark::State& state, const std::string& key, const std::vector<double>& v) {
    if (v.empty())
        return;
    state.counters[key + "_min"] = *std::min_element(v.begin(), v.end());
    state.counters[key + "_med"] = median(v);
    state.counters[key + "_max"] = *std::max_element(v.begin(), v.end());
}

// The figures of `runs` (one map a process, or a round of processes) as ReportFresh gives them.
inline void report(benchmark::State& state, const std::vector<std::map<std::string, RunFigures>>& runs,
                   const std::vector<std::pair<std::string, std::string>>& ratios, double load,
                   Clocks clocks) {
    state.counters["load"] = load;
    const bool wall = clocks == Clocks::CpuAndWall;
    std::map<std::string, std::vector<RunFigures>> byLabel;
    for (const auto& r : runs)
        for (const auto& [label, f] : r)
            byLabel[label].push_back(f);
    for (const auto& [label, fs] : byLabel) {
        std::vector<double> cpu, wallMs, peak, faults;
        for (const RunFigures& f : fs) {
            cpu.push_back(f.cpu * 1e3);
            wallMs.push_back(f.wall * 1e3);
            peak.push_back(f.peakMB);
            faults.push_back(f.faults);
        }
        spread(state, label + "_ms", cpu);
        if (wall) spread(state, label + "_wall_ms", wallMs);
        spread(state, label + "_MB", peak);
        spread(state, label + "_faults", faults);
    }
    for (const auto& [a, b] : ratios) {
        std::vector<double> v, w;
        for (const auto& r : runs) {
            const auto ia = r.find(a), ib = r.find(b);
            if (ia == r.end() || ib == r.end()) continue;
            if (ib->second.cpu > 0) v.push_back(ia->second.cpu / ib->second.cpu);
            if (ib->second.wall > 0) w.push_back(ia->second.wall / ib->second.wall);
        }
        spread(state, a + "/" + b, v);
        if (wall) spread(state, a + "/" + b + "_wall", w);
    }
}

inline double timedMedian(const std::vector<std::map<std::string, RunFigures>>& runs, const std::string& timed) {
    std::vector<double> t;
    for (const auto& r : runs)
        if (auto it = r.find(timed); it != r.end())
            t.push_back(it->second.cpu);
    return t.empty() ? 0 : median(t);
}
} // namespace fresh_detail

// Runs `name` in `processes` fresh processes and reports: the benchmark's time, the median
// CPU time of label `timed` (register with UseManualTime and Iterations(1)); for every label
// its CPU milliseconds, peak MB and page faults as min / median / max; for every pair
// (a, b) the ratio of a's CPU time to b's, taken in each process, as min / median / max;
// and `load`, the one-minute load average when the processes started. With
// Clocks::CpuAndWall, each label's wall milliseconds and each ratio on the wall clock too.
inline void ReportFresh(benchmark::State& state, const std::string& name, int processes, const std::string& timed,
                        const std::vector<std::pair<std::string, std::string>>& ratios = {},
                        Clocks clocks = Clocks::Cpu) {
    double load[1] = {0};
    getloadavg(load, 1);
    std::vector<std::map<std::string, RunFigures>> runs;
    for (auto _ : state) {
        std::string error;
        runs = RunFresh(name, processes, error);
        if (runs.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(fresh_detail::timedMedian(runs, timed));
    }
    fresh_detail::report(state, runs, ratios, load[0], clocks);
}

// Cases that must not share a process (two ways of doing one job, each met first; one job
// at two sizes, each run alone): `processes` rounds, each one fresh process of every case
// in `names`, one after another, the case that starts a round moving on by one each round
// so that none always follows the same one. Reports as ReportFresh with a round taken as
// one process: the ratio (a, b) is a's CPU time to b's within a round, a and b the labels
// of different cases (or of one). REQUIRES: the cases write different labels.
inline void ReportFreshSideBySide(benchmark::State& state, const std::vector<std::string>& names, int processes,
                                  const std::string& timed,
                                  const std::vector<std::pair<std::string, std::string>>& ratios = {},
                                  Clocks clocks = Clocks::Cpu) {
    double load[1] = {0};
    getloadavg(load, 1);
    std::vector<std::map<std::string, RunFigures>> rounds;
    for (auto _ : state) {
        rounds.assign(size_t(processes), {});
        for (int p = 0; p < processes; ++p)
            for (size_t k = 0; k < names.size(); ++k) {
                std::string error;
                const auto one = RunFresh(names[(size_t(p) + k) % names.size()], 1, error);
                if (one.empty()) {
                    state.SkipWithError(error.c_str());
                    return;
                }
                rounds[size_t(p)].insert(one.front().begin(), one.front().end());
            }
        state.SetIterationTime(fresh_detail::timedMedian(rounds, timed));
    }
    fresh_detail::report(state, rounds, ratios, load[0], clocks);
}

} // namespace qv::bench

// The main of benchmarks without a Qt application that measure fresh processes.
#define QV_BENCHMARK_MAIN()                                                       \
    int main(int argc, char** argv) {                                             \
        if (int rc = 0; qv::bench::RunFreshCaseIfAsked(argc, argv, rc)) return rc; \
        benchmark::Initialize(&argc, argv);                                       \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;         \
        benchmark::RunSpecifiedBenchmarks();                                      \
        benchmark::Shutdown();                                                    \
        return 0;                                                                 \
    }
