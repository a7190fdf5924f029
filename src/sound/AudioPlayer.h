// Plays all sound of the game: the music on its own source and the short effects, named by
// AudioClipEnum, on an interface source and an in-game source. Two switches, effects and
// music, follow the player's sound settings. It sits on the shell's persistent object, so the
// music plays on from the title into the game and back.
#pragma once

#include "platform/Component.h"
#include "sound/AudioClipEnum.h"
#include "sound/SFXTable.h"

class AudioSource;

class AudioPlayer : public Component {
public:
    SFXTable table;                    // bound to the engine's clips
    AudioSource* BGM_Audio = nullptr;  // the music; its clip is the music track
    AudioSource* UIAudio = nullptr;
    AudioSource* InGameAudio = nullptr;
    bool sfxOn = true;
    bool bgmOn = true;

    // Takes both switches from the registered preference manager and starts or stops the
    // music; with no manager registered, changes nothing.
    void Initialize();

    void PlaySFX(AudioClipEnum audioClipEnum);          // interface sound, while effects are on
    void PlayInGameSound(AudioClipEnum audioClipEnum);  // in-game sound, while effects are on
    void PlaySUB_BGMSound(AudioClipEnum audioClipEnum); // over the music, while the music is on
    void PlayBGMSound();                                // starts the music; music on
    void StopBGMSound();                                // while on: stops it; music off

private:
    void PlayOnce(AudioSource* source, AudioClipEnum key) const;
};
