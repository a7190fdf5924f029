// One row of the sound table: which clip sounds for a sound-effect name.
#pragma once

#include "sound/AudioClipEnum.h"

struct AudioClip;

struct SFXSO {
    AudioClipEnum audioClipEnum = AudioClipEnum::BUTTON_CLICK_SFX;
    const AudioClip* audioClip = nullptr;
};
