#include "effects/CatAppearance.h"

#include "platform/anim/Animator.h"

void CatAppearance::Fire(std::string_view trigger) {
    if (animator) animator->SetTrigger(trigger);
}

void CatAppearance::TouchAnimation() { Fire(touch); }
void CatAppearance::SleepAnimation() { Fire(sleep); }
void CatAppearance::IdleAnimation() { Fire(idle); }
