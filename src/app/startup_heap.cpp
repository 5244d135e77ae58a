#include "app/startup_heap.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

bool Startup_Heap_Prepare(std::size_t reserve)
{
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t Large_Page = std::uintptr_t(2) << 20;
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);

    // The free top of the heap runs from its end minus its size ("keepcost") to the break. A block
    // taken from its start moves it to 16 bytes before the next 2 MiB boundary, so that the next
    // block's header lies below the boundary and its memory starts on it: the region marked below
    // must not be touched before it is marked, or the system backs its first part with small pages.
    // The moving block is kept (its pages are never touched, so it costs address space only).
    void *const end = sbrk(0);
    if (end == reinterpret_cast<void *>(-1))
        return false;
    const std::uintptr_t top = reinterpret_cast<std::uintptr_t>(end) - mallinfo2().keepcost;
    const std::uintptr_t boundary = (top + 80 + Large_Page - 1) & ~(Large_Page - 1);
    // A block asked for n bytes takes n + 8 rounded up to 16 (the heap's chunk header), so n =
    // gap - 8 ends it right where the next one is to start.
    static void *moving_block = nullptr;
    moving_block = malloc(boundary - 16 - top - 8);
    if (!moving_block)
        return false;

    // Grow the heap by the reserve and mark it; freed at once, it stays the heap's free top.
    void *const block = malloc(reserve);
    if (!block)
        return false;
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(block) + Large_Page - 1) & ~(Large_Page - 1);
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(block) + reserve) & ~(Large_Page - 1);
    const bool marked = to > from && madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE) == 0;
    free(block);
    return marked;
#else
    (void)reserve;
    return false;
#endif
}
