// The JSON state dump of a running game, one line per dump (fields in docs/qa-script.md).
#pragma once

#include <nlohmann/json.hpp>
#include <cstddef>
#include <string>

class Engine;

namespace StateDump {
inline constexpr std::size_t RECENT_SOUNDS = 8;  // clips listed in "sounds"

nlohmann::ordered_json Capture(Engine& engine);
std::string Line(Engine& engine);
}  // namespace StateDump
