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
// A job met first, then again later, is measured with rec.FirstAndLater, and its ratios to
// a reference measured so are FirstAndLaterRatios.
//   BENCHMARK(BM_SvgImportFresh)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
// Cases that must not share a process (the job and its reference, each met first; one job
// at two sizes) run side by side, a fresh process each, with ReportFreshSideBySide.
// The program's main calls RunFreshCaseIfAsked before the benchmarks (RunOffscreen does, and
// QV_BENCHMARK_MAIN for programs without a Qt application). Both first start the benchmark
// program again with the C library's heap in huge pages, as the program starts itself
// (platform/core/HugePageHeap.h): a fresh process runs as the program runs.
//
// Conditions: QV_FRESH_CONDITIONS=on,off,on-pause20,off-pause20 (any of them, in any
// order) runs every round once under each: `on` / `off` start the fresh processes with
// GLIBC_TUNABLES=glibc.malloc.hugetlb=1 / =0 (in place of the user's value), `-pauseN`
// waits N seconds before each process of that condition, so that the machine's host has
// taken back the memory the processes before it freed. Each figure is then printed per
// condition, `<condition>:<label>`; every ratio within each condition; and the timed
// label's ratios across conditions taken within a round: `on…/off…` (the switch against
// none at the same pause) and `…-pauseN/…` (after a pause against back to back).
#include "Clocks.h"
#include "platform/core/HugePageHeap.h"
#include "Spread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace qv::bench {

// What one measured run took.
struct RunFigures {
    double cpu = 0;    // seconds of the process's CPU time (every thread)
    double wall = 0;   // seconds on the monotonic clock
    double peakMB = 0; // the process's peak resident memory when the run ended
    double faults = 0; // minor page faults during the run
    double newMB = 0;  // what the run added to the process's peak resident memory
};

// How the fresh processes of a round are started (QV_FRESH_CONDITIONS above).
struct FreshCondition {
    std::string name;     // empty: as the benchmark itself was started, no pause
    int hugePages = -1;   // 1 or 0: glibc.malloc.hugetlb set so; -1: left as it is
    int pauseSeconds = 0; // waited before each process
};

inline std::vector<FreshCondition> FreshConditions() {
    const char* env = std::getenv("QV_FRESH_CONDITIONS");
    if (!env || !*env) return {FreshCondition{}};
    std::vector<FreshCondition> out;
    std::string all(env);
    size_t from = 0;
    while (from <= all.size()) {
        const size_t comma = std::min(all.find(',', from), all.size());
        const std::string name = all.substr(from, comma - from);
        from = comma + 1;
        if (name.empty()) continue;
        FreshCondition c{name, -1, 0};
        if (name.rfind("on", 0) == 0) c.hugePages = 1;
        else if (name.rfind("off", 0) == 0) c.hugePages = 0;
        if (const size_t at = name.find("-pause"); at != std::string::npos)
            c.pauseSeconds = std::atoi(name.c_str() + at + 6);
        out.push_back(c);
    }
    if (out.empty()) out.push_back(FreshCondition{});
    return out;
}

class FreshRecorder {
public:
    // Runs `run` once and writes its figures under `label` (no spaces).
    template <class F>
    void Measure(const std::string& label, F&& run) {
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const double c0 = Seconds(CLOCK_PROCESS_CPUTIME_ID), w0 = Seconds(CLOCK_MONOTONIC);
        run();
        const double c1 = Seconds(CLOCK_PROCESS_CPUTIME_ID), w1 = Seconds(CLOCK_MONOTONIC);
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        std::printf("qv_fresh %s %.9f %.9f %.3f %ld %.3f\n", label.c_str(), c1 - c0, w1 - w0,
                    double(after.ru_maxrss) / 1024.0, after.ru_minflt - before.ru_minflt,
                    double(after.ru_maxrss - before.ru_maxrss) / 1024.0);
        std::fflush(stdout);
    }

