// Recycles the memory of routine frames: a routine started in play (a wait after a move, a
// completion delay, a slime's death) takes a block of its size class from a free list of this
// thread instead of the heap, and gives it back when it ends. Each thread's lists start with a
// few blocks of every size class, so the game's frames allocate nothing unless more routines of
// one size run at once than ever before. Blocks are kept for the thread's life; frames larger
// than the biggest class go to the heap. Each engine runs on one thread, so the lists are
// per thread and need no lock.
#pragma once

#include <cstddef>

namespace detail::FramePool {

void* Allocate(std::size_t size);
void Free(void* block, std::size_t size) noexcept;

}  // namespace detail::FramePool
