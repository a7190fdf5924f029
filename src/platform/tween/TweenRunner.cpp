/*
 * Runs tweens out of a pool of reusable slots and writes their values straight into transforms, UI
 * rectangles, sprites and graphics. Each public move or fade takes a snapshot of the current value
 * and the target as four floats and hands them to Add, which fills a slot and appends its id to a
 * start-ordered list. Advance walks that list, applies each due tween and retires it through Kill.
 * Ids pair a slot index with a generation, so list entries and callers' ids go stale by themselves
 * when a slot is freed.
 */
#include "platform/tween/TweenRunner.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {

// With a duration of 0.25, an elapsed time of 0.24999995 already counts as finished instead of
// costing one more frame.
constexpr double EPSILON = 1e-7;  // absorbs the clock's rounding, as the routines do

// All four floats are filled even for a Vec2 or Vec3, because Add copies all four whatever the
// kind.
void Store(float* out, float a, float b, float c, float d) {
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = d;
}
void Store(float* out, Vec3 v) { Store(out, v.x, v.y, v.z, 0); }
void Store(float* out, Vec2 v) { Store(out, v.x, v.y, 0, 0); }
void Store(float* out, Rgba c) { Store(out, c.r, c.g, c.b, c.a); }

float Lerp(float a, float b, float share) { return a + (b - a) * share; }

Rgba ColorAt(const Tween& t, float share, bool done) {
    // The end value is copied, not interpolated: a + (b - a) can miss b in float arithmetic. It is
    // not clamped either.
    if (done) return {t.to[0], t.to[1], t.to[2], t.to[3]};
    // An overshooting curve must not leave the colour range.
    const auto channel = [&](int i) { return std::clamp(Lerp(t.from[i], t.to[i], share), 0.0f, 1.0f); };
    return {channel(0), channel(1), channel(2), channel(3)};
}

}  // namespace

TweenId TweenRunner::MoveTo(Transform& target, Vec3 world, TweenDef def) {
    float from[4], to[4];
    Store(from, target.Position());
    Store(to, world);
    return Add(TweenKind::Position, &target, target.GetGameObject(), from, to, std::move(def));
}

TweenId TweenRunner::MoveAnchoredTo(RectTransform& target, Vec2 anchored, TweenDef def) {
    float from[4], to[4];
    Store(from, target.anchoredPosition);
    Store(to, anchored);
    return Add(TweenKind::AnchoredPosition, &target, target.GetGameObject(), from, to, std::move(def));
}

// On refusal the definition is discarded and its completion never runs; the returned id has
// generation 0, which Find rejects.
TweenId TweenRunner::MoveToScreenPoint(RectTransform& target, Vec2 pixel, TweenDef def) {
    const auto anchored = target.AnchoredPositionAt(pixel);
    if (!anchored) {
        Log::Error("Cannot move '" + target.GetGameObject().name + "' to a screen point: it is not on a canvas");
        return {};
    }
    return MoveAnchoredTo(target, *anchored, std::move(def));
}

TweenId TweenRunner::FadeTo(SpriteRenderer& target, Rgba color, TweenDef def) {
    float from[4], to[4];
    Store(from, target.color);
    Store(to, color);
    return Add(TweenKind::SpriteColor, &target, target.GetGameObject(), from, to, std::move(def));
}

TweenId TweenRunner::FadeTo(Graphic& target, Rgba color, TweenDef def) {
    float from[4], to[4];
    Store(from, target.color);
    Store(to, color);
    return Add(TweenKind::GraphicColor, &target, target.GetGameObject(), from, to, std::move(def));
}

// `target` loses its type here, so `kind` must name exactly the pointer type passed in; Apply
// casts back by kind alone. Other tweens on the same value are left running, and the one started
// last writes last in each frame.
TweenId TweenRunner::Add(TweenKind kind, void* target, const GameObject& object, const float* from,
                         const float* to, TweenDef def) {
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    const Time& clock = engine.GetTime();
    // Taken only after emplace_back, which may move the slots and leave earlier references
    // dangling. A reused slot keeps the generation Kill gave it; all its other fields are
    // overwritten below.
    Tween& t = slots[index];
    t.kind = kind;
    t.ease = def.ease;
    t.alive = true;
    t.target = target;
    t.object = object.Handle();
    std::copy(from, from + 4, t.from);
    std::copy(to, to + 4, t.to);
    t.startTime = clock.time;
    t.sinceFrame = clock.frameCount;
    t.duration = def.duration;
    t.onComplete = std::move(def.onComplete);
    const TweenId id{index, t.generation};
    order.push_back(id);
    return id;
}

