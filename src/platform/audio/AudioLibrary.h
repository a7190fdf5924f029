// Every sound of the asset folder (.wav and .ogg), by name. Loading reads only the headers
// (for the lengths); the audio device decodes what it plays.
#pragma once

#include <filesystem>

#include "platform/AssetLibrary.h"
#include "platform/audio/AudioClip.h"

// Find, Require (AssetError "<where>: no sound named '<name>'"), Add and All come from
// AssetLibrary.
class AudioLibrary : public AssetLibrary<AudioClip, &AudioClip::name> {
public:
    AudioLibrary() : AssetLibrary("no sound named") {}

    // Indexes every .wav and .ogg under `folder`; throws AssetError naming a file that is not
    // a whole WAV or Ogg Vorbis file (unreadable or cut short). A missing folder is an empty
    // library.
    void LoadFolder(const std::filesystem::path& folder);
};

// The length in seconds of a WAV (RIFF PCM) or Ogg Vorbis file; false if unreadable or cut
// short (a WAV with fewer samples than its data chunk declares, an Ogg file whose last page is
// cut or does not end the stream).
bool ReadSoundLength(const std::filesystem::path& file, double& seconds);
