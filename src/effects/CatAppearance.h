// The cat beside the lane: its moods are clips behind the animator triggers "Touch", "Sleep"
// and "Idle", fired by controls or a mood cycle of the scene. The fur's tint belongs to the
// appearance, not to the clips: asleep the cat turns dusky, awake its own colour, and a change
// of mood eases the tint over `tintFade` seconds, so the fur never swaps colour from one frame
// to the next.
#pragma once

#include <string_view>

#include "platform/Component.h"
#include "platform/math/Math.h"

class Animator;
class SpriteRenderer;

class CatAppearance : public Component {
public:
    explicit CatAppearance(Animator* animator = nullptr, SpriteRenderer* fur = nullptr)
        : animator(animator), fur(fur) {}

    Animator* animator = nullptr;
    SpriteRenderer* fur = nullptr;    // the cat's sprite, whose colour is the tint
    Rgba awakeTint{1, 1, 1, 1};
    Rgba sleepTint{0.78f, 0.8f, 0.95f, 1};
    float tintFade = 0.6f;            // seconds from one mood's tint to the next
    const std::string_view touch = "Touch";
    const std::string_view sleep = "Sleep";
    const std::string_view idle = "Idle";

    void TouchAnimation();
    void SleepAnimation();
    void IdleAnimation();

    void Start() override;
    void Update() override;

    // The tint the fur eases toward: the sleeping or the awake one.
    Rgba TargetTint() const { return target; }

private:
    void Fire(std::string_view trigger);

    Rgba from{1, 1, 1, 1};
    Rgba target{1, 1, 1, 1};
    float fade = 0;  // seconds into the current ease
};
