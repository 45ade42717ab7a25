#pragma once
// Which clocks a ratio benchmark reports: the process's CPU time (every thread) alone, or
// beside it the monotonic clock, for jobs that wait on the system (a file synced to the
// disk) where the CPU time leaves the waiting out.
#include <time.h>

namespace qv::bench {
enum class Clocks { Cpu, CpuAndWall };

// Seconds on `id` (CLOCK_PROCESS_CPUTIME_ID or CLOCK_MONOTONIC).
inline double Seconds(clockid_t id) {
    timespec t{};
    clock_gettime(id, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
} // namespace qv::bench
