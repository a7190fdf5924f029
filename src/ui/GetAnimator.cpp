/*
 * Awake looks up the clip at the element index and keeps its name; a later request plays it by
 * that name, or does nothing without a clip.
 */
#include "ui/GetAnimator.h"

#include "ui/ClipPick.h"

const Clip* GetAnimator::GetClipByIndex() const { return ClipPick::ByIndex(anim, elementIndex); }

void GetAnimator::Awake() {
    clickAnimation = GetClipByIndex();
    clickAnimationName = clickAnimation ? clickAnimation->name : std::string();
}

void GetAnimator::PlayAnimationWithSound() { PlayGetAnimation(); }

void GetAnimator::PlayGetAnimation() {
    if (clickAnimation && anim) anim->Play(clickAnimationName);
}
