/*
 * Each source owns at most one device voice, kept as a handle in which 0 means none. Play stops
 * the old voice before storing the new one, and Stop clears the handle. One-shots discard theirs,
 * so nothing here can stop them later.
 */
#include "platform/audio/AudioSource.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

void AudioSource::Play() {
    if (!clip) return;
    AudioDevice& device = GetEngine().Audio();
    if (voice) device.Stop(voice);
    voice = device.Play(*clip, volume, loop, GetGameObject().name);
}

void AudioSource::Stop() {
    if (!voice) return;
    GetEngine().Audio().Stop(voice);
    voice = 0;
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    GetEngine().Audio().Play(oneShot, volume * volumeScale, false, GetGameObject().name);
}

bool AudioSource::IsPlaying() const { return voice && GetEngine().Audio().IsPlaying(voice); }

void AudioSource::MoveVoice(AudioDevice& from, AudioDevice& to) {
    if (!voice) return;
    const bool sounding = from.IsPlaying(voice);
    from.Stop(voice);
    // The handle belongs to the old device, so it is replaced or zeroed.
    voice = sounding && loop && clip ? to.Play(*clip, volume, loop, GetGameObject().name) : 0;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }
