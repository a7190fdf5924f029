/*
 * Plays a clip and a sound when the pointer goes down. Awake picks the clip by its position in the
 * player's list; without one the press still sounds.
 */
#include "ui/ButtonAnimator.h"

#include "platform/Registry.h"
#include "platform/Transform.h"
#include "sound/AudioPlayer.h"
#include "sound/OutGameManager.h"
#include "ui/ClipPick.h"

const Clip* ButtonAnimator::GetClipByIndex() const { return ClipPick::ByIndex(anim, elementIndex); }

void ButtonAnimator::Awake() {
    clickAnimation = GetClipByIndex();
    clickAnimationName = clickAnimation ? clickAnimation->name : std::string();
    // Taken at wake-up as the scale that OnDisable puts back.
    restScale = GetTransform().localScale;
}

// The press clip stops where it was when the button goes; its scale must not stay behind.
void ButtonAnimator::OnDisable() {
    if (clickAnimation) GetTransform().localScale = restScale;
}

void ButtonAnimator::OnPointerDown(const PointerEventData&) {
    PlayClickAnimation();
    PlayClickSFX();
}

void ButtonAnimator::PlayClickAnimation() {
    if (clickAnimation && anim) anim->Play(clickAnimationName);
}

void ButtonAnimator::PlayClickSFX() {
    OutGameManager* shell = RequireInstance(OutGameManager::Instance, "OutGameManager", "the button's sound");
    // A missing shell or audio player only costs the sound, as the clip has already been started.
    if (shell && shell->AudioPlayer()) shell->AudioPlayer()->PlaySFX(audioClipEnum);
}
