// What the program holds of outside runtimes (the office suite, the spooler, the hot keys),
// on the two ways a process of the program ends. Qt ends it with exit(1) from inside the
// event loop when the X server goes: the end of main is never reached, and a holder
// destroyed by the exit handlers then released its handles into runtimes already gone (the
// office suite: a segmentation fault). Each case runs in a process of its own, whose
// holder holds an object that ends the process with code 3 when destroyed.
#include "app/OutsideRuntimes.h"
#include "automation/office/OfficeSuite.h"
#include "platform/HotKeys.h"
#include "platform/Spooler.h"

#include "support/FakeHotKeys.h"
#include "support/IdleSpooler.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace qv;

constexpr int kDestroyed = 3;

// What each test object does when destroyed: by default, end the process with kDestroyed.
std::function<void()> whenDestroyed = [] { std::_Exit(kDestroyed); };

struct Suite final : office::OfficeSuite {
    ~Suite() override { whenDestroyed(); }
    office::ExcelAppPtr AttachExcel() override { return nullptr; }
    office::WordAppPtr AttachWord() override { return nullptr; }
    office::PowerPointAppPtr AttachPowerPoint() override { return nullptr; }
    bool HoldsFile(const QString&) const override { return false; }
};

struct Spooler final : test::IdleSpooler {
    ~Spooler() override { whenDestroyed(); }
};

struct HotKeys final : test::FakeHotKeys {
    ~HotKeys() override { whenDestroyed(); }
};

struct Holder {
    const char* name;
    std::function<void()> install;
};

const Holder kHolders[] = {
    {"office suite", [] { office::SetSuite(std::make_unique<Suite>()); }},
    {"spooler", [] { platform::SetSpooler(std::make_unique<Spooler>()); }},
    {"hot keys", [] { platform::SetHotKeyBackend(std::make_unique<HotKeys>()); }},
};

TEST(OutsideRuntimes, AnExitFromInsideTheEventLoopLeavesEveryHolderToGoWithTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const Holder& holder : kHolders) {
        SCOPED_TRACE(holder.name);
        EXPECT_EXIT(
            {
                holder.install();
                std::exit(1);
            },
            ::testing::ExitedWithCode(1), "");
    }
}

TEST(OutsideRuntimes, TheProgramsOwnEndLetsGoOfEveryHolder) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int destroyed = 0;
            whenDestroyed = [&destroyed] { ++destroyed; };
            for (const Holder& holder : kHolders)
                holder.install();
            LetGoOfOutsideRuntimes();
            // Nothing is left for the exit handlers either way.
            std::_Exit(destroyed == int(std::size(kHolders)) ? 0 : 10 + destroyed);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
