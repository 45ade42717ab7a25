#pragma once
// The processes the run started, found and ended by process id. An office or an image
// editor that the program starts "for the user" detaches itself (a double fork); as the
// reaper of its descendants the run still finds it, and ends it with the rest.
#include <QString>
#include <sys/types.h>
#include <vector>

namespace qv::monkey {

// Makes this process the reaper of everything started beneath it (the first process of a
// process namespace is one already).
void BecomeSubreaper();

// Every living process descended from this one, but those in `spared` and theirs.
std::vector<pid_t> Descendants(const std::vector<pid_t>& spared = {});

// The children of `parent`.
std::vector<pid_t> ChildrenOf(pid_t parent);

// Collects the exit of finished children that nobody waits for (detached processes
// handed to the run). `owned` are the children a QProcess waits for: left alone.
void ReapOrphans(const std::vector<pid_t>& owned);

// Ends every descendant but those in `spared` (and their own descendants): SIGTERM, then
// SIGKILL to those left after `graceMs`; the ones still there after that are answered as
// "pid command line" lines.
QStringList EndDescendants(int graceMs, const std::vector<pid_t>& owned, const std::vector<pid_t>& spared = {});

// The command line of the process, its arguments joined by spaces.
QString CommandLine(pid_t pid);

} // namespace qv::monkey
