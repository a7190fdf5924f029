// Counts the heap allocations made by the benchmark process, so a benchmark can report how
// many a frame makes. The bench binary replaces the global operator new and delete; every
// allocation through them (containers, strings, coroutine frames, std::function) is counted.
// With glibc it also replaces malloc and its kin (MallocCounter.cpp), which counts the C
// libraries' allocations too (SDL's surfaces and textures) besides those behind operator new.
#pragma once

#include <cstdint>

namespace AllocationCounter {

// Allocations made so far by every thread of the process.
uint64_t Allocations();

// Calls into the C allocator so far (malloc, calloc, a growing realloc, the aligned ones), by
// every thread; operator new's allocations are among them. 0 when MallocCounted() is false.
uint64_t MallocCalls();
// Whether this build counts the C allocator's calls (glibc, no sanitizer).
bool MallocCounted();

}  // namespace AllocationCounter
