// What there is to draw: every camera, canvas, sprite renderer and tile map renderer that is
// active and enabled, so a backend draws without searching the scene. The engine enters a
// drawable component as it becomes active and enabled and takes it out as it stops (disabled,
// its object or a parent deactivated, destroyed). Each list is kept in creation order, by
// object and then by component within an object: the order a walk over the objects meets
// them in, which is the last tie-breaker of the drawing order.
#pragma once

#include <cstddef>
#include <vector>

class Camera;
class Canvas;
class Component;

class DrawRegistry {
public:
    // Room for a full lane, so entering allocates nothing once a run is under way.
    static constexpr std::size_t WORLD_CAPACITY = 2048;
    static constexpr std::size_t CAMERA_CAPACITY = 8;
    static constexpr std::size_t CANVAS_CAPACITY = 16;

    DrawRegistry();

    // Sprite and tile map renderers together (GetDrawKind() tells them apart).
    const std::vector<const Component*>& World() const { return world; }
    const std::vector<const Camera*>& Cameras() const { return cameras; }
    // Nested canvases too; only a root canvas is drawn on its own (IsDrawn).
    const std::vector<const Canvas*>& Canvases() const { return canvases; }

    // Whether a listed component shows in this frame: it is active and enabled, its object is
    // not waiting to be destroyed, a sprite renderer has a sprite, and a canvas is a root (its
    // parent is no UI object; a nested canvas is drawn as part of its parent's tree).
    static bool IsDrawn(const Component& component);

    // Called by the engine as a component becomes active and enabled, and as it stops being
    // so. Components that are not drawn on their own are ignored.
    void Enter(const Component& component);
    void Leave(const Component& component);

private:
    // Calls change(list, component) with the list the component's kind belongs in, typed as
    // that list holds it; a kind that is not drawn on its own belongs in none.
    template <class Change>
    void WithList(const Component& component, Change change);

    std::vector<const Component*> world;
    std::vector<const Camera*> cameras;
    std::vector<const Canvas*> canvases;
};
