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
    // Drawing hints for a sprite whose size or tint changes all the time (a crowd's squash
    // and stretch, a fade). With sizeStep > 0 the drawn scale is rounded to steps of that size
    // (0.02: 2 % of the sprite's own size) and with tintSteps > 0 each channel of the colour to
    // that many steps, so the frames show a few sizes and tints, each of which a renderer can
    // keep a ready copy of. 0: drawn exactly (the edges snapped to whole pixels, so sprites
    // that meet in the world meet on the screen). What is simulated never changes.
    float sizeStep = 0;
    int32_t tintSteps = 0;
};
