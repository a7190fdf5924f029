// Draws a sprite at its object's transform in the world, tinted by `color`. Sprites are drawn
// by sorting layer, then order in layer, then (for a camera with a custom sort axis) by their
// distance along that axis, then in creation order.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "platform/math/Math.h"
#include "platform/render/Sprite.h"

class SpriteRenderer : public Component {
public:
    SpriteRenderer() : Component(DrawKind::Sprite) {}
    explicit SpriteRenderer(const Sprite* sprite) : Component(DrawKind::Sprite), sprite(sprite) {}

    const Sprite* sprite = nullptr;
    Rgba color{1, 1, 1, 1};
    int32_t sortingLayer = 0;   // higher layers draw on top
    int32_t sortingOrder = 0;   // within a layer, higher orders draw on top
    bool flipX = false;
    bool flipY = false;
};
