/*
 * Picks the camera to view through and converts points between world units and screen pixels. Both
 * conversions use the same two rectangles, the world area shown and the viewport in pixels, and
 * carry a point's fraction across one onto the other, so in x and y they are inverses while both
 * have area. Nothing is cached, so a moved camera or resized screen counts at the next call.
 */
#include "platform/render/Camera.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

Camera* Camera::Main(const Engine& engine) {
    Camera* first = nullptr;
    for (const auto& object : engine.Objects()) {
        if (object->IsDestroyPending() || !object->ActiveInHierarchy()) continue;
        Camera* camera = object->GetComponent<Camera>();
        if (!camera || !camera->Enabled()) continue;
        if (object->tag == "MainCamera") return camera;
        // Only a fallback: the search goes on, since a tagged camera later in the list still wins.
        if (!first) first = camera;
    }
    return first;
}

Rect Camera::PixelRect(const Screen& screen) const {
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::Aspect(const Screen& screen) const {
    const Rect pixels = PixelRect(screen);
    return pixels.width > 0 && pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
}

Rect Camera::WorldRect(const Screen& screen) const {
    const Vec3 centre = GetTransform().Position();
    // orthographicSize is half the height: 5 on a 1600 × 800 viewport shows 10 units by 20.
    const float height = 2 * orthographicSize;
    const float width = height * Aspect(screen);
    return {centre.x - width / 2, centre.y - height / 2, width, height};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world, const Screen& screen) const {
    const Rect view = WorldRect(screen);
    const Rect pixels = PixelRect(screen);
    // A view without area would divide by zero below.
    if (view.width <= 0 || view.height <= 0) return pixels.Center();
    return {pixels.x + (world.x - view.x) / view.width * pixels.width,
            pixels.y + (world.y - view.y) / view.height * pixels.height};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 pixel, const Screen& screen) const {
    const Rect view = WorldRect(screen);
    const Rect pixels = PixelRect(screen);
    if (pixels.width <= 0 || pixels.height <= 0) return {view.Center().x, view.Center().y, 0};
    return {view.x + (pixel.x - pixels.x) / pixels.width * view.width,
            view.y + (pixel.y - pixels.y) / pixels.height * view.height, 0};
}
