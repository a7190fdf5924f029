// An orthographic camera: shows the world rectangle of height 2 × orthographicSize around
// its object's position, inside its viewport (a rectangle in 0..1 of the screen). Before it
// draws, the whole screen is cleared to clearColor, so what lies outside the viewport shows
// as bars of that colour.
#pragma once

#include "platform/Component.h"
#include "platform/Screen.h"
#include "platform/math/Math.h"
#include "platform/render/Rect.h"

enum class TransparencySortMode { Default, CustomAxis };

class Camera : public Component {
public:
    Camera() : Component(DrawKind::Camera) {}

    float orthographicSize = 5;
    Rect rect{0, 0, 1, 1};          // viewport, in 0..1 of the screen from its bottom-left
    Rgba clearColor{0, 0, 0, 1};
    int32_t depth = 0;              // cameras draw in increasing depth
    // With CustomAxis, sprites of equal layer and order are drawn by their distance along
    // the axis: the larger the distance, the further back (drawn first).
    TransparencySortMode transparencySortMode = TransparencySortMode::Default;
    Vec3 transparencySortAxis{0, 0, 1};

    // The camera tagged "MainCamera" (active first), else the first active camera; or nullptr.
    static Camera* Main(const Engine& engine);

    // The viewport in pixels of `screen`.
    Rect PixelRect(const Screen& screen) const;
    // Width ÷ height of the viewport in pixels (1 for an empty screen).
    float Aspect(const Screen& screen) const;
    // The world rectangle the camera shows.
    Rect WorldRect(const Screen& screen) const;
    // Screen pixels (origin bottom-left) of a world point, and back (z of the result is 0).
    Vec2 WorldToScreenPoint(Vec3 world, const Screen& screen) const;
    Vec3 ScreenToWorldPoint(Vec2 pixel, const Screen& screen) const;
};
