/*
 * Keeps one layer as a dense row-major array over a rectangle of cells, with null for an empty
 * cell. Loading replaces that rectangle, and painting outside it goes through Grow, which rebuilds
 * the array for a larger one. Look-ups and painting share one area test and one index formula, so
 * origin, size and array must change together. Edits set a flag, and the next bounds query rescans
 * the cells.
 */
#include "platform/tilemap/Tilemap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/GameObject.h"
#include "platform/JsonAsset.h"
#include "platform/tilemap/TileMapAsset.h"

namespace {

// Works in double because the largest int32_t has no exact float. The floor comes before the cast,
// which truncates towards zero: -0.25 must give -1, not 0. Values out of range are clamped, since
// casting them would be undefined.
int32_t FloorToCell(float value) {
    const double floored = std::floor(static_cast<double>(value));
    constexpr double low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
    if (!(floored >= low)) return std::numeric_limits<int32_t>::min();  // also NaN
    if (floored > high) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(floored);
}

}  // namespace

void Tilemap::LoadLayer(const TileMapAsset& map, std::string_view layerName) {
    const TileLayer* layer = map.FindLayer(layerName);
    // Thrown before any member changes, so a failed load leaves the earlier tiles in place.
    if (!layer) throw AssetError(map.Name() + ": no tile layer named '" + std::string(layerName) + "'");
    cellSize = map.CellSize();
    areaOrigin = {0, 0};
    areaSize = {layer->width, layer->height};
    cells.assign(static_cast<std::size_t>(layer->width) * static_cast<std::size_t>(layer->height), nullptr);
    // With a height of 3, file row 0 fills cell row 2. Id 0 and unknown ids come back as null, an
    // empty cell.
    for (int32_t row = 0; row < layer->height; ++row)
        for (int32_t column = 0; column < layer->width; ++column)
            cells[IndexOf({column, layer->height - 1 - row, 0})] = map.FindTile(layer->IdAt(column, row));
    boundsDirty = true;
}

bool Tilemap::InArea(Vec3i cell) const {
    return cell.x >= areaOrigin.x && cell.y >= areaOrigin.y && cell.x - areaOrigin.x < areaSize.x &&
           cell.y - areaOrigin.y < areaSize.y;
}

std::size_t Tilemap::IndexOf(Vec3i cell) const {
    return static_cast<std::size_t>(cell.y - areaOrigin.y) * static_cast<std::size_t>(areaSize.x) +
           static_cast<std::size_t>(cell.x - areaOrigin.x);
}

const Tile* Tilemap::GetTile(Vec3i cell) const { return InArea(cell) ? cells[IndexOf(cell)] : nullptr; }

void Tilemap::SetTile(Vec3i cell, const Tile* tile) {
    if (!InArea(cell)) {
        if (!tile) return;
        Grow(cell);
    }
    cells[IndexOf(cell)] = tile;
    boundsDirty = true;
}

// The new area is the smallest rectangle holding the old one and the cell. From origin (0, 0) and
// size 3 × 2, painting (4, -1) gives origin (0, -1) and size 5 × 3, and the tile at index 5 moves
// to index 12.
void Tilemap::Grow(Vec3i cell) {
    const bool empty = areaSize.x <= 0 || areaSize.y <= 0;
    const Vec2i low = empty ? Vec2i{cell.x, cell.y}
                            : Vec2i{std::min(areaOrigin.x, cell.x), std::min(areaOrigin.y, cell.y)};
    const Vec2i high = empty ? Vec2i{cell.x, cell.y}
                             : Vec2i{std::max(areaOrigin.x + areaSize.x - 1, cell.x),
                                     std::max(areaOrigin.y + areaSize.y - 1, cell.y)};
    const Vec2i size{high.x - low.x + 1, high.y - low.y + 1};
    std::vector<const Tile*> grown(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y), nullptr);
    for (int32_t y = 0; y < areaSize.y; ++y)
        for (int32_t x = 0; x < areaSize.x; ++x) {
            const int32_t gx = areaOrigin.x + x - low.x, gy = areaOrigin.y + y - low.y;
            grown[static_cast<std::size_t>(gy * size.x + gx)] = cells[static_cast<std::size_t>(y * areaSize.x + x)];
        }
    cells = std::move(grown);
    areaOrigin = low;
    areaSize = size;
}

void Tilemap::ClearAllTiles() {
    // The area keeps its size, so repainting inside it needs no allocation.
    std::fill(cells.begin(), cells.end(), nullptr);
    boundsDirty = true;
}

int32_t Tilemap::TileCount() const {
    return static_cast<int32_t>(std::count_if(cells.begin(), cells.end(), [](const Tile* t) { return t != nullptr; }));
}

CellBox Tilemap::CellBounds() const {
    if (!boundsDirty) return bounds;
    boundsDirty = false;
    Vec2i low{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()};
    Vec2i high{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
    ForEachTile([&](Vec3i cell, const Tile&) {
        low = {std::min(low.x, cell.x), std::min(low.y, cell.y)};
        high = {std::max(high.x, cell.x), std::max(high.y, cell.y)};
    });
    // With no tile visited, low keeps its starting maximum and high its minimum, which selects the
    // empty box.
    bounds = low.x > high.x ? CellBox{} : CellBox{{low.x, low.y, 0}, {high.x - low.x + 1, high.y - low.y + 1, 1}};
    return bounds;
}

Vec3 Tilemap::CellToWorld(Vec3i cell) const {
    const Vec3 origin = GetTransform().Position();
    return {origin.x + static_cast<float>(cell.x) * cellSize.x, origin.y + static_cast<float>(cell.y) * cellSize.y,
            origin.z};
}

Vec3 Tilemap::GetCellCenterWorld(Vec3i cell) const {
    return CellToWorld(cell) + Vec3{cellSize.x * 0.5f, cellSize.y * 0.5f, 0};
}

Vec3i Tilemap::WorldToCell(Vec3 world) const {
    const Vec3 origin = GetTransform().Position();
    // A zero cell size gives cell 0 instead of a division by zero. With origin 10 and size 4, x =
    // 9 gives -0.25, so cell -1.
    const auto axis = [](float value, float from, float size) { return size == 0 ? 0 : FloorToCell((value - from) / size); };
    return {axis(world.x, origin.x, cellSize.x), axis(world.y, origin.y, cellSize.y), 0};
}
