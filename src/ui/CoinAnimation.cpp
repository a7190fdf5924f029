/*
 * Shows a coin with its sound and default clip, then hides it after a set time.
 */
#include "ui/CoinAnimation.h"

#include "platform/GameObject.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioSource.h"

void CoinAnimation::Awake() {
    duration = animationClip ? animationClip->length : 0.0f;
    audioSource = GetComponent<AudioSource>();
}

void CoinAnimation::Start() {
    if (audioSource) audioSource->clip = audioClip;
}

void CoinAnimation::SoundPlay() {
    if (audioSource) audioSource->Play();
}

Routine CoinAnimation::AnimationPlay() {
    if (coin) coin->SetActive(true);
    SoundPlay();
    if (anim && anim->DefaultClip()) anim->Play(anim->DefaultClip()->name);
    // The wait is the length of animationClip, not of the default clip played above; without an
    // animationClip it is 0.
    co_await WaitSeconds{duration};
    if (coin) coin->SetActive(false);
}
