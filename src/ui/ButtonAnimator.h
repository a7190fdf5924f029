// Gives a button its press: when the pointer goes down on it, the button's press clip plays,
// then its sound. A button hidden mid-press (a switch swapping its controls, a popup closing)
// is back at its resting scale when it shows again.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/PointerHandler.h"
#include "sound/AudioClipEnum.h"

class Button;
class ClipPlayer;
struct Clip;

class ButtonAnimator : public Component, public PointerHandler {
public:
    ButtonAnimator(ClipPlayer* anim = nullptr, int32_t elementIndex = 0, Button* button = nullptr,
                   AudioClipEnum audioClipEnum = AudioClipEnum::BUTTON_CLICK_SFX)
        : elementIndex(elementIndex), anim(anim), button(button), audioClipEnum(audioClipEnum) {}

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& data) override;

    const Clip* ClickAnimation() const { return clickAnimation; }

private:
    void PlayClickAnimation();
    void PlayClickSFX();
    const Clip* GetClipByIndex() const;

    int32_t elementIndex;
    ClipPlayer* anim;

public:
    Button* button;
    AudioClipEnum audioClipEnum;

private:
    const Clip* clickAnimation = nullptr;
    std::string clickAnimationName;
    Vec3 restScale{1, 1, 1};
};
