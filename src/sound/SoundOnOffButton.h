// The on-screen switch for one sound (music or effects): shows the control that matches the
// stored state, and pressing it switches to the other state, stores it and tells the audio
// player.
#pragma once

#include "platform/Component.h"
#include "sound/AudioType.h"

class Button;

class SoundOnOffButton : public Component {
public:
    SoundOnOffButton(Button* onButton, Button* offButton, AudioType audioType)
        : OnButton(onButton), OffButton(offButton), audioType(audioType) {}

    Button* OnButton;   // shown while this sound is on; pressing it turns the sound off
    Button* OffButton;  // shown while this sound is off; pressing it turns the sound on
    AudioType audioType;

    void Awake() override;
    void Start() override;

    // Shows the control of the registered manager's value; with no manager, changes nothing.
    void Init();

private:
    void OnSound();
    void OffSound();
    void Show(bool on);
};