    // A job as a user meets it: its first run measured as `<name>_first`, one more run not
    // measured, and a later run measured as `<name>_later`. `job` is either the run itself
    // or takes a `measure` callable: it then makes what a run needs, hands the run to
    // `measure` and cleans up after, each of the three times.
    template <class F>
    void FirstAndLater(const std::string& name, F&& job) {
        for (const char* when : {"_first", "", "_later"}) {
            const auto measure = [&](auto&& run) {
                if (*when) Measure(name + when, run);
                else run(); // warms the later run
            };
            if constexpr (std::is_invocable_v<F&>) measure(job);
            else job(measure);
        }
    }
};

// The ratios of `job` to `reference`, both measured with FirstAndLater (each in processes
// of its own, ReportFreshSideBySide): the first runs, the later runs, and the job's first
// run to its later one.
inline std::vector<std::pair<std::string, std::string>> FirstAndLaterRatios(const std::string& job,
                                                                           const std::string& reference) {
    return {{job + "_first", reference + "_first"},
            {job + "_later", reference + "_later"},
            {job + "_first", job + "_later"}};
}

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

// Runs the case `name` in a fresh process of this program: its figures by label. Empty,
// with `error` set, when the process failed.
inline std::map<std::string, RunFigures> RunFresh(const std::string& name, std::string& error,
                                                  const FreshCondition& condition = {}) {
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        error = "cannot find the program itself";
        return {};
    }
    std::string command = "'" + std::string(self, size_t(n)) + "' --qv_fresh=" + name;
    if (condition.hugePages >= 0)
        command = "GLIBC_TUNABLES=glibc.malloc.hugetlb=" + std::to_string(condition.hugePages) + " " + command;
    if (condition.pauseSeconds > 0) sleep(unsigned(condition.pauseSeconds));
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
        if (std::sscanf(line, "qv_fresh %255s %lf %lf %lf %ld %lf", label, &f.cpu, &f.wall, &f.peakMB, &faults,
                        &f.newMB) == 6) {
            f.faults = double(faults);
            figures[label] = f;
        }
    }
    if (pclose(out) != 0 || figures.empty()) {
        error = "the fresh process of " + name + " failed";
        return {};
    }
    return figures;
}

namespace fresh_detail {
// The figures of `runs` (one map a round of processes) as ReportFresh gives them.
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
        std::vector<double> cpu, wallMs, peak, faults, added;
        for (const RunFigures& f : fs) {
            cpu.push_back(f.cpu * 1e3);
            wallMs.push_back(f.wall * 1e3);
            peak.push_back(f.peakMB);
            faults.push_back(f.faults);
            added.push_back(f.newMB);
        }
        Spread(state, label + "_ms", cpu);
        if (wall) Spread(state, label + "_wall_ms", wallMs);
        Spread(state, label + "_MB", peak);
        Spread(state, label + "_faults", faults);
        Spread(state, label + "_new_MB", added);
    }
    for (const auto& [a, b] : ratios) {
        std::vector<double> v, w;
        for (const auto& r : runs) {
            const auto ia = r.find(a), ib = r.find(b);
            if (ia == r.end() || ib == r.end()) continue;
            if (ib->second.cpu > 0) v.push_back(ia->second.cpu / ib->second.cpu);
            if (ib->second.wall > 0) w.push_back(ia->second.wall / ib->second.wall);
        }
        Spread(state, a + "/" + b, v);
        if (wall) Spread(state, a + "/" + b + "_wall", w);
    }
}

inline double timedMedian(const std::vector<std::map<std::string, RunFigures>>& runs, const std::string& timed) {
    std::vector<double> t;
    for (const auto& r : runs)
        if (auto it = r.find(timed); it != r.end())
            t.push_back(it->second.cpu);
    return t.empty() ? 0 : Median(t);
}
} // namespace fresh_detail

