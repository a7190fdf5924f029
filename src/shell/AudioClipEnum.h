// The names of the game's sound effects. Buttons and game code name a sound by this value;
// the sound table maps each to a clip. The values are stored in scene data: never renumber.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class AudioClipEnum : int32_t {
    BUTTON_CLICK_SFX = 0,
    WAVE_OPEN_SFX = 1,
    Merge_SFX = 2,
    MergeBlockMove_SFX = 3,
    SLIME_DIE_SFX = 4,
    GAEMOVER = 5,
};

// "BUTTON_CLICK_SFX" -> BUTTON_CLICK_SFX (exact spelling); nullopt for any other text.
std::optional<AudioClipEnum> AudioClipEnumFromName(std::string_view name);
std::string_view AudioClipEnumName(AudioClipEnum value);
