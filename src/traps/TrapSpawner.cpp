/*
 * Turns pattern cells into placed, registered traps. Awake scans the background map and keeps the
 * first painted cell as the anchor; without one, later spawns do nothing. The pattern and
 * extra-trap calls both choose a row and column, mark them in laidCells and hand them to
 * SpawnTrap, which settles the element, takes a pooled block and registers it. Extra traps read
 * laidCells, so they belong after the wave's pattern, which resets it.
 */
#include "traps/TrapSpawner.h"

#include "core/ObjectPoolMaker.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/tilemap/Tilemap.h"
#include "traps/TrapBlock.h"
#include "traps/TrapTileHub.h"

void TrapSpawner::Awake() {
    InitTrapPositions();
    // A map without painted cells leaves no trap area: nothing is laid then (the scene
    // builder refuses such a map, so this is for hand-made scenes and tests).
    hasAnchor = !trapPositions.empty();
    if (hasAnchor) anchorPosition = trapPositions.front();
}

void TrapSpawner::InitTrapPositions() {
    trapPositions.clear();
    const Tilemap* map = fields.backGroundTilemap;
    if (!map) return;
    const CellBox box = map->CellBounds();
    if (box.Empty()) return;
    // The upper bounds are exclusive: position 2 with size 3 visits 2, 3 and 4. Scanning z, then
    // y, then x puts the leftmost cell of the lowest painted row in front, where Awake looks for
    // the anchor.
    for (int32_t z = box.position.z; z < box.position.z + box.size.z; ++z)
        for (int32_t y = box.position.y; y < box.position.y + box.size.y; ++y)
            for (int32_t x = box.position.x; x < box.position.x + box.size.x; ++x)
                if (map->HasTile({x, y, z})) trapPositions.push_back({x, y, z});
}

void TrapSpawner::SpawnTrapByPattern() {
    if (!fields.patternTable || fields.patternTable->trapPatterns.empty()) {
        Log::Error("TrapSpawner has no trap patterns; no traps this wave");
        return;
    }
    SpawnTrapByPattern(fields.patternTable->GetRandomPattern(GetEngine().GetRandom()));
}

void TrapSpawner::SpawnTrapByPattern(const TrapPattern& pattern, const Elements* elements) {
    ++patternsLaid;
    laidCells.fill(false);
    for (int32_t r = static_cast<int32_t>(pattern.rows.size()) - 1; r >= 0; --r)
        for (int32_t c = 0; c < TrapPattern::SIZE; ++c) {
            if (!pattern.rows[static_cast<std::size_t>(r)].At(c)) continue;
            if (r < TrapPattern::SIZE) laidCells[static_cast<std::size_t>(r * TrapPattern::SIZE + c)] = true;
            std::optional<BlockType> element;
            if (elements && r < TrapPattern::SIZE) element = (*elements)[static_cast<std::size_t>(r * TrapPattern::SIZE + c)];
            SpawnTrap(r, c, element);
        }
}

void TrapSpawner::SpawnExtraTraps(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        int32_t free = 0;
        for (const bool laid : laidCells) free += laid ? 0 : 1;
        if (free == 0) return;
        int32_t pick = GetEngine().GetRandom().Range(0, free);
        for (std::size_t cell = 0; cell < laidCells.size(); ++cell) {
            // Only free cells count pick down, because a laid cell skips the decrement. With pick
            // 1, the first free cell lowers it to 0 and the second is taken, so each free cell
            // answers to one value of pick.
            if (laidCells[cell] || pick-- > 0) continue;
            laidCells[cell] = true;
            SpawnTrap(static_cast<int32_t>(cell) / TrapPattern::SIZE, static_cast<int32_t>(cell) % TrapPattern::SIZE,
                      std::nullopt);
            break;
        }
    }
}

void TrapSpawner::SpawnTrap(int32_t row, int32_t col, std::optional<BlockType> element) {
    if (!hasAnchor || fields.trapTiles.empty() || !fields.trapPool || !fields.trapPool->Pool()) return;
    // Drawn even when the element is fixed, so a fixed cell uses up one random number just like a
    // drawn one.
    const int32_t kind = GetEngine().GetRandom().Range(0, static_cast<int32_t>(fields.trapTiles.size()));
    const BlockType type = element ? *element : fields.trapTiles[static_cast<std::size_t>(kind)].trapType;
    // Rows count downwards while y grows upwards: with the anchor at (-3, 1), row 4, column 2
    // gives (-1, 1) and row 0, column 2 gives (-1, 5).
    const Vec3i cell{anchorPosition.x + col, anchorPosition.y + 4 - row, anchorPosition.z};
    // An anchor exists only if the background map was set at wake-up, so the fallback is not null
    // here.
    const Tilemap* grid = fields.trapTileMap ? fields.trapTileMap : fields.backGroundTilemap;
    const Vec3 position = grid->GetCellCenterWorld(cell);
    GameObject* object = fields.trapPool->Pool()->Take();
    TrapBlock* block = object ? object->GetComponent<TrapBlock>() : nullptr;
    if (!block) return;
    block->Init(position, type);
    if (auto* hub = RequireInstance(TrapTileHub::Instance, "TrapTileHub", "registering a trap"))
        hub->AddTileDataInDictionary(cell, block);
}
