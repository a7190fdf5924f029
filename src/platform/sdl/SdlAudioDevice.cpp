/*
 * Plays clips on a fixed set of mixer channels and hands out voice ids that expire when their
 * channel is reused. Play checks the clip's voice limit, fetches the decoded sound from a cache,
 * starts it on a free channel and raises that channel's generation. Stop and IsPlaying first match
 * the id against the current generation, so an outdated id has no effect.
 */
#include "platform/sdl/SdlAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace {

// voice = generation × CHANNELS + channel + 1 (never 0)
VoiceId MakeVoice(uint32_t generation, int channel) {
    // Channel 5 in generation 2 gives 2 × 32 + 5 + 1 = 70.
    return generation * SdlAudioDevice::CHANNELS + static_cast<uint32_t>(channel) + 1;
}

}  // namespace

// Each failure undoes what was started before it, as no device exists yet whose destructor could
// do so.
std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start audio: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("cannot open the audio device: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(CHANNELS);
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    device->opened = true;
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!opened) return;
    // Playback stops before the chunks are freed, and the chunks are freed before the mixer
    // closes.
    Mix_HaltChannel(-1);
    for (Decoded& decoded : chunks)
        if (decoded.chunk) Mix_FreeChunk(decoded.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::Chunk(const AudioClip& clip) {
    if (clip.id >= chunks.size()) chunks.resize(clip.id + 1);
    Decoded& decoded = chunks[clip.id];
    if (!decoded.tried) {
        // Marked before decoding, so a clip that fails is not read again: later plays get null
        // without another warning.
        decoded.tried = true;
        // The file is opened and closed here: SDL_mixer does not close it when decoding fails.
        SDL_RWops* file = clip.file.empty() ? nullptr : SDL_RWFromFile(clip.file.string().c_str(), "rb");
        if (file) {
            decoded.chunk = Mix_LoadWAV_RW(file, 0);
            SDL_RWclose(file);
        }
        if (!decoded.chunk)
            Log::Warning("sound '" + clip.name + "': cannot decode " + clip.file.string() + ": " + Mix_GetError());
    }
    return decoded.chunk;
}

// A channel keeps its clip name after the sound ends, so only channels still playing count.
int SdlAudioDevice::VoicesOf(const AudioName& clip) const {
    int count = 0;
    for (int channel = 0; channel < CHANNELS; ++channel)
        if (Mix_Playing(channel) != 0 && channelClips[static_cast<std::size_t>(channel)].View() == clip.View()) ++count;
    return count;
}

VoiceId SdlAudioDevice::Play(const AudioClip& clip, float volume, bool loop, const std::string&) {
    const AudioName name(clip.name);
    // Checked before decoding, so a refused play does no file work. A result of 0 means that no
    // voice was started.
    if (VoicesOf(name) >= VOICES_PER_CLIP) return 0;
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= CHANNELS) return 0;  // every channel is busy
    channelClips[static_cast<std::size_t>(channel)] = name;
    // Volume is limited to 0..1 and scaled to the mixer's range: 0.5 becomes 64 of 128.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    uint32_t& generation = generations[static_cast<std::size_t>(channel)];
    // Wraps before the id could overflow 32 bits. It restarts at 1 because generation 0 marks a
    // channel that has not been used.
    if (++generation > (UINT32_MAX - CHANNELS) / CHANNELS) generation = 1;
    return MakeVoice(generation, channel);
}

// Reverses MakeVoice: for 70, 69 % 32 is channel 5 and 69 / 32 is generation 2. The channel is
// written even when the result is false.
bool SdlAudioDevice::Owns(VoiceId voice, int& channel) const {
    if (voice == 0) return false;
    channel = static_cast<int>((voice - 1) % CHANNELS);
    return generations[static_cast<std::size_t>(channel)] == (voice - 1) / CHANNELS;
}

void SdlAudioDevice::Stop(VoiceId voice) {
    int channel = 0;
    if (Owns(voice, channel)) Mix_HaltChannel(channel);
}

bool SdlAudioDevice::IsPlaying(VoiceId voice) const {
    int channel = 0;
    return Owns(voice, channel) && Mix_Playing(channel) != 0;
}
