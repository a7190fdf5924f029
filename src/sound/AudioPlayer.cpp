#include "sound/AudioPlayer.h"

#include "platform/audio/AudioSource.h"
#include "sound/PlayerPrefManager.h"

void AudioPlayer::PlayOnce(AudioSource* source, AudioClipEnum key) const {
    const SFXSO* row = table.Get(key);
    if (!row || !row->audioClip || !source) return;
    source->PlayOneShot(*row->audioClip);
}

void AudioPlayer::PlaySFX(AudioClipEnum audioClipEnum) {
    if (sfxOn) PlayOnce(UIAudio, audioClipEnum);
}

void AudioPlayer::PlayInGameSound(AudioClipEnum audioClipEnum) {
    if (sfxOn) PlayOnce(InGameAudio, audioClipEnum);
}

void AudioPlayer::PlaySUB_BGMSound(AudioClipEnum audioClipEnum) {
    if (bgmOn) PlayOnce(BGM_Audio, audioClipEnum);
}

void AudioPlayer::PlayBGMSound() {
    if (BGM_Audio) BGM_Audio->Play();
    bgmOn = true;
}

void AudioPlayer::StopBGMSound() {
    if (!bgmOn) return;
    if (BGM_Audio) BGM_Audio->Stop();
    bgmOn = false;
}

void AudioPlayer::Initialize() {
    // No manager is a normal case here (a scene without sound settings): nothing changes.
    const PlayerPrefManager* prefs = PlayerPrefManager::Instance;
    if (!prefs) return;
    sfxOn = prefs->EffectSound() == static_cast<int32_t>(OnOff::ON);
    if (prefs->BGSound() == static_cast<int32_t>(OnOff::ON)) {
        PlayBGMSound();
    } else {
        // Stopped even if the music was not playing: a source the scene started by itself
        // (play on awake) must fall silent too.
        if (BGM_Audio) BGM_Audio->Stop();
        bgmOn = false;
    }
}
