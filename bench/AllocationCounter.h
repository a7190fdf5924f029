// Counts the heap allocations made by the benchmark process, so a benchmark can report how
// many a frame makes. The bench binary replaces the global operator new and delete; every
// allocation through them (containers, strings, coroutine frames, std::function) is counted.
#pragma once

#include <cstdint>

namespace AllocationCounter {

// Allocations made so far by every thread of the process.
uint64_t Allocations();

}  // namespace AllocationCounter
