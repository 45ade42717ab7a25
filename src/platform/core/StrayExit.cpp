#include "platform/core/StrayExit.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <stdlib.h>
#include <unistd.h>

namespace qv::platform {

namespace {

std::atomic<int> g_guards{0};
std::array<std::atomic<void (*)() noexcept>, 4> g_work{};

// glibc's on_exit hands the handler exit()'s status, which is the one the process ends with.
void endAtOnce(int status, void*) {
    if (g_guards.load() == 0)
        return;
    for (auto& work : g_work)
        if (void (*const w)() noexcept = work.load())
            w();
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

void OnStrayExit(void (*work)() noexcept) {
    for (auto& slot : g_work) {
        void (*free)() noexcept = nullptr;
        if (slot.load() == work || slot.compare_exchange_strong(free, work))
            return;
    }
}

} // namespace qv::platform
