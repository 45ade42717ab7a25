// Memory a command frees stays with the process for the next command instead of going back
// to the system (and being faulted in again a page at a time).
#include "automation/draw/Application.h"
#include "automation/draw/internal/HeapRetention.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

// Bytes of the process resident in memory now.
long long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

} // namespace

TEST(HeapRetention, MemoryACommandFreedIsKeptForTheNext) {
    qv::draw::Application::Start(QStringLiteral("CorelDRAW 2021"));
    if (!qv::draw::internal::KeepFreedHeapMemory()) GTEST_SKIP() << "the allocator is not the C library's here";
    // Blocks the size of a large range's index, freed when the command ends.
    constexpr size_t kBlock = 1 << 20, kBlocks = 40;
    std::vector<char*> blocks;
    for (size_t i = 0; i < kBlocks; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(kBlock)));
        ASSERT_NE(blocks.back(), nullptr);
        std::memset(blocks.back(), int(i), kBlock);
    }
    const long long used = residentBytes();
    for (char* b : blocks) std::free(b);
    EXPECT_GT(residentBytes(), used - (long long)(kBlock * kBlocks) / 4)
        << "most of the 40 MB just freed went back to the system";
}
