// The moments of play that show a world effect. Stored by name in assets/scenes/Effects.json.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

enum class WorldEffectKind : int32_t {
    Merge = 0,          // two blocks became one
    Completion = 1,     // a merge reached the top level
    FlightLanding = 2,  // a completed block reached its trap
    Repair = 3,         // a trap tile was mended (shows the trap's picture)
    SlimeSaved = 4,     // a slime reached the goal
    SlimeDying = 5,     // a slime touched a trap
};
inline constexpr std::size_t WORLD_EFFECT_KIND_COUNT = 6;

std::optional<WorldEffectKind> WorldEffectKindFromName(std::string_view name);
std::string_view WorldEffectKindName(WorldEffectKind kind);
