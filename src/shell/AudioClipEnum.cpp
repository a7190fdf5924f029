/*
 * Converts sound values to names and back by scanning one constant table, so both directions use
 * the same spelling.
 */
#include "shell/AudioClipEnum.h"

namespace {

struct Entry {
    AudioClipEnum value;
    std::string_view name;
};

// A value without a row here cannot be found by name and is shown as "Unknown".
constexpr Entry NAMES[] = {
    {AudioClipEnum::BUTTON_CLICK_SFX, "BUTTON_CLICK_SFX"},
    {AudioClipEnum::WAVE_OPEN_SFX, "WAVE_OPEN_SFX"},
    {AudioClipEnum::Merge_SFX, "Merge_SFX"},
    {AudioClipEnum::MergeBlockMove_SFX, "MergeBlockMove_SFX"},
    {AudioClipEnum::SLIME_DIE_SFX, "SLIME_DIE_SFX"},
    {AudioClipEnum::GAEMOVER, "GAEMOVER"},
};

}  // namespace

std::optional<AudioClipEnum> AudioClipEnumFromName(std::string_view name) {
    for (const Entry& entry : NAMES)
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

// The result views a string literal, so it stays valid for the whole run.
std::string_view AudioClipEnumName(AudioClipEnum value) {
    for (const Entry& entry : NAMES)
        if (entry.value == value) return entry.name;
    return "Unknown";
}
