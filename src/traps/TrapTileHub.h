// The registry of the current wave's traps that have not been repaired: trap tile map cells
// and their trap blocks, in the order the traps were laid, with the conversions between the
// cells and world positions.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Component.h"
#include "platform/math/Math.h"
#include "traps/TileDict.h"

class Tilemap;

class TrapTileHub : public Component {
public:
    static inline thread_local TrapTileHub* Instance = nullptr;

    TrapTileHub() = default;
    explicit TrapTileHub(Tilemap* trapTilemap) : trapTilemap(trapTilemap) {}

    Tilemap* trapTilemap = nullptr;
    std::vector<TileDict> tileDatas;  // live traps in laying order

    void Awake() override {
        RegisterInstance(Instance);
        tileDatas.reserve(64);
    }

    void AddTileDataInDictionary(Vec3i pos, TrapBlock* block) { tileDatas.emplace_back(pos, block); }
    // Removes the first entry of that cell; the block is not consulted.
    void RemoveTile(Vec3i cellpos, TrapBlock* block);
    // Every entry's block goes back to its pool, in order; then the registry is empty.
    void ClearTrapTile();
    // The world position of a cell's origin (its bottom-left corner) on the trap tile map.
    Vec3 GetWorldPos(Vec3i cellPos) const;
    // The middle of a 4-unit trap cell: where a repairing block lands and an aim is drawn.
    Vec3 CellCentre(Vec3i cellPos) const { return GetWorldPos(cellPos) + Vec3{2, 2, 0}; }
    // The block of the live trap in a cell, or nullptr.
    TrapBlock* TrapAt(Vec3i cellPos) const;
    // Whether the cell holding that world position has an entry.
    bool OnTrapTile(Vec3 slimePos) const;

    std::size_t TrapCount() const { return tileDatas.size(); }
};
