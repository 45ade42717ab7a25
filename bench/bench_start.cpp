// What the program's start again with the C library's heap in huge pages costs a user, once
// a session (platform/core/HugePageHeap.*, docs/performance.md "The heap in huge pages").
// The built program (bin/Quorvilla beside this benchmark's folder) is started without a
// display, so that it ends at its display check, right after the start again, in
// alternating turns: as a user starts it (it starts itself again with
// glibc.malloc.hugetlb=1 added) and with the user's own GLIBC_TUNABLES=glibc.malloc.hugetlb=1
// (it does not start itself again); one untimed turn of each, then 20 turns, the order
// within a turn alternating. Each process's CPU time (user and system, from wait4) and its
// elapsed time; the ratio and the difference taken turn by turn. Printed: again_ms_*,
// own_ms_*, again_wall_ms_*, own_wall_ms_*, ratio_* (again / own, CPU), extra_ms_* and
// extra_wall_ms_* (again - own), load. No goal: the figure is reported.
#include "support/FreshProcess.h"
#include "support/Spread.h"

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Run {
    double cpu = 0;  // seconds of the process's CPU time
    double wall = 0; // seconds elapsed from the start to its end
    int exitCode = -1;
};

// The built program, beside the benchmarks' folder.
std::string ProgramPath() {
    char self[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return {};
    std::string dir(self, size_t(n));
    dir = dir.substr(0, dir.rfind('/'));
    return dir.substr(0, dir.rfind('/')) + "/bin/Quorvilla";
}

// This process's environment without a display and without the variables the start again
// reads, plus `extra` when it is not empty.
std::vector<std::string> Environment(const std::string& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string item(*e);
        const std::string name = item.substr(0, item.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" ||
            name == "GLIBC_TUNABLES" || name == "QV_USERS_GLIBC_TUNABLES")
            continue;
        env.push_back(item);
    }
    if (!extra.empty())
        env.push_back(extra);
    return env;
}

Run Start(const std::string& program, const std::vector<std::string>& env) {
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    Run run;
    const double w0 = qv::bench::Seconds(CLOCK_MONOTONIC);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.wall = qv::bench::Seconds(CLOCK_MONOTONIC) - w0;
    run.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

bool HugePagesOnRequest() {
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string active;
    std::getline(mode, active);
    return active.find("[madvise]") != std::string::npos;
}

void BM_StartAgain(benchmark::State& state) {
    const std::string program = ProgramPath();
    if (access(program.c_str(), X_OK) != 0) {
        state.SkipWithError(("the program is not built: " + program).c_str());
        return;
    }
    if (!HugePagesOnRequest()) {
        state.SkipWithError("transparent huge pages are not given on request (madvise): the program does not "
                            "start itself again");
        return;
    }
    double load[1] = {0};
    getloadavg(load, 1);
    const std::vector<std::string> asUser = Environment({});
    const std::vector<std::string> ownSwitch = Environment("GLIBC_TUNABLES=glibc.malloc.hugetlb=1");
    constexpr int kTurns = 20;
    std::vector<double> again, own, againWall, ownWall, ratio, extra, extraWall;
    for (auto _ : state) {
        for (int turn = -1; turn < kTurns; ++turn) {
            Run a, o;
            if (turn % 2 == 0) {
                a = Start(program, asUser);
                o = Start(program, ownSwitch);
            } else {
                o = Start(program, ownSwitch);
                a = Start(program, asUser);
            }
            // Both end at the display check with 1.
            if (a.exitCode != 1 || o.exitCode != 1) {
                state.SkipWithError("the program did not end at its display check");
                return;
            }
            if (turn < 0)
                continue;
            again.push_back(a.cpu * 1e3);
            own.push_back(o.cpu * 1e3);
            againWall.push_back(a.wall * 1e3);
            ownWall.push_back(o.wall * 1e3);
            ratio.push_back(a.cpu / o.cpu);
            extra.push_back((a.cpu - o.cpu) * 1e3);
            extraWall.push_back((a.wall - o.wall) * 1e3);
        }
        state.SetIterationTime(qv::bench::Median(again) * 1e-3);
    }
    qv::bench::Spread(state, "again_ms", again);
    qv::bench::Spread(state, "own_ms", own);
    qv::bench::Spread(state, "again_wall_ms", againWall);
    qv::bench::Spread(state, "own_wall_ms", ownWall);
    qv::bench::Spread(state, "ratio", ratio);
    qv::bench::Spread(state, "extra_ms", extra);
    qv::bench::Spread(state, "extra_wall_ms", extraWall);
    state.counters["load"] = load[0];
}
BENCHMARK(BM_StartAgain)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

QV_BENCHMARK_MAIN()
