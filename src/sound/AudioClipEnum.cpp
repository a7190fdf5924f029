/*
 * Converts sound values to names and back through one constant table, scanned from the top in both
 * directions.
 */
#include "sound/AudioClipEnum.h"

namespace {

struct Entry {
    AudioClipEnum value;
    std::string_view name;
};

// Lookups match the text, not the enumerator: GAMEOVER is found as "GAEMOVER", while "GAMEOVER"
// gives nullopt. A new enumerator needs its own row to be found.
constexpr Entry NAMES[] = {
    {AudioClipEnum::BUTTON_CLICK_SFX, "BUTTON_CLICK_SFX"},
    {AudioClipEnum::WAVE_OPEN_SFX, "WAVE_OPEN_SFX"},
    {AudioClipEnum::Merge_SFX, "Merge_SFX"},
    {AudioClipEnum::MergeBlockMove_SFX, "MergeBlockMove_SFX"},
    {AudioClipEnum::SLIME_DIE_SFX, "SLIME_DIE_SFX"},
    {AudioClipEnum::GAMEOVER, "GAEMOVER"},
    {AudioClipEnum::SLIME_SAVED_SFX, "SLIME_SAVED_SFX"},
    {AudioClipEnum::TRAP_REPAIR_SFX, "TRAP_REPAIR_SFX"},
    {AudioClipEnum::HEAL_SFX, "HEAL_SFX"},
    {AudioClipEnum::HIT_ALARM_SFX, "HIT_ALARM_SFX"},
    {AudioClipEnum::NEW_BEST_SFX, "NEW_BEST_SFX"},
    {AudioClipEnum::BOARD_RESCUE_SFX, "BOARD_RESCUE_SFX"},
    {AudioClipEnum::MERGE_LEVEL2_SFX, "MERGE_LEVEL2_SFX"},
    {AudioClipEnum::MERGE_LEVEL3_SFX, "MERGE_LEVEL3_SFX"},
    {AudioClipEnum::MERGE_COMPLETE_SFX, "MERGE_COMPLETE_SFX"},
};

}  // namespace

std::optional<AudioClipEnum> AudioClipEnumFromName(std::string_view name) {
    for (const Entry& entry : NAMES)
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

// A value with no row gives "Unknown", which AudioClipEnumFromName does not turn back into a
// value. The views point to string literals and never expire.
std::string_view AudioClipEnumName(AudioClipEnum value) {
    for (const Entry& entry : NAMES)
        if (entry.value == value) return entry.name;
    return "Unknown";
}