// Leaves the slot's entry in `order`, so it can be called while Advance is walking that list. A
// second call on a dead slot does nothing, which keeps an index from entering freeSlots twice.
void TweenRunner::Kill(uint32_t index) {
    Tween& t = slots[index];
    if (!t.alive) return;
    t.alive = false;
    t.onComplete.Reset();
    t.target = nullptr;
    // Makes old ids stale: after slot 3 goes from generation 1 to 2, id {3, 1} no longer matches.
    // On wrap-around 0 is skipped, as it never names a tween.
    if (++t.generation == 0) t.generation = 1;
    freeSlots.push_back(index);
}

// The pointer is good only until the next tween is added, which may move the slots or reuse this
// one.
const Tween* TweenRunner::Find(TweenId id) const {
    if (id.generation == 0 || id.index >= slots.size()) return nullptr;
    const Tween& t = slots[id.index];
    return t.alive && t.generation == id.generation ? &t : nullptr;
}

bool TweenRunner::IsRunning(TweenId id) const { return Find(id) != nullptr; }

std::size_t TweenRunner::Count() const { return slots.size() - freeSlots.size(); }

void TweenRunner::Reserve(std::size_t count) {
    slots.reserve(count);
    freeSlots.reserve(count);
    order.reserve(count);
}

void TweenRunner::DropFor(const GameObject& object) {
    for (Tween& t : slots) {
        if (!t.alive) continue;
        const GameObject* owner = engine.Resolve(t.object);
        // Tweens whose object no longer resolves are swept out as well. Kill does not resize
        // `slots`, so the loop's reference stays valid.
        if (!owner || owner->transform.IsChildOf(object.transform))
            Kill(static_cast<uint32_t>(&t - slots.data()));
    }
}

// The caller must have resolved the tween's object first, since `target` is a raw pointer used
// without a check.
void TweenRunner::Apply(Tween& t, float share, bool done) {
    switch (t.kind) {
        case TweenKind::Position: {
            const Vec3 to{t.to[0], t.to[1], t.to[2]};
            const Vec3 at = done ? to : Vec3{Lerp(t.from[0], to.x, share), Lerp(t.from[1], to.y, share),
                                             Lerp(t.from[2], to.z, share)};
            static_cast<Transform*>(t.target)->SetPosition(at);
            break;
        }
        case TweenKind::AnchoredPosition: {
            const Vec2 to{t.to[0], t.to[1]};
            static_cast<RectTransform*>(t.target)->anchoredPosition =
                done ? to : Vec2{Lerp(t.from[0], to.x, share), Lerp(t.from[1], to.y, share)};
            break;
        }
        case TweenKind::SpriteColor: static_cast<SpriteRenderer*>(t.target)->color = ColorAt(t, share, done); break;
        case TweenKind::GraphicColor: static_cast<Graphic*>(t.target)->color = ColorAt(t, share, done); break;
    }
}

void TweenRunner::Advance() {
    const Time& clock = engine.GetTime();
    // A completion may call Advance again; only the outermost pass compacts `order`, so the
    // indices of the passes around it stay valid.
    ++passDepth;
    const std::size_t count = order.size();  // tweens made during the pass wait for the next frame
    for (std::size_t i = 0; i < count; ++i) {
        const TweenId id = order[i];
        if (!Find(id)) continue;
        Tween& t = slots[id.index];
        if (t.sinceFrame >= clock.frameCount) continue;
        if (!engine.Resolve(t.object)) {  // destroyed, or its scene unloaded
            Kill(id.index);
            continue;
        }
        const double elapsed = clock.time - t.startTime;
        // Testing the duration first also keeps a zero from reaching the division below.
        const bool done = t.duration <= 0 || elapsed + EPSILON >= t.duration;
        float share = done ? 1.0f : Evaluate(t.ease, static_cast<float>(elapsed / t.duration));
        // Reduced motion: a UI rectangle gets there sooner and waits for the tween's end.
        if (!done && t.kind == TweenKind::AnchoredPosition && engine.GetPresentation().reduceMotion) {
            const double shortened = t.duration * Presentation::REDUCED_MOTION_SHARE;
            // `done` still follows the full duration, so the completion is not brought forward. A
            // shortened time of 0 takes the first branch and is never divided by.
            share = elapsed >= shortened ? 1.0f : Evaluate(t.ease, static_cast<float>(elapsed / shortened));
        }
        Apply(t, share, done);
        if (!done) continue;
        // Moved out first: the completion may start tweens, which can move the slots.
        TweenCallback completion = std::move(t.onComplete);
        // Freed before the completion runs, so the id already reads as not running there and a new
        // tween may take the slot. `t` must not be used from here on.
        Kill(id.index);
        if (completion) completion();
    }
    --passDepth;
    if (passDepth > 0) return;
    // remove_if keeps the survivors in start order.
    order.erase(std::remove_if(order.begin(), order.end(), [this](TweenId id) { return !Find(id); }), order.end());
}
