// Plays sound from its object. `Play` starts the source's own clip (looping if `loop`) and
// replaces what the source was playing; `PlayOneShot` plays a clip once on top, without
// stopping or cutting anything the source plays. Disabling the source stops its own clip;
// one-shots play out.
#pragma once

#include "platform/Component.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"

class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(const AudioClip* clip) : clip(clip) {}

    const AudioClip* clip = nullptr;
    bool loop = false;
    bool playOnAwake = false;  // starts playing when enabled
    float volume = 1;

    void Play();
    void Stop();
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
    bool IsPlaying() const;
    // The engine changed its sound device from `from` to `to`: a looping clip still sounding
    // goes on there from its start (music after a restored run); anything else is let go.
    void MoveVoice(AudioDevice& from, AudioDevice& to);

    void OnEnable() override;
    void OnDisable() override;

private:
    VoiceId voice = 0;
};
