// The sound device over SDL2_mixer (44.1 kHz stereo, 32 channels). Clips are decoded on
// their first play (WAV or Ogg Vorbis) and kept by clip id. A voice id names a channel and
// the generation of that channel's use, so a stale id (its sound ended and the channel was
// reused) never stops or reports someone else's sound. Each channel remembers the clip it
// was given, so the device can hold a clip to AudioDevice::VOICES_PER_CLIP voices.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr int CHANNELS = 32;

    // nullptr with `error` set when no audio device can be opened (no sound card).
    static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    VoiceId Play(const AudioClip& clip, float volume, bool loop, const std::string& source) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void Update(const Time&) override {}
    const char* Name() const override { return "sdl-mixer"; }

private:
    SdlAudioDevice() = default;
    Mix_Chunk* Chunk(const AudioClip& clip);
    bool Owns(VoiceId voice, int& channel) const;
    int VoicesOf(const AudioName& clip) const;

    struct Decoded {
        Mix_Chunk* chunk = nullptr;
        bool tried = false;
    };
    std::vector<Decoded> chunks;  // by clip id
    std::array<uint32_t, CHANNELS> generations{};
    std::array<AudioName, CHANNELS> channelClips{};  // the clip each channel was last given
    bool opened = false;
};
