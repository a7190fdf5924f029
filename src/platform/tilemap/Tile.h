// One kind of tile a tile map cell can hold: an id and the sprite drawn over the cell. Tiles
// of a loaded map belong to its TileMapAsset; tiles laid at run time (traps) belong to the
// game code that lays them. Either way a tile outlives the maps that hold it.
#pragma once

#include <cstdint>

#include "platform/render/Sprite.h"

struct Tile {
    uint32_t id = 0;                // the global tile id of a loaded map; free for run-time tiles
    const Sprite* sprite = nullptr; // nullptr: an invisible tile (still present)
};
