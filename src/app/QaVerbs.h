// The verbs of the QA script language, one row each in one table: a verb's name, how many
// words it takes, how it reads them (once, when the script is parsed) and what it does when
// the script runs. QaScript splits the lines into words and runs the commands through it.
#pragma once

#include <any>
#include <atomic>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

class Engine;

namespace QaVerbs {

using Words = std::vector<std::string>;

// What a running command sees of its run.
struct Context {
    Engine& engine;
    std::ostream& out;                        // where `dump` prints
    const std::atomic<bool>* stop = nullptr;  // reads true once a quit signal came; may be null
    // A replay plays the command back: it steps no frame, as the replay steps them itself.
    bool replaying = false;

    // The game has quit or a quit signal came: no further frame is stepped.
    bool Stopped() const;
    // Steps `frames` fixed frames, or fewer once Stopped().
    void StepFrames(long long frames) const;
    // ⌈seconds / the fixed step⌉: the frames of `wait S`, `bot S` and `until ... S`.
    long long FramesIn(double seconds) const;
    // The active scene's name, as failures name it.
    std::string SceneName() const;
};

struct Verb {
    std::string_view name;
    int least = 0;  // the words it takes after the verb: from `least` to `most`
    int most = 0;
    // Reads the words into `arguments`: empty when they read, else what is wrong with them.
    std::function<std::string(const Words& words, std::any& arguments)> read;
    // Carries the command out with what `read` made of its words: empty when it ran, else
    // why it could not.
    std::function<std::string(const Context& context, const std::any& arguments)> act;
    // Whether the command, with these words, changes play without going through the input
    // (a button pressed by name, a health set): a recorded run keeps it as a replay event.
    // Null for the verbs that only look, step or give input (which the recorder sees anyway).
    bool (*replayed)(const Words& words) = nullptr;
};

// Every verb, in the order of docs/qa-script.md's table of commands.
const std::vector<Verb>& All();
// The verb named `name`; null when there is none.
const Verb* Find(std::string_view name);

// Plays back a command a replay recorded (its words, the verb first) between two steps,
// stepping no frame. Empty when it ran, else why not; with `checkOnly` it is only read, so a
// replay's commands are checked before it plays.
std::string RunRecorded(Engine& engine, std::ostream& out, const Words& words, bool checkOnly = false);

// A number as the language writes one: a plain decimal (`1.5`, `2e3`, an optional '+'),
// finite. False, leaving `value` as it was or not, when `text` is anything else.
bool ParseDouble(std::string_view text, double& value);
// An integer: decimal digits, an optional '-', within the range of long long.
bool ParseInt(std::string_view text, long long& value);

// A word of the script as a message shows it: at most 40 bytes (whole UTF-8 characters),
// then "…", so a runaway word does not flood the error output.
std::string Echo(std::string_view word);

}  // namespace QaVerbs
