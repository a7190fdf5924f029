// The cat beside the lane: its moods are clips behind the animator triggers "Touch", "Sleep"
// and "Idle", fired by controls or a mood cycle of the scene.
#pragma once

#include <string_view>

#include "platform/Component.h"

class Animator;

class CatAppearance : public Component {
public:
    explicit CatAppearance(Animator* animator = nullptr) : animator(animator) {}

    Animator* animator = nullptr;
    const std::string_view touch = "Touch";
    const std::string_view sleep = "Sleep";
    const std::string_view idle = "Idle";

    void TouchAnimation();
    void SleepAnimation();
    void IdleAnimation();

private:
    void Fire(std::string_view trigger);
};
