// A UI image: a sprite stretched over its RectTransform, tinted, and cut by a fill amount
// (0..1) along a fill direction, for gauges.
#pragma once

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

enum class FillMethod { None, Horizontal, Vertical };

class Image : public Graphic {
public:
    Image() : Graphic(DrawKind::Image) {}
    explicit Image(const Sprite* sprite) : Graphic(DrawKind::Image), sprite(sprite) {}

    const Sprite* sprite = nullptr;  // nullptr: a plain rectangle of the colour
    FillMethod fillMethod = FillMethod::None;
    bool fillFromEnd = false;        // fill from the right (or top) instead of the left (bottom)
    float fillAmount = 1;            // 0..1; only with a fill method
    bool preserveAspect = false;     // fit the sprite inside the rectangle, keeping its shape
};
