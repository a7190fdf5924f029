// The sound table: sound-effect names to clips, read from assets/game/SFXTable.json. Rows
// name their clip by its name under assets/sounds; Bind looks the names up in a sound
// library, so a clip that is missing stops the start with the file and the row.
#pragma once

#include <string>
#include <vector>

#include "sound/SFXSO.h"

class AudioLibrary;
class JsonAsset;

class SFXTable {
public:
    std::vector<SFXSO> Table;

    // The first row, in table order, for `key`; nullptr if none.
    const SFXSO* Get(AudioClipEnum key) const;

    // Reads the rows {"audioClipEnum": "BUTTON_CLICK_SFX", "audioClip": "button_click"} of the
    // array "/Table"; the clips stay unbound. Throws AssetError naming the file and the field.
    static SFXTable FromJson(const JsonAsset& asset);
    // A copy whose rows point at the clips of `sounds`. Throws AssetError
    // ("FILE: /Table/N/audioClip: no sound named 'x' in assets/sounds") for a missing clip.
    SFXTable Bind(const AudioLibrary& sounds) const;

    const std::vector<std::string>& ClipNames() const { return clipNames; }

private:
    std::string source;                  // the file the rows came from, for errors
    std::vector<std::string> clipNames;  // per row
};
