// Every sound of the asset folder (.wav and .ogg), by name. Loading reads only the headers
// (for the lengths); the audio device decodes what it plays.
#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/audio/AudioClip.h"

class AudioLibrary {
public:
    // Indexes every .wav and .ogg under `folder`; throws AssetError naming a file that is not
    // a whole WAV or Ogg Vorbis file (unreadable or cut short). A missing folder is an empty
    // library.
    void LoadFolder(const std::filesystem::path& folder);

    const AudioClip* Find(std::string_view name) const;
    const AudioClip& Require(std::string_view name, std::string_view where) const;
    const AudioClip& Add(AudioClip clip);
    const std::deque<AudioClip>& All() const { return clips; }

private:
    std::deque<AudioClip> clips;
    std::unordered_map<std::string, const AudioClip*> byName;
};

// The length in seconds of a WAV (RIFF PCM) or Ogg Vorbis file; false if unreadable or cut
// short (a WAV with fewer samples than its data chunk declares, an Ogg file whose last page is
// cut or does not end the stream).
bool ReadSoundLength(const std::filesystem::path& file, double& seconds);
