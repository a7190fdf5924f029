// Draws the Tilemap of its object: what the drawing backend needs to know (sorting layer and
// order, like a SpriteRenderer, and a tint), and the cells to draw with their world
// rectangles. Each tile's sprite is stretched over its cell's rectangle.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/math/Math.h"
#include "platform/render/Rect.h"
#include "platform/tilemap/Tilemap.h"

class TilemapRenderer : public Component {
public:
    TilemapRenderer() : Component(DrawKind::Tilemap) {}

    int32_t sortingLayer = 0;  // higher layers draw on top
    int32_t sortingOrder = 0;  // within a layer, higher orders draw on top
    Rgba color{1, 1, 1, 1};

    // Calls f(const Rect& world, const Sprite& sprite) for every painted cell whose tile has a
    // sprite, from the top row down (back to front) and left to right. Allocates nothing.
    template <class F>
    void ForEachDrawn(F&& f) const {
        const Tilemap* map = GetComponent<Tilemap>();
        if (!map) return;
        const Vec2 size = map->cellSize;
        const Vec3 origin = map->CellToWorld({0, 0, 0});
        map->ForEachTile([&](Vec3i cell, const Tile& tile) {
            if (!tile.sprite) return;
            f(Rect{origin.x + static_cast<float>(cell.x) * size.x, origin.y + static_cast<float>(cell.y) * size.y,
                   size.x, size.y},
              *tile.sprite);
        });
    }
};
