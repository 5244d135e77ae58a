#pragma once

#include <cstddef>

// The program's memory while it starts. On this platform every fresh page of memory costs a fault
// the first time it is touched, and the start touches some thousands (the widgets, the fonts, the
// window's picture). Startup_Heap_Prepare, called first thing in the program's main routine, lets
// the allocator hand out the main thread's memory from a region the system may back with large pages
// (one fault per 2 MiB instead of one per 4 KiB):
// - blocks up to 32 MiB come from the heap as well (not each from a mapping of its own), and the
//   heap keeps up to 64 MiB free at its top instead of giving it back at once;
// - the heap's free top is made to start on a 2 MiB boundary and is grown by `reserve` bytes
//   marked for large pages.
// Where the allocator or the system offers none of this the call does nothing; the program runs the
// same either way, only its start is slower. Returns whether the region was marked.
bool Startup_Heap_Prepare(std::size_t reserve = std::size_t(24) << 20);
