/*
 * Runs one effect from placement to its return to the pool. Awake caches the clip and its length,
 * Initialize places the object and sets the deadline, and Update releases it when that has passed.
 * Initialize relies on the values from Awake, so the object must have woken first.
 */
#include "effects/WorldEffectAnimation.h"

#include "platform/Engine.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void WorldEffectAnimation::Awake() {
    anim = GetComponent<ClipPlayer>();
    // GetDuration also fills animClip, which Place needs later.
    duration = GetDuration();
}

const Clip* WorldEffectAnimation::GetClip() const {
    if (!anim || anim->Clips().empty()) return nullptr;
    return anim->Clips().front();
}

// A template without a clip shows for no time (its maker reports it once).
float WorldEffectAnimation::GetDuration() {
    animClip = GetClip();
    return animClip ? animClip->length : 0.0f;
}

// A null sprite leaves the present picture as it is.
void WorldEffectAnimation::Initialize(Vec3 position, float multiple, const Sprite* sprite) {
    Place(position);
    if (sprite) {
        if (spriteRenderer) spriteRenderer->sprite = sprite;
        if (picture) picture->sprite = sprite;
    }
    HideSelf(multiple);
}

void WorldEffectAnimation::Initialize(Vec3 position, float multiple) {
    Place(position);
    HideSelf(multiple);
}

void WorldEffectAnimation::Place(Vec3 position) {
    // A canvas object lives in screen space, so the world point is projected first; without a main
    // camera it stays where it was. Other objects take the world position directly.
    if (auto* rect = GetComponent<RectTransform>()) {
        const Engine& engine = GetEngine();
        if (const Camera* camera = Camera::Main(engine))
            rect->SetScreenPoint(camera->WorldToScreenPoint(position, engine.GetScreen()));
    } else {
        GetTransform().SetPosition(position);
    }
    // A clip that moves the object starts from where it was when it played: start it again
    // from the new place.
    if (anim && animClip && !animClip->offset.empty() && anim->IsActiveAndEnabled()) anim->Play(animClip->name);
}

void WorldEffectAnimation::HideSelf(float multiple) {
    const Time& clock = GetEngine().GetTime();
    const float stay = duration * multiple;
    // At time 10, a clip of 0.5 with a multiple of 2 hides at 11. A negative stay counts as 0.
    hideAt = clock.time + (stay > 0 ? stay : 0.0f);
    shownFrame = clock.frameCount;
    showing = true;
}

void WorldEffectAnimation::Update() {
    if (!showing) return;
    const Time& clock = GetEngine().GetTime();
    // The frame test keeps even an effect of zero length until a later frame than the one it was
    // shown in. The small margin absorbs rounding in the clock.
    if (clock.frameCount > shownFrame && clock.time + 1e-7 >= hideAt) ReleaseObject();
}

void WorldEffectAnimation::ReleaseObject() {
    // Cleared before the object is handed back, so Update can't release it a second time. Without
    // a pool the object is only switched off.
    showing = false;
    if (pool)
        pool->Return(&GetGameObject());
    else
        GetGameObject().SetActive(false);
}
