#include "platform/detail/FramePool.h"

#include <array>
#include <new>

namespace {

constexpr std::size_t GRANULE = 64;
constexpr std::size_t CLASSES = 16;  // blocks of 64, 128, ... 1024 bytes

struct FreeBlock {
    FreeBlock* next;
};

// Blocks of every class made with a thread's lists: the first routines of a run (a slime's
// death, the health bar's alarm, several at once) find one and allocate nothing.
constexpr int BLOCKS_AHEAD = 8;

struct Lists {
    std::array<FreeBlock*, CLASSES> heads{};
    Lists() {
        for (std::size_t cls = 0; cls < CLASSES; ++cls)
            for (int i = 0; i < BLOCKS_AHEAD; ++i) {
                auto* block = static_cast<FreeBlock*>(::operator new((cls + 1) * GRANULE));
                block->next = heads[cls];
                heads[cls] = block;
            }
    }
    ~Lists() {
        for (FreeBlock* head : heads)
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(static_cast<void*>(head));
                head = next;
            }
    }
};

thread_local Lists lists;

std::size_t ClassOf(std::size_t size) { return (size + GRANULE - 1) / GRANULE - 1; }

}  // namespace

void* detail::FramePool::Allocate(std::size_t size) {
    const std::size_t cls = ClassOf(size == 0 ? 1 : size);
    if (cls >= CLASSES) return ::operator new(size);
    if (FreeBlock* block = lists.heads[cls]) {
        lists.heads[cls] = block->next;
        return block;
    }
    return ::operator new((cls + 1) * GRANULE);
}

void detail::FramePool::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    const std::size_t cls = ClassOf(size == 0 ? 1 : size);
    if (cls >= CLASSES) {
        ::operator delete(block);
        return;
    }
    auto* free = static_cast<FreeBlock*>(block);
    free->next = lists.heads[cls];
    lists.heads[cls] = free;
}
