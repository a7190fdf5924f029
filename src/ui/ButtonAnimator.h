// Gives a button its press: when the pointer goes down on it, the button's press clip plays,
// then its sound.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/ui/PointerHandler.h"
#include "shell/AudioClipEnum.h"

class Button;
class ClipPlayer;
struct Clip;

class ButtonAnimator : public Component, public PointerHandler {
public:
    ButtonAnimator(ClipPlayer* anim = nullptr, int32_t elementIndex = 0, Button* button = nullptr,
                   AudioClipEnum audioClipEnum = AudioClipEnum::BUTTON_CLICK_SFX)
        : elementIndex(elementIndex), anim(anim), button(button), audioClipEnum(audioClipEnum) {}

    void Awake() override;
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
};
