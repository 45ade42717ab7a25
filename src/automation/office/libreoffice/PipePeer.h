#pragma once
// The process that listens on an office pipe, as the kernel names the peer of a connection
// to it (SO_PEERCRED): the office that answers there, whoever of the user's started it.
#include <QString>
#include <sys/types.h>

namespace qv::office::lo {

struct PipePeer {
    // 0 when nobody listens on the pipe.
    pid_t pid = 0;
    // Started without windows (--headless): it serves jobs, but shows the user nothing.
    bool headless = false;
};

// The office of the user's listening on `pipeName` now (OfficePipePath); none when nobody
// of the user's listens there.
PipePeer PeerOfPipe(const QString& pipeName);

// Whether process `pid` still runs (a process that ended and was not yet reaped does not).
bool ProcessRuns(pid_t pid);

} // namespace qv::office::lo
