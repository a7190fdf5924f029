// The JSON state dump of a running game, one line per dump (fields in docs/qa-script.md).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

class Engine;

namespace StateDump {
nlohmann::ordered_json Capture(Engine& engine);
std::string Line(Engine& engine);
}  // namespace StateDump
