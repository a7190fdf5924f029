#include "platform/audio/AudioDevice.h"

#include <algorithm>

#include "platform/Time.h"

VoiceId NullAudioDevice::Play(const AudioClip& clip, float, bool loop, const std::string& source) {
    const VoiceId id = nextVoice++;
    // A clip of unknown length plays for one frame, unless it loops.
    const double endsAt = loop ? -1.0 : now + clip.length;
    voices.push_back({id, endsAt, clip.name, source});
    Record(AudioRecord::Kind::Play, clip.name, source, loop);
    return id;
}

void NullAudioDevice::Stop(VoiceId voice) {
    const auto found = std::find_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.id == voice; });
    if (found == voices.end()) return;
    Record(AudioRecord::Kind::Stop, found->clip, found->source, false);
    voices.erase(found);
}

bool NullAudioDevice::IsPlaying(VoiceId voice) const {
    return std::any_of(voices.begin(), voices.end(), [&](const Voice& v) { return v.id == voice; });
}

void NullAudioDevice::Update(const Time& time) {
    now = time.unscaledTime;
    frame = time.frameCount;
    std::erase_if(voices, [&](const Voice& v) { return v.endsAt >= 0 && v.endsAt <= now; });
}

void NullAudioDevice::Record(AudioRecord::Kind kind, const std::string& clip, const std::string& source, bool loop) {
    if (records.size() == RECORD_LIMIT) records.pop_front();
    records.push_back({kind, frame, source, clip, loop});
}
