/*
 * Fires the cat's animator triggers and eases the fur's colour to match. Fire sets the start, the
 * goal and a fade of 0; Update advances the fade until it reaches tintFade and then rests.
 */
#include "effects/CatAppearance.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/anim/Animator.h"
#include "platform/render/SpriteRenderer.h"

namespace {
Rgba Mix(const Rgba& a, const Rgba& b, float s) {
    // Linear in all four channels: halfway from awake to asleep, red goes from 1 to 0.89.
    return {a.r + (b.r - a.r) * s, a.g + (b.g - a.g) * s, a.b + (b.b - a.b) * s, a.a + (b.a - a.a) * s};
}
}  // namespace

void CatAppearance::Start() {
    from = target = awakeTint;
    // A full fade means no ease is running, so Update leaves the fur alone until a mood changes
    // the tint.
    fade = tintFade;
    if (fur) fur->color = awakeTint;
}

// A mood starts its ease from the colour the fur shows now, even halfway through another ease.
void CatAppearance::Fire(std::string_view trigger) {
    if (animator) animator->SetTrigger(trigger);
    const Rgba next = trigger == sleep ? sleepTint : awakeTint;
    // Touch and Idle share the awake tint, so going from one to the other doesn't restart a
    // running ease.
    if (next == target) return;
    from = fur ? fur->color : target;
    target = next;
    fade = 0;
}

void CatAppearance::Update() {
    if (!fur || fade >= tintFade) return;
    fade = std::min(tintFade, fade + static_cast<float>(GetEngine().GetTime().deltaTime));
    // The last step assigns the target itself, so no rounding error stays in the colour.
    fur->color = fade < tintFade ? Mix(from, target, fade / tintFade) : target;
}

void CatAppearance::TouchAnimation() { Fire(touch); }
void CatAppearance::SleepAnimation() { Fire(sleep); }
void CatAppearance::IdleAnimation() { Fire(idle); }
