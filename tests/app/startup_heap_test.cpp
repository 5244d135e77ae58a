// The heap's preparation for the start: memory taken after it lies in the region marked for large
// pages, from a 2 MiB boundary on.

#include "app/startup_heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>

namespace {

// The flags of the mapping holding the address, as the system lists them ("" when none holds it).
std::string Mapping_Flags(const void *address)
{
    const auto a = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(maps, line)) {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-') {
            inside = a >= from && a < to;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line.substr(8);
    }
    return {};
}

bool Large_Pages_Built_In()
{
    struct stat s = {};
    return stat("/sys/kernel/mm/transparent_hugepage", &s) == 0;
}

TEST(Startup_Heap, MemoryTakenAfterThePreparationLiesInTheMarkedRegionFromABoundaryOn)
{
    if (!Large_Pages_Built_In())
        GTEST_SKIP() << "the system has no large pages for ordinary memory";
    ASSERT_TRUE(Startup_Heap_Prepare(std::size_t(8) << 20));
    // Larger than any block the test's own work has freed, so it comes from the heap's free top.
    void *block = std::malloc(300000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % (std::uintptr_t(2) << 20), 0u)
        << "the free top was not moved to the boundary";
    const std::string flags = Mapping_Flags(block);
    EXPECT_NE(flags.find(" hg"), std::string::npos) << "flags:" << flags;
    // A block far beyond the reserve is not in the marked region: the mark is no more than asked.
    void *other = std::malloc(std::size_t(12) << 20);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(Mapping_Flags(static_cast<char *>(other) + (std::size_t(11) << 20)).find(" hg"), std::string::npos);
    std::free(other);
    std::free(block);
}

} // namespace
