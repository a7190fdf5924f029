// The recording audio device of headless runs and tests: what it keeps of the calls it gets
// (the QA dump and the tests read it) and how it cuts long names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Time.h"
#include "platform/audio/AudioDevice.h"

namespace {

AudioClip Clip(const std::string& name, double length = 1) {
    AudioClip clip;
    clip.name = name;
    clip.length = length;
    return clip;
}

std::vector<std::string> Clips(const NullAudioDevice& device) {
    std::vector<std::string> clips;
    for (const AudioRecord& record : device.Records()) clips.push_back(record.clip);
    return clips;
}

TEST(NullAudioDeviceTest, RecordsKeepTheNewestCallsOldestFirst) {
    NullAudioDevice device;
    Time time;
    time.frameCount = 7;
    device.Update(time);
    const VoiceId music = device.Play(Clip("theme"), 1, true, "BGM_Audio");
    device.Play(Clip("click"), 1, false, "UIAudio");
    device.Stop(music);
    ASSERT_EQ(device.Records().size(), 3u);
    const AudioRecord& stop = device.Records().back();
    EXPECT_EQ(stop.kind, AudioRecord::Kind::Stop);
    EXPECT_EQ(stop.clip, "theme");
    EXPECT_EQ(stop.source, "BGM_Audio");
    EXPECT_EQ(stop.frame, 7u);
    EXPECT_TRUE(device.Records().front().loop);
    EXPECT_EQ(Clips(device), (std::vector<std::string>{"theme", "click", "theme"}));

    // Past the limit the oldest go first.
    const std::size_t limit = NullAudioDevice::RECORD_LIMIT;
    for (std::size_t i = 0; i < limit + 5; ++i) device.Play(Clip("c" + std::to_string(i)), 1, false, "InGameAudio");
    ASSERT_EQ(device.Records().size(), limit);
    EXPECT_EQ(device.Records().front().clip, "c5");
    EXPECT_EQ(device.Records().back().clip, "c" + std::to_string(limit + 4));
    std::vector<std::string> newestFirst;
    for (auto it = device.Records().rbegin(); it != device.Records().rend() && newestFirst.size() < 3; ++it)
        newestFirst.push_back(it->clip);
    EXPECT_EQ(newestFirst, (std::vector<std::string>{"c" + std::to_string(limit + 4), "c" + std::to_string(limit + 3),
                                                     "c" + std::to_string(limit + 2)}));

    device.ClearRecords();
    EXPECT_TRUE(device.Records().empty());
    device.Play(Clip("after"), 1, false, "UIAudio");
    EXPECT_EQ(Clips(device), std::vector<std::string>{"after"});
}

TEST(NullAudioDeviceTest, LongNamesAreCutWithoutSplittingACharacter) {
    const std::size_t capacity = AudioRecords::NAME_CAPACITY;
    const std::string e = "\xc3\xa9";  // é, two bytes
    struct Case {
        const char* what;
        std::string name;
        std::string kept;
    };
    const Case cases[] = {
        {"short", "slime_die", "slime_die"},
        {"exactly the capacity", std::string(capacity, 'a'), std::string(capacity, 'a')},
        {"one byte over", std::string(capacity + 1, 'a'), std::string(capacity, 'a')},
        {"a two-byte character across the end", std::string(capacity - 1, 'a') + e, std::string(capacity - 1, 'a')},
        {"a two-byte character that just fits", std::string(capacity - 2, 'a') + e, std::string(capacity - 2, 'a') + e},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NullAudioDevice device;
        const VoiceId voice = device.Play(Clip(c.name), 1, true, c.name);
        device.Stop(voice);
        ASSERT_EQ(device.Records().size(), 2u);
        for (const AudioRecord& record : device.Records()) {
            EXPECT_EQ(record.clip, c.kept);
            EXPECT_EQ(record.source, c.kept);
        }
    }
}

// Twenty starts of one clip in one frame (twenty slimes on traps) sound as a few voices; a
// voice that ends or is stopped makes room again, and other clips are never held back.
TEST(NullAudioDeviceTest, OneClipSoundsInAtMostItsVoicesAtOnce) {
    const int limit = AudioDevice::VOICES_PER_CLIP;
    NullAudioDevice device;
    Time time;
    device.Update(time);
    const AudioClip splat = Clip("slime_die", 0.36), chime = Clip("trap_repair", 0.5);
    std::vector<VoiceId> voices;
    for (int i = 0; i < 20; ++i)
        if (const VoiceId voice = device.Play(splat, 1, false, "InGameAudio")) voices.push_back(voice);
    EXPECT_EQ(static_cast<int>(voices.size()), limit);
    EXPECT_EQ(Clips(device), std::vector<std::string>(static_cast<std::size_t>(limit), "slime_die"));
    EXPECT_NE(device.Play(chime, 1, false, "InGameAudio"), 0u);

    device.Stop(voices.front());
    EXPECT_NE(device.Play(splat, 1, false, "InGameAudio"), 0u);  // the stopped voice's place
    EXPECT_EQ(device.Play(splat, 1, false, "InGameAudio"), 0u);

    time.unscaledTime = 0.4;  // every splat has played out
    time.frameCount = 24;
    device.Update(time);
    device.ClearRecords();
    for (int i = 0; i < 20; ++i) device.Play(splat, 1, false, "InGameAudio");
    EXPECT_EQ(Clips(device), std::vector<std::string>(static_cast<std::size_t>(limit), "slime_die"));
}

// A loop counts as a voice of its clip for as long as it plays.
TEST(NullAudioDeviceTest, ALoopHoldsAVoiceOfItsClipUntilStopped) {
    NullAudioDevice device;
    std::vector<VoiceId> loops;
    for (int i = 0; i < AudioDevice::VOICES_PER_CLIP; ++i) loops.push_back(device.Play(Clip("hum"), 1, true, "a"));
    Time later;
    later.unscaledTime = 100;
    device.Update(later);
    EXPECT_EQ(device.Play(Clip("hum"), 1, false, "b"), 0u);
    device.Stop(loops.back());
    EXPECT_NE(device.Play(Clip("hum"), 1, false, "b"), 0u);
}

}  // namespace
