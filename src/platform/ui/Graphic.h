// A drawable UI element on a canvas: its object's RectTransform gives the place. The drawn
// colour is color × tint (a button's hover and pressed looks set the tint, so game code
// can keep its own colour). A raycast target can receive pointer events.
#pragma once

#include "platform/Component.h"
#include "platform/math/Math.h"

class Graphic : public Component {
public:
    Graphic() = default;

    Rgba color{1, 1, 1, 1};
    Rgba tint{1, 1, 1, 1};
    bool raycastTarget = true;

    Rgba DrawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

protected:
    explicit Graphic(DrawKind kind) : Component(kind) {}
};
