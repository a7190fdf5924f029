// The 4 × 4 grid of the merge board: gives every slot its coordinates when the scene wakes
// and answers the grid questions: the slot at a coordinate, a slot's neighbour in a
// direction, and a random free slot for a new block.
//
// Coordinates: x is the column (0 at the left), y the row (0 at the TOP, growing downward).
// Directions are in screen sense: right (1, 0), left (−1, 0), up (0, 1), down (0, −1), so a
// step adds the direction's x to the column and subtracts its y from the row.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/math/Math.h"

class MergeSlot;

class MergeBoardInformer : public Component {
public:
    MergeBoardInformer() = default;
    MergeBoardInformer(int32_t width, int32_t height, std::vector<MergeSlot*> slots)
        : slots(std::move(slots)), width(width), height(height) {}

    // Row by row from the top row, each from left to right: (x, y) is entry x + 4·y.
    std::vector<MergeSlot*> slots;

    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    int32_t Size() const { return width * height; }

    void Awake() override;

    MergeSlot* GetSlot(int32_t x, int32_t y) const;
    MergeSlot* GetSlot(Vec2i coordinates) const { return GetSlot(coordinates.x, coordinates.y); }
    MergeSlot* GetAdjacentSlot(const MergeSlot& slot, Vec2i direction) const;
    // Up to 16 uniform draws among all slots; the first free one drawn, or nullptr when all
    // 16 hit occupied slots (which can happen while a free slot exists).
    MergeSlot* GetRandomSlot() const;

    static constexpr int32_t ROW_LENGTH = 4;
    static constexpr int32_t RANDOM_DRAWS = 16;

private:
    int32_t width = 4;
    int32_t height = 4;
};
