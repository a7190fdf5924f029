// Counts calls into the C allocator (malloc, calloc, realloc, the aligned allocations), so a
// benchmark also sees the heap allocations that do not go through operator new: SDL's
// surfaces and textures, SDL_ttf's glyphs, anything a C library allocates. glibc only: the
// bench binary defines the allocation functions itself and passes each call on to glibc's
// own allocator (__libc_malloc and friends), which every shared library then uses too.
// Elsewhere, or under a sanitizer (which brings its own allocator), nothing is counted.
#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define SLIMELANE_COUNT_MALLOC 1
#endif

namespace {

constinit std::atomic<uint64_t> mallocCalls{0};

}  // namespace

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#include <execinfo.h>
#include <unistd.h>

extern "C" volatile int slimelaneInFrame;  // BenchSupport.cpp: 1 while a measured frame runs

namespace {

// With SLIMELANE_BENCH_MALLOC_TRACE=1 in the environment, each call into the C allocator from a
// measured frame prints its call stack to standard error (raw addresses, for addr2line or
// `backtrace_symbols`' names; nothing allocated on the way): a quicker look than a debugger's
// conditional breakpoint, which has to stop on every allocation of the set-up too.
const bool traceWanted = [] {
    const char* value = std::getenv("SLIMELANE_BENCH_MALLOC_TRACE");
    if (!value || value[0] != '1') return false;
    void* frames[2];
    backtrace(frames, 2);  // loads the unwinder now, not from inside malloc
    return true;
}();
thread_local bool tracing = false;

void Trace() {
    if (!traceWanted || !slimelaneInFrame || tracing) return;
    tracing = true;
    void* frames[16];
    const int depth = backtrace(frames, 16);
    static constexpr char marker[] = "-- malloc in a measured frame\n";
    [[maybe_unused]] const auto written = write(2, marker, sizeof marker - 1);
    backtrace_symbols_fd(frames, depth, 2);
    tracing = false;
}

}  // namespace
#endif

uint64_t AllocationCounter::MallocCalls() { return mallocCalls.load(std::memory_order_relaxed); }

#ifdef SLIMELANE_COUNT_MALLOC

bool AllocationCounter::MallocCounted() { return true; }

extern "C" {

void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size) noexcept {
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    Trace();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    Trace();
    return __libc_calloc(count, size);
}

// A realloc may keep the block where it is, but it may move it: counted as one allocation
// (a realloc to size 0 only frees).
void* realloc(void* block, std::size_t size) noexcept {
    if (size != 0) mallocCalls.fetch_add(1, std::memory_order_relaxed);
    if (size != 0) Trace();
    return __libc_realloc(block, size);
}

void free(void* block) noexcept { __libc_free(block); }

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment == 0 || (alignment & (alignment - 1)) != 0 || alignment % sizeof(void*) != 0) return EINVAL;
    mallocCalls.fetch_add(1, std::memory_order_relaxed);
    void* block = __libc_memalign(alignment, size);
    if (!block) return ENOMEM;
    *out = block;
    return 0;
}

}  // extern "C"

#else

bool AllocationCounter::MallocCounted() { return false; }

#endif
