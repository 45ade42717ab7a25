#pragma once
// The process that listens on an office pipe, as the kernel names the peer of a connection
// to it (SO_PEERCRED): the office that answers there, whoever started it.
#include <QString>
#include <sys/types.h>

namespace qv::office::lo {

struct PipePeer {
    // 0 when nobody listens on the pipe.
    pid_t pid = 0;
    uid_t uid = 0;
    // Started without windows (--headless): it serves jobs, but shows the user nothing.
    bool headless = false;
};

// The office listening on `pipeName` now (the UNO runtime's socket OSL_PIPE_<uid>_<name> in
// /tmp, else /var/tmp).
PipePeer PeerOfPipe(const QString& pipeName);

// Whether process `pid` still runs (a process that ended and was not yet reaped does not).
bool ProcessRuns(pid_t pid);

} // namespace qv::office::lo
