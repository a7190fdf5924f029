// One of the 16 slots of the merge board, in the board's UI: its board coordinates and the
// block standing on it, if any.
#pragma once

#include "platform/Component.h"
#include "platform/math/Math.h"

class MergeBlock;

class MergeSlot : public Component {
public:
    Vec2i coordinates{};

    MergeBlock* CurrentBlock() const { return currentBlock; }
    bool Occupied() const { return occupied; }

    void SetBlock(MergeBlock* block) {
        currentBlock = block;
        occupied = true;
    }
    void Clear() {
        currentBlock = nullptr;
        occupied = false;
    }
    bool IsEmpty() const { return !occupied; }

    // Where a block standing here is placed: the slot's centre on the screen, in pixels.
    Vec2 ScreenPosition() const;

private:
    MergeBlock* currentBlock = nullptr;
    bool occupied = false;
};
