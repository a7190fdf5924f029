// The seam between audio sources and a sound device. A voice is one playing clip; a source
// keeps the voice of its main clip and lets one-shot voices play on by themselves.
// NullAudioDevice plays nothing but records every call and ends voices after their clip's
// length, so headless runs and tests see what would have sounded. Recording allocates
// nothing once the device exists: the records are a ring made with the device, and their
// names are copied into buffers of fixed capacity (longer names are cut).
//
// Voices per clip: every device lets at most VOICES_PER_CLIP voices of one clip (known by its
// name) sound at once. A play past that is refused: it returns no voice, and the recording
// device records nothing, so twenty slimes dying in one frame sound as three, not as one loud
// burst. Other clips are not held back by it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

struct Time;

using VoiceId = uint32_t;  // 0 is no voice

class AudioDevice {
public:
    // The most voices of one clip sounding at once, loops included. Three copies of a short
    // clip still read as "several at once"; more only add loudness, and they would take the
    // mixer's channels from the other sounds.
    static constexpr int VOICES_PER_CLIP = 3;

    virtual ~AudioDevice() = default;
    // Starts the clip; `source` names the playing object (for logs and records). Returns 0
    // (no voice) when VOICES_PER_CLIP voices of the clip are sounding or it cannot play.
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
    std::string source;  // at most AudioRecords::NAME_CAPACITY bytes
    std::string clip;    // the same
    bool loop = false;
};

// The most recent records, oldest first, in a ring of fixed size: the newest record replaces
// the oldest once it is full. Every record's strings get their full capacity when the ring is
// made, so writing a record reuses them.
class AudioRecords {
public:
    static constexpr std::size_t LIMIT = 256;
    // Bytes kept of a name; a longer one is cut at the last whole UTF-8 character that fits.
    static constexpr std::size_t NAME_CAPACITY = 47;

    class Iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = AudioRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = const AudioRecord*;
        using reference = const AudioRecord&;

        Iterator() = default;
        reference operator*() const { return (*records)[position]; }
        pointer operator->() const { return &(*records)[position]; }
        Iterator& operator++() { ++position; return *this; }
        Iterator operator++(int) { Iterator was = *this; ++position; return was; }
        Iterator& operator--() { --position; return *this; }
        Iterator operator--(int) { Iterator was = *this; --position; return was; }
        bool operator==(const Iterator& other) const { return position == other.position; }

    private:
        friend class AudioRecords;
        Iterator(const AudioRecords* records_, std::size_t position_) : records(records_), position(position_) {}
        const AudioRecords* records = nullptr;
        std::size_t position = 0;  // 0 is the oldest record
    };
    using const_iterator = Iterator;
    using const_reverse_iterator = std::reverse_iterator<Iterator>;

    AudioRecords();

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    // The i-th record, 0 the oldest.
    const AudioRecord& operator[](std::size_t i) const { return ring[(first + i) % LIMIT]; }
    const AudioRecord& front() const { return (*this)[0]; }
    const AudioRecord& back() const { return (*this)[count - 1]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, count}; }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    void Add(AudioRecord::Kind kind, uint64_t frame, std::string_view source, std::string_view clip, bool loop);
    void Clear() { first = count = 0; }

private:
    std::vector<AudioRecord> ring;  // LIMIT records
    std::size_t first = 0, count = 0;
};

// A clip or source name cut to the records' capacity, in a buffer of its own: a device keeps
// one per voice (to count the voices of a clip, to name a stop) without allocating.
struct AudioName {
    std::array<char, AudioRecords::NAME_CAPACITY> text{};
    uint8_t size = 0;
    AudioName() = default;
    explicit AudioName(std::string_view name);
    std::string_view View() const { return {text.data(), size}; }
};

class NullAudioDevice final : public AudioDevice {
public:
    VoiceId Play(const AudioClip& clip, float volume, bool loop, const std::string& source) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void Update(const Time& time) override;
    const char* Name() const override { return "null"; }

    NullAudioDevice();

    // The most recent calls, oldest first (at most RECORD_LIMIT).
    const AudioRecords& Records() const { return records; }
    void ClearRecords() { records.Clear(); }
    static constexpr std::size_t RECORD_LIMIT = AudioRecords::LIMIT;

private:
    struct Voice {
        VoiceId id;
        double endsAt;  // real seconds; < 0 loops until stopped
        AudioName clip;
        AudioName source;
    };

    int VoicesOf(const AudioName& clip) const;

    std::vector<Voice> voices;  // room for VOICES made with the device; grows past that if it must
    static constexpr std::size_t VOICES = 256;
    AudioRecords records;
    VoiceId nextVoice = 1;
    double now = 0;
    uint64_t frame = 0;
};
