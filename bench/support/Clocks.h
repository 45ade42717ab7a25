#pragma once
// Which clocks a ratio benchmark reports: the process's CPU time (every thread) alone, or
// beside it the monotonic clock, for jobs that wait on the system (a file synced to the
// disk) where the CPU time leaves the waiting out.
namespace qv::bench {
enum class Clocks { Cpu, CpuAndWall };
}
