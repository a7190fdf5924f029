// The seam between audio sources and a sound device. A voice is one playing clip; a source
// keeps the voice of its main clip and lets one-shot voices play on by themselves.
// NullAudioDevice plays nothing but records every call and ends voices after their clip's
// length, so headless runs and tests see what would have sounded.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

struct Time;

using VoiceId = uint32_t;  // 0 is no voice

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Starts the clip; `source` names the playing object (for logs and records).
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop, const std::string& source) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Once per frame (step 3), with the engine's clock.
    virtual void Update(const Time& time) = 0;
    virtual const char* Name() const = 0;
};

struct AudioRecord {
    enum class Kind { Play, Stop };
    Kind kind = Kind::Play;
    uint64_t frame = 0;
    std::string source;
    std::string clip;
    bool loop = false;
};

class NullAudioDevice final : public AudioDevice {
public:
    VoiceId Play(const AudioClip& clip, float volume, bool loop, const std::string& source) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void Update(const Time& time) override;
    const char* Name() const override { return "null"; }

    // The most recent calls, oldest first (at most RECORD_LIMIT).
    const std::deque<AudioRecord>& Records() const { return records; }
    void ClearRecords() { records.clear(); }
    static constexpr std::size_t RECORD_LIMIT = 256;

private:
    struct Voice {
        VoiceId id;
        double endsAt;  // real seconds; < 0 loops until stopped
        std::string clip;
        std::string source;
    };
    void Record(AudioRecord::Kind kind, const std::string& clip, const std::string& source, bool loop);

    std::vector<Voice> voices;
    std::deque<AudioRecord> records;
    VoiceId nextVoice = 1;
    double now = 0;
    uint64_t frame = 0;
};