// Cases that must not share a process (two ways of doing one job, each met first; one job
// at two sizes, each run alone): `processes` rounds, each one fresh process of every case
// in `names`, one after another, the case that starts a round moving on by one each round
// so that none always follows the same one. Reports as ReportFresh below with a round
// taken as one process: the ratio (a, b) is a's CPU time to b's within a round, a and b
// the labels of different cases (or of one). REQUIRES: the cases write different labels.
inline void ReportFreshSideBySide(benchmark::State& state, const std::vector<std::string>& names, int processes,
                                  const std::string& timed,
                                  const std::vector<std::pair<std::string, std::string>>& ratios = {},
                                  Clocks clocks = Clocks::Cpu) {
    double load[1] = {0};
    getloadavg(load, 1);
    const std::vector<FreshCondition> conditions = FreshConditions();
    const auto prefixed = [](const FreshCondition& c, const std::string& label) {
        return c.name.empty() ? label : c.name + ":" + label;
    };
    std::vector<std::map<std::string, RunFigures>> rounds;
    for (auto _ : state) {
        rounds.assign(size_t(processes), {});
        for (int p = 0; p < processes; ++p)
            for (size_t ci = 0; ci < conditions.size(); ++ci) {
                const FreshCondition& c = conditions[(size_t(p) + ci) % conditions.size()];
                for (size_t k = 0; k < names.size(); ++k) {
                    std::string error;
                    const auto one = RunFresh(names[(size_t(p) + k) % names.size()], error, c);
                    if (one.empty()) {
                        state.SkipWithError(error.c_str());
                        return;
                    }
                    for (const auto& [label, f] : one)
                        rounds[size_t(p)][prefixed(c, label)] = f;
                }
            }
        state.SetIterationTime(fresh_detail::timedMedian(rounds, prefixed(conditions.front(), timed)));
    }
    std::vector<std::pair<std::string, std::string>> all;
    for (const FreshCondition& c : conditions)
        for (const auto& [a, b] : ratios)
            all.emplace_back(prefixed(c, a), prefixed(c, b));
    for (const FreshCondition& c : conditions) {
        const auto named = [&](const std::string& n) {
            for (const FreshCondition& o : conditions)
                if (o.name == n) return true;
            return false;
        };
        if (c.name.rfind("on", 0) == 0 && named("off" + c.name.substr(2)))
            all.emplace_back(prefixed(c, timed), "off" + c.name.substr(2) + ":" + timed);
        if (const size_t at = c.name.find("-pause"); at != std::string::npos && named(c.name.substr(0, at)))
            all.emplace_back(prefixed(c, timed), c.name.substr(0, at) + ":" + timed);
    }
    fresh_detail::report(state, rounds, all, load[0], clocks);
}

// Runs `name` in `processes` fresh processes, one after another, and reports: the
// benchmark's time, the median CPU time of label `timed` (register with UseManualTime and
// Iterations(1)); for every label its CPU milliseconds, peak MB and page faults as
// min / median / max; for every pair (a, b) the ratio of a's CPU time to b's, taken in
// each process, as min / median / max; and `load`, the one-minute load average when the
// processes started. With Clocks::CpuAndWall, each label's wall milliseconds and each
// ratio on the wall clock too.
inline void ReportFresh(benchmark::State& state, const std::string& name, int processes, const std::string& timed,
                        const std::vector<std::pair<std::string, std::string>>& ratios = {},
                        Clocks clocks = Clocks::Cpu) {
    // A round of one case is one process of it.
    ReportFreshSideBySide(state, {name}, processes, timed, ratios, clocks);
}

} // namespace qv::bench

// The main of benchmarks without a Qt application that measure fresh processes.
#define QV_BENCHMARK_MAIN()                                                       \
    int main(int argc, char** argv) {                                             \
        qv::platform::StartWithHugePageHeap(argv);                                \
        if (int rc = 0; qv::bench::RunFreshCaseIfAsked(argc, argv, rc)) return rc; \
        benchmark::Initialize(&argc, argv);                                       \
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;         \
        benchmark::RunSpecifiedBenchmarks();                                      \
        benchmark::Shutdown();                                                    \
        return 0;                                                                 \
    }
