// One layer of tiles on a grid of cells, for the lane and the traps laid on it at run time.
// The grid's origin is the object's world position (its rotation and scale are not applied);
// cell (x, y) covers the world rectangle from origin + (x × cellSize.x, y × cellSize.y) to
// one cell further up and right. World y points up, so cell y grows upwards.
//
// Loaded from a Tiled map layer, whose rows run downwards from the top: the tile in column c,
// row r lands in cell (c, height − 1 − r), so cell (0, 0) is the bottom-left cell of the map.
// Grids are flat: the z of a cell is ignored by look-ups and SetTile, and WorldToCell gives 0.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/math/Math.h"
#include "platform/tilemap/Tile.h"

class TileMapAsset;

// A box of cells: `position` is its lowest cell, `size` its extent (size.z is 1 unless empty).
struct CellBox {
    Vec3i position;
    Vec3i size;
    bool Empty() const { return size.x <= 0 || size.y <= 0; }
    bool Contains(Vec3i cell) const {
        return cell.x >= position.x && cell.x < position.x + size.x && cell.y >= position.y &&
               cell.y < position.y + size.y;
    }
    bool operator==(const CellBox&) const = default;
};

class Tilemap : public Component {
public:
    Vec2 cellSize{4, 4};  // world units

    // Paints the named tile layer of `map` (the map must outlive this tilemap) and takes the
    // map's cell size; what was painted before is cleared. Throws AssetError naming the map
    // if it has no tile layer of that name.
    void LoadLayer(const TileMapAsset& map, std::string_view layer);

    bool HasTile(Vec3i cell) const { return GetTile(cell) != nullptr; }
    const Tile* GetTile(Vec3i cell) const;
    // Paints a cell (nullptr clears it). Painting outside the area painted so far grows it,
    // which allocates; painting inside does not.
    void SetTile(Vec3i cell, const Tile* tile);
    void ClearAllTiles();
    int32_t TileCount() const;

    // The smallest box holding every painted cell; empty (size 0) when none is painted.
    CellBox CellBounds() const;

    Vec3 CellToWorld(Vec3i cell) const;         // the cell's bottom-left corner
    Vec3 GetCellCenterWorld(Vec3i cell) const;  // the cell's centre
    Vec3i WorldToCell(Vec3 world) const;        // the cell holding the point (floor)

    // Calls f(Vec3i cell, const Tile& tile) for every painted cell, from the top row down and
    // left to right within a row. Allocates nothing.
    template <class F>
    void ForEachTile(F&& f) const;

private:
    void Grow(Vec3i cell);
    std::size_t IndexOf(Vec3i cell) const;
    bool InArea(Vec3i cell) const;

    Vec2i areaOrigin{};  // lowest cell of the stored area
    Vec2i areaSize{};
    std::vector<const Tile*> cells;  // row by row from the bottom row of the area
    mutable CellBox bounds{};
    mutable bool boundsDirty = false;
};

template <class F>
void Tilemap::ForEachTile(F&& f) const {
    for (int32_t y = areaSize.y - 1; y >= 0; --y)
        for (int32_t x = 0; x < areaSize.x; ++x)
            if (const Tile* tile = cells[static_cast<std::size_t>(y * areaSize.x + x)])
                f(Vec3i{areaOrigin.x + x, areaOrigin.y + y, 0}, *tile);
}
