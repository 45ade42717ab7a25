// The program starts itself again once with the C library's huge-page switch, keeps the
// user's own tunables, and gives what it starts the user's environment back.
#include "support/HugePageMode.h"
#include "support/SanitizerBuild.h"
#include "platform/core/HugePageHeap.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using qv::platform::StartWithHugePageHeap;
using qv::platform::TunablesWithHugePages;

namespace {

constexpr char kUsers[] = "QV_USERS_GLIBC_TUNABLES";
// Set by the test that starts the test program again: whether the machine itself gives
// huge pages on request (the process started again sees "madvise" whatever the machine's).
constexpr char kMachineOnRequest[] = "QV_TEST_MACHINE_HUGE_PAGES_ON_REQUEST";

using qv::test::kSanitizerHeap;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "<unset>";
}

// Whether the system would give huge pages to the memory at `p` (THPeligible in smaps).
bool hugePagesAt(const void* p) {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(smaps, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        if (std::istringstream(line) >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
            continue;
        }
        if (inside && line.rfind("THPeligible:", 0) == 0) return line.find('1') != std::string::npos;
    }
    return false;
}

// The arguments that start this test program again running only the test that checks a
// process started again: a start where none should be then fails that test.
struct StartAgain {
    std::string self = "/proc/self/exe", filter = "--gtest_filter=HugePageHeapStartedAgain.*",
                disabled = "--gtest_also_run_disabled_tests";
    char* argv[4] = {self.data(), filter.data(), disabled.data(), nullptr};
};

bool hugePagesOnRequest() {
    std::ifstream mode(qv::test::kHugePageModeFile);
    std::string text;
    std::getline(mode, text);
    return text.find("[madvise]") != std::string::npos;
}

// A file that reads as the system's mode "madvise", where the C library acts on the switch:
// the process that calls SeeIt() and what it starts see it in place of the machine's mode.
struct OnRequest {
    OnRequest() {
        std::ofstream(path()) << "always [madvise] never\n";
    }
    std::string path() const { return dir.filePath(QStringLiteral("enabled")).toStdString(); }
    // In the child that will start the program again; ends it (4) when the system refuses.
    void SeeIt() const {
        setenv(kMachineOnRequest, hugePagesOnRequest() ? "1" : "0", 1);
        if (const int error = qv::test::SeeHugePageMode(path().c_str()); error != 0) {
            std::fprintf(stderr, "no mount namespace for the huge-page mode: %s\n", std::strerror(error));
            std::_Exit(4);
        }
    }
    QTemporaryDir dir;
};

} // namespace

TEST(HugePageHeap, TheSwitchJoinsTheUsersTunablesUnlessTheyChoseItThemselves) {
    struct Case {
        const char* user; // nullptr: not set
        const char* expected; // nullptr: no start again
    } cases[] = {
        {nullptr, "glibc.malloc.hugetlb=1"},
        {"", "glibc.malloc.hugetlb=1"},
        {"glibc.malloc.tcache_count=0", "glibc.malloc.tcache_count=0:glibc.malloc.hugetlb=1"},
        {"glibc.malloc.arena_max=2:glibc.malloc.check=3",
         "glibc.malloc.arena_max=2:glibc.malloc.check=3:glibc.malloc.hugetlb=1"},
        // A name that only begins like the switch is another tunable.
        {"glibc.malloc.hugetlbx=0", "glibc.malloc.hugetlbx=0:glibc.malloc.hugetlb=1"},
        {"glibc.malloc.hugetlb=0", nullptr},
        {"glibc.malloc.hugetlb=2", nullptr},
        {"glibc.malloc.arena_max=2:glibc.malloc.hugetlb=0", nullptr},
        {"glibc.malloc.hugetlb", nullptr},
    };
    for (const Case& c : cases) {
        const auto got = TunablesWithHugePages(c.user);
        SCOPED_TRACE(c.user ? c.user : "<unset>");
        if (c.expected) {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, c.expected);
        } else {
            EXPECT_FALSE(got.has_value()) << *got;
        }
    }
}

// The process started again: the switch reached the C library, and the environment the
// program hands on is the user's again. (Run by the test below in the process it starts.)
TEST(HugePageHeapStartedAgain, DISABLED_RunsWithTheSwitchAndHandsOnTheUsersEnvironment) {
    // As the C library read it when the process started.
    EXPECT_EQ(env("GLIBC_TUNABLES"), "glibc.malloc.tcache_count=7:glibc.malloc.hugetlb=1");
    StartWithHugePageHeap(nullptr); // puts the environment back; no start again
    EXPECT_EQ(env("GLIBC_TUNABLES"), "glibc.malloc.tcache_count=7");
    EXPECT_EQ(env(kUsers), "<unset>");
    // A block the library maps apart comes in huge pages: the library took the switch.
    if (!kSanitizerHeap && env(kMachineOnRequest) == "1") {
        void* mapped = std::malloc(8 << 20);
        EXPECT_TRUE(hugePagesAt(mapped));
        std::free(mapped);
    }
}

TEST(HugePageHeap, StartsItselfAgainOnceWithTheSwitchAndTheUsersOwnTunables) {
    // The test program started again by the call, running only the test above.
    const OnRequest mode;
    EXPECT_EXIT(
        {
            mode.SeeIt();
            setenv("GLIBC_TUNABLES", "glibc.malloc.tcache_count=7", 1);
            unsetenv(kUsers);
            StartAgain again;
            StartWithHugePageHeap(again.argv);
            std::fprintf(stderr, "not started again\n");
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(HugePageHeap, TheStartedProcessPutsTheUsersEnvironmentBack) {
    struct Case {
        const char* kept; // the marker the first process left
        const char* tunables; // GLIBC_TUNABLES the process was started with
        const char* expected;
    } cases[] = {
        {"0", "glibc.malloc.hugetlb=1", "<unset>"},
        {"1", "glibc.malloc.hugetlb=1", ""},
        {"1glibc.malloc.check=3", "glibc.malloc.check=3:glibc.malloc.hugetlb=1", "glibc.malloc.check=3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kept);
        // Each in a process of its own: the call acts once a process.
        EXPECT_EXIT(
            {
                setenv(kUsers, c.kept, 1);
                setenv("GLIBC_TUNABLES", c.tunables, 1);
                StartAgain again;
                StartWithHugePageHeap(again.argv);
                std::_Exit(env("GLIBC_TUNABLES") == c.expected && env(kUsers) == "<unset>" ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

TEST(HugePageHeap, AUsersOwnChoiceOfTheSwitchStandsAndNothingStartsTwice) {
    const OnRequest mode;
    EXPECT_EXIT(
        {
            mode.SeeIt();
            unsetenv(kUsers);
            setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=0", 1);
            StartAgain again;
            StartWithHugePageHeap(again.argv);
            const bool untouched = env("GLIBC_TUNABLES") == "glibc.malloc.hugetlb=0" && env(kUsers) == "<unset>";
            // A second call in a process whose user chose nothing: once a process.
            unsetenv("GLIBC_TUNABLES");
            StartWithHugePageHeap(again.argv);
            std::_Exit(untouched && env("GLIBC_TUNABLES") == "<unset>" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
