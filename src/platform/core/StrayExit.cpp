#include "platform/core/StrayExit.h"

#include <atomic>
#include <cstdio>
#include <stdlib.h>
#include <unistd.h>

namespace qv::platform {

namespace {

std::atomic<int> g_guards{0};

// glibc's on_exit hands the handler exit()'s status, which is the one the process ends with.
void endAtOnce(int status, void*) {
    if (g_guards.load() == 0)
        return;
    std::fflush(nullptr);
    ::_exit(status);
}

void registerHandler() { ::on_exit(endAtOnce, nullptr); }

} // namespace

StrayExitGuard::StrayExitGuard() {
    ++g_guards;
    registerHandler();
}

StrayExitGuard::~StrayExitGuard() { --g_guards; }

void OutsideRuntimeStarted() {
    if (g_guards.load() > 0)
        registerHandler();
}

} // namespace qv::platform
