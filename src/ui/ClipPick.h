// The clip at a 0-based position of a clip player's list, or nullptr when the list is shorter
// (or the position negative); shared by the UI animators.
#pragma once

#include <cstdint>

#include "platform/anim/ClipPlayer.h"

namespace ClipPick {
inline const Clip* ByIndex(const ClipPlayer* player, int32_t index) {
    if (!player || index < 0) return nullptr;
    const auto& clips = player->Clips();
    return static_cast<std::size_t>(index) < clips.size() ? clips[static_cast<std::size_t>(index)] : nullptr;
}
}  // namespace ClipPick
