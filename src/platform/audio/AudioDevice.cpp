/*
 * Keeps the silent device's books: a list of voices that end by the clock, and a ring of Play and
 * Stop records. Update stores the frame's time and number, and later Play and Stop calls use them
 * as the present moment. Names are cut to one capacity for voices and records alike, so storing
 * one needs no allocation.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>

#include "platform/Time.h"

namespace {

// The longest start of `name` of at most `capacity` bytes that does not cut a UTF-8
// character in two (a cut name still reads as text in the QA dump's JSON).
std::string_view Cut(std::string_view name, std::size_t capacity) {
    if (name.size() <= capacity) return name;
    // name[size] is the first byte left out. If it continues a character, step back to that
    // character's lead byte: with a capacity of 47 and a two-byte character at bytes 46 and 47, 46
    // bytes are kept.
    std::size_t size = capacity;
    while (size > 0 && (static_cast<unsigned char>(name[size]) & 0xc0) == 0x80) --size;
    return name.substr(0, size);
}

}  // namespace

AudioRecords::AudioRecords() : ring(LIMIT) {
    for (AudioRecord& record : ring) {
        record.source.reserve(NAME_CAPACITY);
        record.clip.reserve(NAME_CAPACITY);
    }
}

void AudioRecords::Add(AudioRecord::Kind kind, uint64_t frame, std::string_view source, std::string_view clip,
                       bool loop) {
    // In a full ring this is the oldest record's slot: with `first` 5 and `count` 256 it is 261 %
    // 256 = 5, and `first` then moves to 6.
    AudioRecord& record = ring[(first + count) % LIMIT];
    if (count == LIMIT)
        first = (first + 1) % LIMIT;
    else
        ++count;
    record.kind = kind;
    record.frame = frame;
    record.source.assign(Cut(source, NAME_CAPACITY));  // within the reserved capacity: no allocation
    record.clip.assign(Cut(clip, NAME_CAPACITY));
    record.loop = loop;
}

AudioName::AudioName(std::string_view name) {
    const std::string_view cut = Cut(name, text.size());
    std::copy(cut.begin(), cut.end(), text.begin());
    size = static_cast<uint8_t>(cut.size());
}

NullAudioDevice::NullAudioDevice() { voices.reserve(VOICES); }

// Counts what is in the list, so a voice past its end still takes a place until the next Update.
int NullAudioDevice::VoicesOf(const AudioName& clip) const {
    return static_cast<int>(
        std::count_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.clip.View() == clip.View(); }));
}

VoiceId NullAudioDevice::Play(const AudioClip& clip, float, bool loop, const std::string& source) {
    const AudioName name(clip.name);
    if (VoicesOf(name) >= VOICES_PER_CLIP) return 0;
    const VoiceId id = nextVoice++;
    // A clip of unknown length plays for one frame, unless it loops.
    const double endsAt = loop ? -1.0 : now + clip.length;
    voices.push_back({id, endsAt, name, AudioName(source)});
    records.Add(AudioRecord::Kind::Play, frame, source, clip.name, loop);
    return id;
}

void NullAudioDevice::Stop(VoiceId voice) {
    const auto found = std::find_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.id == voice; });
    if (found == voices.end()) return;
    // Recorded before the erase, because both views point into the voice.
    records.Add(AudioRecord::Kind::Stop, frame, found->source.View(), found->clip.View(), false);
    voices.erase(found);
}

bool NullAudioDevice::IsPlaying(VoiceId voice) const {
    return std::any_of(voices.begin(), voices.end(), [&](const Voice& v) { return v.id == voice; });
}

void NullAudioDevice::Update(const Time& time) {
    now = time.unscaledTime;
    frame = time.frameCount;
    // Voices that run out leave no Stop record; only a call to Stop writes one. Loops carry -1 and
    // are passed over.
    std::erase_if(voices, [&](const Voice& v) { return v.endsAt >= 0 && v.endsAt <= now; });
}
