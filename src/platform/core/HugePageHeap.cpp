#include "platform/core/HugePageHeap.h"

#include "platform/core/StartedProgram.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <unistd.h>
#if defined(__GLIBC__)
#include <gnu/libc-version.h>
#endif

namespace qv::platform {

namespace {

constexpr char kTunables[] = "GLIBC_TUNABLES";
constexpr std::string_view kSwitch = "glibc.malloc.hugetlb";
// Only in the process started again: the user's GLIBC_TUNABLES, "1" and the value when it
// was set, "0" when it was not. While it is there the program never starts itself again,
// whatever the library made of the switch.
constexpr char kUsersTunables[] = "QV_USERS_GLIBC_TUNABLES";

// The C library in this process, not the one the program was built against: the switch
// came with 2.35, and an older library ignores it (a start for nothing).
bool libraryHasTheSwitch() {
#if defined(__GLIBC__)
    int major = 0, minor = 0;
    return std::sscanf(gnu_get_libc_version(), "%d.%d", &major, &minor) == 2 &&
           (major > 2 || (major == 2 && minor >= 35));
#else
    return false;
#endif
}

// Whether the system gives huge pages where a program asks for them: the C library (2.36)
// acts on the switch only then. With "always" the heap has them without it, with "never"
// nobody gets them; a start again would cost a second load of the program for nothing.
bool hugePagesOnRequest() {
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string active;
    std::getline(mode, active);
    return active.find("[madvise]") != std::string::npos;
}

void putBack(const std::string& users) {
    if (users[0] == '1') setenv(kTunables, users.c_str() + 1, 1);
    else unsetenv(kTunables);
    unsetenv(kUsersTunables);
}

} // namespace

std::optional<std::string> TunablesWithHugePages(const char* user) {
    const std::string_view given = user ? user : "";
    // name=value pairs separated by colons
    for (std::size_t at = 0; at <= given.size();) {
        std::size_t end = given.find(':', at);
        if (end == std::string_view::npos) end = given.size();
        const std::string_view item = given.substr(at, end - at);
        if (item.substr(0, item.find('=')) == kSwitch) return std::nullopt;
        at = end + 1;
    }
    std::string tunables(given);
    if (!tunables.empty()) tunables += ':';
    tunables += kSwitch;
    tunables += "=1";
    return tunables;
}

void StartWithHugePageHeap(char** argv) {
    // Once a process: a second call in the process started again would find the user's
    // environment back and start it once more, and so on.
    static bool asked = false;
    if (asked) return;
    asked = true;
    if (const char* users = std::getenv(kUsersTunables)) {
        putBack(users);
        return;
    }
    if (!libraryHasTheSwitch()) return;
    const char* user = std::getenv(kTunables);
    const std::optional<std::string> tunables = TunablesWithHugePages(user);
    if (!tunables) return;
    // Started through the dynamic loader, /proc/self/exe is the loader, which started again
    // with the program's arguments would find no program to load.
    if (!hugePagesOnRequest() || !ExecutableIsTheProgram()) return;
    const std::string users = user ? "1" + std::string(user) : std::string("0");
    setenv(kUsersTunables, users.c_str(), 1);
    setenv(kTunables, tunables->c_str(), 1);
    execv("/proc/self/exe", argv);
    putBack(users); // not started again: the program goes on as it is
}

} // namespace qv::platform
