// Plays a "got it" clip on request (a reward shown on the screen). It plays no sound.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "sound/AudioClipEnum.h"

class ClipPlayer;
struct Clip;

class GetAnimator : public Component {
public:
    explicit GetAnimator(ClipPlayer* anim = nullptr, int32_t elementIndex = 0) : elementIndex(elementIndex), anim(anim) {}

    AudioClipEnum audioClipEnum = AudioClipEnum::BUTTON_CLICK_SFX;

    void Awake() override;
    void PlayAnimationWithSound();

    const Clip* ClickAnimation() const { return clickAnimation; }

private:
    void PlayGetAnimation();
    void PlaySFX() {}
    const Clip* GetClipByIndex() const;

    int32_t elementIndex;
    ClipPlayer* anim;
    const Clip* clickAnimation = nullptr;
    std::string clickAnimationName;
};
