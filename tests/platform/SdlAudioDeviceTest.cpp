// The SDL_mixer sound device on SDL's dummy audio driver (no sound card): voices play, stop
// and end on their own, and an old voice id never touches the sound that reused its channel.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/SdlAudioDevice.h"
#include "support/TempDir.h"

namespace {

// A mono 16-bit 44.1 kHz WAV of `seconds` of silence.
void WriteWav(const std::filesystem::path& file, double seconds) {
    // Each sample is one 16-bit value, so 5 seconds give 220500 samples and 441000 bytes of data.
    const uint32_t rate = 44100, samples = static_cast<uint32_t>(rate * seconds), bytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for
    // the data chunk's header, then the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    // Format 1 is plain PCM; the next field is the channel count.
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    const std::string silence(bytes, '\0');
    out.write(silence.data(), bytes);
}

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL picks its audio driver when audio is initialised, so this has to be set before Open.
        // The last argument replaces a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        device = SdlAudioDevice::Open(error);
        // A skip in SetUp also keeps the test body from running, so the tests can use the device
        // without a null check.
        if (!device) GTEST_SKIP() << "no audio device: " << error;
        // Five seconds of sound outlast the checks, so a voice that is no longer playing was
        // stopped and did not just run out.
        WriteWav(sounds / "long.wav", 5);
        clip.name = "long";
        clip.file = sounds / "long.wav";
        clip.id = 0;
    }

    // Members are destroyed in reverse order, so the device goes before the folder holding the
    // files it plays.
    TempDir sounds;
    std::unique_ptr<SdlAudioDevice> device;
    AudioClip clip;
};

TEST_F(SdlAudioDeviceTest, StoppingOneVoiceLeavesTheOthersPlaying) {
    const VoiceId a = device->Play(clip, 1, true, "a");
    const VoiceId b = device->Play(clip, 0.5f, false, "b");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(device->IsPlaying(a));
    EXPECT_TRUE(device->IsPlaying(b));
    device->Stop(a);
    EXPECT_FALSE(device->IsPlaying(a));
    EXPECT_TRUE(device->IsPlaying(b));
}

TEST_F(SdlAudioDeviceTest, AStaleVoiceIdNeverStopsTheSoundThatReusedItsChannel) {
    const VoiceId old = device->Play(clip, 1, false, "old");
    device->Stop(old);
    const VoiceId reused = device->Play(clip, 1, false, "new");  // most likely the same channel
    ASSERT_NE(reused, 0u);
    EXPECT_NE(reused, old);
    // The old id must miss even when its channel is busy again; otherwise this call would silence
    // the new sound.
    device->Stop(old);
    EXPECT_FALSE(device->IsPlaying(old));
    EXPECT_TRUE(device->IsPlaying(reused));
    device->Stop(0);  // no voice: nothing happens
    EXPECT_TRUE(device->IsPlaying(reused));
}

TEST_F(SdlAudioDeviceTest, AClipThatCannotBeDecodedPlaysNoVoice) {
    AudioClip broken;
    broken.name = "broken";
    broken.file = sounds / "broken.wav";
    broken.id = 1;
    // The temporary stream is closed at the end of this statement, so the text is in the file
    // before Play opens it.
    std::ofstream(broken.file) << "not a sound";
    EXPECT_EQ(device->Play(broken, 1, false, "x"), 0u);
    // The second try checks that a failed load is not remembered as a playable sound.
    EXPECT_EQ(device->Play(broken, 1, false, "x"), 0u);
}

TEST_F(SdlAudioDeviceTest, OneClipSoundsInAtMostItsVoicesAtOnce) {
    const int limit = AudioDevice::VOICES_PER_CLIP;
    std::vector<VoiceId> voices;
    // Refused plays return 0 and are not collected, so the vector ends up holding just the voices
    // that were granted. The 20 tries must be at least the limit for the count below to match.
    for (int i = 0; i < 20; ++i)
        if (const VoiceId voice = device->Play(clip, 1, false, "InGameAudio")) voices.push_back(voice);
    ASSERT_EQ(static_cast<int>(voices.size()), limit);
    for (const VoiceId voice : voices) EXPECT_TRUE(device->IsPlaying(voice));

    WriteWav(sounds / "other.wav", 1);
    AudioClip other;
    other.name = "other";
    other.file = sounds / "other.wav";
    other.id = 1;
    EXPECT_NE(device->Play(other, 1, false, "InGameAudio"), 0u);  // another clip is not held back

    // Stopping one voice frees one place: the next play takes it, and the one after that is
    // refused because the clip is at its limit again.
    device->Stop(voices.front());
    const VoiceId again = device->Play(clip, 1, false, "InGameAudio");
    EXPECT_NE(again, 0u);
    EXPECT_TRUE(device->IsPlaying(again));
    EXPECT_EQ(device->Play(clip, 1, false, "InGameAudio"), 0u);
}

}  // namespace
