// What the drawing backend draws a component as. The drawable classes pass their kind to
// Component's constructor (subclasses inherit it), so the engine and the backend tell them
// apart by a tag instead of casting every component they meet.
#pragma once

#include <cstdint>

enum class DrawKind : uint8_t {
    None,     // not drawn
    Sprite,   // SpriteRenderer: the world, seen by cameras
    Tilemap,  // TilemapRenderer: the world, seen by cameras
    Camera,
    Canvas,   // the root of a UI tree
    Image,    // drawn inside its canvas's tree
    Label,    // drawn inside its canvas's tree
};
