// A popup's sound mark: names an effect for the popup it sits on and plays nothing itself,
// also when the popup shows, so a layout may carry it without changing what is heard.
#pragma once

#include "platform/Component.h"
#include "sound/AudioClipEnum.h"

class PopUpSound : public Component {
public:
    explicit PopUpSound(AudioClipEnum audioClipEnum = AudioClipEnum::BUTTON_CLICK_SFX) : audioClipEnum(audioClipEnum) {}

    AudioClipEnum AudioClip() const { return audioClipEnum; }

    void OnEnable() override;

private:
    AudioClipEnum audioClipEnum;
};
