// An axis-aligned rectangle: x, y is the bottom-left corner.
#pragma once

#include "platform/math/Math.h"

// The edges belong to the rectangle, so Contains accepts a point on the border, and one of zero
// size still contains its own corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool operator==(const Rect&) const = default;
};
