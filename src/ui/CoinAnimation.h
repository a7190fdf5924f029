// A coin shown on the screen for the length of its clip, with its sound.
#pragma once

#include "platform/Component.h"
#include "sound/AudioClipEnum.h"

class AudioSource;
class ClipPlayer;
class GameObject;
struct AudioClip;
struct Clip;

class CoinAnimation : public Component {
public:
    // Plain pointers that the constructor copies one by one. The class declares no destructor that
    // would delete them, and each may be left null.
    struct Fields {
        GameObject* coin = nullptr;
        const Clip* animationClip = nullptr;
        ClipPlayer* anim = nullptr;
        const AudioClip* audioClip = nullptr;
    };
    CoinAnimation() = default;
    // Only these four pointers come from outside. The sound kind starts as BUTTON_CLICK_SFX, the
    // source as null and the duration as 0.
    explicit CoinAnimation(Fields fields)
        : coin(fields.coin), animationClip(fields.animationClip), anim(fields.anim), audioClip(fields.audioClip) {}

    GameObject* coin = nullptr;
    const Clip* animationClip = nullptr;
    ClipPlayer* anim = nullptr;
    AudioClipEnum audioClipEnum = AudioClipEnum::BUTTON_CLICK_SFX;
    const AudioClip* audioClip = nullptr;
    AudioSource* audioSource = nullptr;

    void Awake() override;
    void Start() override;

    Routine AnimationPlay();
    void SoundPlay();

    float Duration() const { return duration; }

private:
    // Read from outside through Duration(), which gives 0 until a value is set.
    float duration = 0;
};
