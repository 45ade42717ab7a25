#pragma once
// The program's heap in huge pages. The C library takes the heap's memory from the system
// 4 KB at a time unless told otherwise, and the first command after a start (a batch of
// 10,000 records with their codes) then spent much of its time faulting pages in, one at a
// time, most of all on a loaded machine. The library's own switch,
// GLIBC_TUNABLES=glibc.malloc.hugetlb=1 (glibc 2.35 and later), asks the system for huge
// pages of 2 MB for everything the heap takes, wherever it takes it, and aligns the heap's
// growth to them. The switch is read only when a program starts, so the program starts
// itself again once with it set.
#include <optional>
#include <string>

namespace qv::platform {

// Called first thing in main, before any thread exists. In the first process: starts the
// program again in the same process (execv of /proc/self/exe, the same arguments) with the
// switch added to the user's own GLIBC_TUNABLES; does not return then. In the process so
// started: puts GLIBC_TUNABLES back as the user had it, so that what the program starts (the
// office, the image editor, the spooler's tools) meets the user's environment, and returns.
// Also returns, starting nothing, when the user set glibc.malloc.hugetlb already (their
// choice stands, "=0" included), when the C library has no such switch, when the switch
// would do nothing (the system gives huge pages other than on request: the active mode in
// /sys/kernel/mm/transparent_hugepage/enabled is not "madvise"), when /proc/self/exe is not
// the program (started through the dynamic loader), or when starting again failed (the
// program then runs as it would have without this). A later call in the same process does
// nothing.
void StartWithHugePageHeap(char** argv);

// The GLIBC_TUNABLES to start again with, given the user's (nullptr: not set): theirs with
// the switch added; nullopt when they set glibc.malloc.hugetlb themselves.
std::optional<std::string> TunablesWithHugePages(const char* user);

} // namespace qv::platform
