// The walkable cells a navigation mesh is built from: a grid in the world's x-y plane, cell
// (0, 0) at the bottom left, columns to the right (+x) and rows upward (+y).
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

struct NavGrid {
    int32_t width = 0;   // columns
    int32_t height = 0;  // rows
    float cellSize = 4;  // world units per side of a square cell
    Vec2 origin{};       // world position of the bottom-left corner of cell (0, 0)
    std::vector<uint8_t> walkable;  // one flag per cell, row by row from row 0: index row * width + column

    NavGrid() = default;
    NavGrid(int32_t width, int32_t height, float cellSize, Vec2 origin, bool allWalkable = true)
        : width(width), height(height), cellSize(cellSize), origin(origin),
          walkable(static_cast<std::size_t>(width > 0 && height > 0 ? width * height : 0), allWalkable ? 1 : 0) {}

    bool Contains(Vec2i cell) const { return cell.x >= 0 && cell.y >= 0 && cell.x < width && cell.y < height; }
    bool IsWalkable(Vec2i cell) const { return Contains(cell) && walkable[Index(cell)] != 0; }
    void SetWalkable(Vec2i cell, bool value) {
        if (Contains(cell)) walkable[Index(cell)] = value ? 1 : 0;
    }
    std::size_t Index(Vec2i cell) const { return static_cast<std::size_t>(cell.y * width + cell.x); }

    Vec3 CellCenter(Vec2i cell) const {
        return {origin.x + (static_cast<float>(cell.x) + 0.5f) * cellSize,
                origin.y + (static_cast<float>(cell.y) + 0.5f) * cellSize, 0};
    }
    // The cell a world point lies in (points on a shared edge belong to the upper/right cell);
    // may be outside the grid.
    Vec2i CellAt(Vec3 world) const {
        const auto index = [this](float offset) {
            const float cells = std::floor(offset / cellSize);
            return static_cast<int32_t>(cells < -1.0e9f ? -1.0e9f : cells > 1.0e9f ? 1.0e9f : cells);
        };
        return {index(world.x - origin.x), index(world.y - origin.y)};
    }
};
