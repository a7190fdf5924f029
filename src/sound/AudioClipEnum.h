// The names of the game's sound effects. Buttons and game code name a sound by this value;
// the sound table maps each to a clip. The values are stored in scene data: never renumber.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class AudioClipEnum : int32_t {
    BUTTON_CLICK_SFX = 0,
    WAVE_OPEN_SFX = 1,
    Merge_SFX = 2,           // a completed block leaves the board for a trap
    MergeBlockMove_SFX = 3,
    SLIME_DIE_SFX = 4,
    GAMEOVER = 5,
    SLIME_SAVED_SFX = 6,     // a slime reached the house
    TRAP_REPAIR_SFX = 7,     // a completed block repaired a trap
    HEAL_SFX = 8,            // the heal between waves
    HIT_ALARM_SFX = 9,       // a slime on a trap cost health
    NEW_BEST_SFX = 10,       // the run passed the best saved count
    BOARD_RESCUE_SFX = 11,   // the frozen board's rescue was used
    MERGE_LEVEL2_SFX = 12,   // a merge that made a level-2 block
    MERGE_LEVEL3_SFX = 13,   // a merge that made a level-3 block
    MERGE_COMPLETE_SFX = 14, // a merge that completed a block
};

// "BUTTON_CLICK_SFX" -> BUTTON_CLICK_SFX (exact spelling); nullopt for any other text.
std::optional<AudioClipEnum> AudioClipEnumFromName(std::string_view name);
std::string_view AudioClipEnumName(AudioClipEnum value);
