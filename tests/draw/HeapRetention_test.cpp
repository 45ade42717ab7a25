// Memory a command frees stays with the process for the next command instead of going back
// to the system (and being faulted in again a page at a time).
#include "automation/draw/Application.h"
#include "automation/draw/internal/HeapRetention.h"
#include "support/SanitizerBuild.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sys/resource.h>
#include <vector>

namespace {

long minorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// In a process started afresh (the library's own thresholds as a program's start leaves
// them): a command's working blocks, the size of a large range's index, taken while what it
// makes is taken after them, then freed; the next command takes blocks of the same size.
// Exits 0 when the next command's blocks were not faulted in again.
[[noreturn]] void nextCommandFindsTheBlocks() {
    qv::draw::Application::Start(QStringLiteral("CorelDRAW 2021"));
    if (!qv::draw::internal::KeepFreedHeapMemory()) std::_Exit(2); // the C library's allocator refused
    constexpr size_t kBlock = 4 << 20, kBlocks = 16;
    const auto command = [] {
        std::vector<char*> blocks;
        for (size_t i = 0; i < kBlocks; ++i) {
            blocks.push_back(static_cast<char*>(std::malloc(kBlock)));
            std::memset(blocks.back(), int(i + 1), kBlock);
        }
        return blocks;
    };
    const std::vector<char*> first = command();
    char* made = static_cast<char*>(std::malloc(512 << 10)); // what the command made: it stays
    std::memset(made, 1, 512 << 10);
    for (char* b : first) std::free(b);
    const long before = minorFaults();
    const std::vector<char*> next = command();
    // 64 MB faulted in again are 16,384 small pages or 32 huge ones.
    std::_Exit(minorFaults() - before < 16 ? 0 : 1);
}

} // namespace

TEST(HeapRetention, BlocksACommandFreedAreTheNextCommandsWithoutFaults) {
    if (qv::test::kSanitizerHeap)
        GTEST_SKIP() << "the allocator is a sanitizer's";
    // In a process of its own: this one's heap has long been used.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(nextCommandFindsTheBlocks(), ::testing::ExitedWithCode(0), "")
        << "the blocks a command freed went back to the system";
}
