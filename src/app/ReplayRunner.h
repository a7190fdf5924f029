// Plays a replay into an engine: what its header says before the first step (the play
// settings, the data the run began with), then the screen sizes and recorded commands between
// the steps, while a ReplayBackend feeds each step's input. Shared by --replay, Continue,
// watching in the window and the benchmarks, so they all play a file the same way.
#pragma once

#include <atomic>
#include <cstdint>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/replay/ReplayFile.h"

class Engine;
class ReplayBackend;

class ReplayRunner {
public:
    // The header of a run starting now in `engine` (before its first scene loads): the game's
    // version, the seed, the first scene, the screen, the play settings and the data.
    static ReplayHeader HeaderFor(Engine& engine, uint64_t seed, const std::string& scene);
    // The play settings a header keeps, with the time scale: what the run begins with.
    static nlohmann::ordered_json SettingsJson(const Engine& engine);
    // What the data directory holds for the run: the best (as the save manager will read it)
    // and the preferences.
    static nlohmann::ordered_json DataJson(Engine& engine);

    // Before the first scene loads: the engine replays from now on (Engine::Replaying), takes
    // the header's settings and data, and every recorded command is checked. Throws
    // ReplayError naming the file (`name`) and the line or step at fault.
    static void Prepare(Engine& engine, const ReplayFile& replay, const std::string& name, std::ostream& out);

    // What the replay sets before `step`: the screen's size, then the commands.
    static void BeforeStep(Engine& engine, ReplayBackend& player, int64_t step, std::ostream& out);

    // Steps, without drawing, from the engine's next step to `last`; stops early when the game
    // quits or `stop` is set. True when step `last` ran.
    static bool PlayTo(Engine& engine, ReplayBackend& player, int64_t last, std::ostream& out,
                       const std::atomic<bool>* stop = nullptr);
};
