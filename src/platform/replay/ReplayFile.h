// A replay of a run: the header (seed, first scene, screen, play settings), the input each
// step had, and how the run ended; written and read as JSON lines (docs/replays.md).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Screen.h"
#include "platform/input/Input.h"

class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One thing that happened at a step. Played back in this order of kinds: the screen's size,
// then the commands (set between the steps), then the pointer and key events of the step.
struct ReplayEvent {
    enum class Kind : uint8_t { Screen, Command, Pointer, Key };
    Kind kind = Kind::Pointer;
    Screen screen;                    // Screen
    std::vector<std::string> words;   // Command: a QA command's words, the verb first
    PointerEvent pointer;             // Pointer
    Key key = Key::Unknown;           // Key
    bool down = false;                // Key
};

struct ReplayStep {
    int64_t step = 0;  // the engine's frame number (1 for the first step)
    std::vector<ReplayEvent> events;
};

struct ReplayHeader {
    static constexpr int FORMAT = 1;  // the "replay" member: this build reads and writes format 1
    std::string game;                 // the version of the game that made it
    uint64_t seed = 0;
    std::string scene;                // the scene the run began in
    Screen screen;                    // the screen's size before the first step
    nlohmann::ordered_json settings = nlohmann::ordered_json::object();  // the game's play settings
    // What the data directory held as the run began ({"best": N, "preferences": {...}}), so
    // that playing it back starts from the same record and switches; null in a replay made
    // without it (the playing copy's own files are read then).
    nlohmann::ordered_json data;
};

class ReplayFile {
public:
    // Largest replay read: some hours of a window's play.
    static constexpr std::size_t SIZE_LIMIT = std::size_t{64} << 20;

    ReplayHeader header;
    std::vector<ReplayStep> steps;     // in increasing step order, each step once
    std::optional<int64_t> end;        // the step the run ended after; none when the file was cut
    std::string endHash;               // the state hash at the end
    std::vector<std::string> warnings; // what was passed over (a torn last line)
    // The bytes of the file up to the end of its last whole step line (or of the header):
    // what a recording that goes on after this replay keeps before appending.
    std::size_t stepsLength = 0;

    // The last step to play: the end, or the last recorded step of a cut file.
    int64_t LastStep() const;

    // The lines, each without its newline.
    static std::string HeaderLine(const ReplayHeader& header);
    static std::string StepLine(const ReplayStep& step);
    static std::string EndLine(int64_t step, std::string_view hash);

    // A step line written part by part into `out`, which allocates nothing once it has room
    // (the recorder's flush): StepBegin, the events with EventSeparator between two, StepEnd
    // (which adds the newline). The same text as StepLine.
    static void StepBegin(std::string& out, int64_t step);
    static void EventSeparator(std::string& out) { out += ','; }
    static void AppendScreen(std::string& out, const Screen& screen);
    static void AppendCommand(std::string& out, const std::vector<std::string>& words);
    static void AppendPointer(std::string& out, const PointerEvent& pointer);
    static void AppendKey(std::string& out, Key key, bool down);
    static void StepEnd(std::string& out) { out += "]}\n"; }

    // Reads the lines of a replay called `name` made by `gameVersion`; throws ReplayError
    // ("NAME: line 3: ...") for a corrupt line or one of another format or game version. A last
    // line cut before its newline that does not read is dropped, with a warning.
    static ReplayFile Parse(std::string_view text, const std::string& name, std::string_view gameVersion);
    static ReplayFile Load(const std::filesystem::path& path, std::string_view gameVersion);
};
