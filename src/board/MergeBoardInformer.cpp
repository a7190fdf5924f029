/*
 * Maps grid coordinates to the flat slot list with x + 4·y. GetAdjacentSlot depends on the
 * coordinates that Awake writes into the slots.
 */
#include "board/MergeBoardInformer.h"

#include "board/MergeSlot.h"
#include "platform/Engine.h"
#include "platform/Random.h"

void MergeBoardInformer::Awake() {
    for (int32_t x = 0; x < width; ++x)
        for (int32_t y = 0; y < height; ++y) {
            const auto index = static_cast<std::size_t>(x + ROW_LENGTH * y);
            if (index < slots.size() && slots[index]) slots[index]->coordinates = {x, y};
        }
}

MergeSlot* MergeBoardInformer::GetSlot(int32_t x, int32_t y) const {
    // Without the column check, x = 4 in row 0 would give index 4, the first slot of row 1.
    if (x < 0 || x > 3 || y < 0 || y > 3) return nullptr;
    const auto index = static_cast<std::size_t>(x + ROW_LENGTH * y);
    return index < slots.size() ? slots[index] : nullptr;
}

MergeSlot* MergeBoardInformer::GetAdjacentSlot(const MergeSlot& slot, Vec2i direction) const {
    // Up from (2, 1) is (2, 0); up again gives row -1 and so nullptr.
    return GetSlot(slot.coordinates.x + direction.x, slot.coordinates.y - direction.y);
}

MergeSlot* MergeBoardInformer::GetRandomSlot() const {
    if (slots.empty()) return nullptr;
    Random& random = GetEngine().GetRandom();
    for (int32_t draw = 0; draw < RANDOM_DRAWS; ++draw) {
        MergeSlot* slot = slots[static_cast<std::size_t>(random.Range(0, static_cast<int32_t>(slots.size())))];
        if (slot && !slot->Occupied()) return slot;
    }
    return nullptr;
}
