/*
 * Keeps cell and block pairs in a vector searched from the front, so if a cell was added twice,
 * the earlier entry is the one found and removed.
 */
#include "traps/TrapTileHub.h"

#include <algorithm>

#include "platform/tilemap/Tilemap.h"
#include "traps/TrapBlock.h"

void TrapTileHub::RemoveTile(Vec3i cellpos, TrapBlock*) {
    const auto found = std::find_if(tileDatas.begin(), tileDatas.end(), [&](const TileDict& entry) {
        return entry.position == cellpos;
    });
    if (found != tileDatas.end()) tileDatas.erase(found);
}

void TrapTileHub::ClearTrapTile() {
    // The loop walks tileDatas itself, so ReleaseObject must not add or remove entries while it
    // runs.
    for (const TileDict& entry : tileDatas)
        if (entry.trapBlock) entry.trapBlock->ReleaseObject();
    tileDatas.clear();
}

TrapBlock* TrapTileHub::TrapAt(Vec3i cellPos) const {
    for (const TileDict& entry : tileDatas)
        if (entry.position == cellPos) return entry.trapBlock;
    return nullptr;
}

// Without a map, cell (2, 1) gives (8, 4, 0); the cell's z is ignored.
Vec3 TrapTileHub::GetWorldPos(Vec3i cellPos) const {
    if (trapTilemap) return trapTilemap->CellToWorld(cellPos);
    // Without a map: 4 × 4 cells from the world origin.
    return {static_cast<float>(cellPos.x) * 4.0f, static_cast<float>(cellPos.y) * 4.0f, 0.0f};
}

bool TrapTileHub::OnTrapTile(Vec3 slimePos) const {
    if (!trapTilemap) return false;
    const Vec3i cell = trapTilemap->WorldToCell(slimePos);
    return std::any_of(tileDatas.begin(), tileDatas.end(), [&](const TileDict& entry) { return entry.position == cell; });
}
