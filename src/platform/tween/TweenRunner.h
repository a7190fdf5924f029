// The engine's tweens, advanced once per frame in frame step 3 (after the routines), in
// scaled time. A tween is never stopped by game logic or by deactivating its object; it is
// bound to one life of its target's scene object and is dropped, without its completion,
// when that object (or a parent) is destroyed, returned to its pool or taken from its pool
// (see platform/tween/PooledLife.h). So a completion never acts on a destroyed object or on
// a later life of a pooled one.
//
// Timing: a tween made during a frame first moves in the next frame; it reaches its target
// in the frame its duration of scaled time is over (a 0-duration tween in the next frame),
// lands exactly on the target, then runs its completion. Tweens made by a completion start
// the same way. Slots are pooled: once enough are reserved, a frame allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/tween/Tween.h"

class Engine;
class GameObject;
class Graphic;
class RectTransform;
class SpriteRenderer;
class Transform;

class TweenRunner {
public:
    explicit TweenRunner(Engine& engine) : engine(engine) {}
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // Moves the transform's world position to `world`.
    TweenId MoveTo(Transform& target, Vec3 world, TweenDef def = {});
    // Moves a UI rectangle's anchoredPosition to `anchored` (canvas units of its parent).
    TweenId MoveAnchoredTo(RectTransform& target, Vec2 anchored, TweenDef def = {});
    // Moves a UI rectangle so that its pivot lands on the screen point `pixel` (pixels, origin
    // bottom-left). The point is taken into the parent rectangle's space (RectTransform::Place)
    // once, when the tween starts. Refused (an error line, an empty id) for a rectangle that
    // is not laid out on a canvas.
    TweenId MoveToScreenPoint(RectTransform& target, Vec2 pixel, TweenDef def = {});
    // Fades a colour (every channel, alpha included) to `color`.
    TweenId FadeTo(SpriteRenderer& target, Rgba color, TweenDef def = {});
    TweenId FadeTo(Graphic& target, Rgba color, TweenDef def = {});

    bool IsRunning(TweenId id) const;
    const Tween* Find(TweenId id) const;
    std::size_t Count() const;

    // Drops every tween of `object` and of its children, without their completions.
    void DropFor(const GameObject& object);

    // Frame step 3.
    void Advance();

    void Reserve(std::size_t count);

private:
    TweenId Add(TweenKind kind, void* target, const GameObject& object, const float* from, const float* to,
                TweenDef def);
    void Kill(uint32_t index);
    static void Apply(Tween& tween, float share, bool done);

    Engine& engine;
    std::vector<Tween> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<TweenId> order;  // running tweens in start order; dead entries until compaction
    int passDepth = 0;
};
