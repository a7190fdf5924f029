/*
 * Converts between world effect kinds and their stored names through one table indexed by the
 * enum's value, so the names have to stay in the enum's order; an unknown name gives nothing.
 */
#include "effects/WorldEffectKind.h"

#include <array>

namespace {
constexpr std::array<std::string_view, WORLD_EFFECT_KIND_COUNT> NAMES = {
    "Merge", "Completion", "FlightLanding", "Repair", "SlimeSaved", "SlimeDying"};
}

std::optional<WorldEffectKind> WorldEffectKindFromName(std::string_view name) {
    for (std::size_t i = 0; i < NAMES.size(); ++i)
        if (NAMES[i] == name) return static_cast<WorldEffectKind>(i);
    return std::nullopt;
}

std::string_view WorldEffectKindName(WorldEffectKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    return index < NAMES.size() ? NAMES[index] : std::string_view("?");
}
