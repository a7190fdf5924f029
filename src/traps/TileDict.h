// One entry of the trap registry: a trap's cell on the trap tile map and the block on it.
#pragma once

#include "platform/math/Math.h"

class TrapBlock;

class TileDict {
public:
    TileDict(Vec3i position, TrapBlock* block) : position(position), trapBlock(block) {}

    Vec3i position;
    TrapBlock* trapBlock;
};
