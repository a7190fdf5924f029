// The QA script: text commands, one per line, that drive a headless run and check its
// state (the language is documented in docs/qa-script.md). A script is parsed whole before
// it runs, so an unknown command or a malformed line fails with its line number at once.
#pragma once

#include <any>
#include <atomic>
#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class Engine;

namespace QaVerbs {
struct Verb;
}

class QaScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class QaScript {
public:
    struct Command {
        int line = 0;
        std::string verb;
        std::vector<std::string> args;        // the words after the verb, as written
        const QaVerbs::Verb* row = nullptr;   // the verb's row in the table of verbs
        std::any arguments;                   // the words as the verb read them when parsed
    };

    // Throws QaScriptError("FILE:LINE: ...").
    static QaScript Parse(std::string_view text, std::string name = "script");
    static QaScript Load(const std::filesystem::path& file);

    // Runs the commands against a loaded scene. Dumps go to `out`, failures to `err`.
    // Returns 0 when every command ran and every expectation held, 1 otherwise. Once `stop`
    // reads true (a quit signal), no further frame is stepped and no further command runs:
    // the run ends with 1 and one line naming the command it stopped in.
    int Run(Engine& engine, std::ostream& out, std::ostream& err, const std::atomic<bool>* stop = nullptr) const;

    const std::vector<Command>& Commands() const { return commands; }

private:
    std::string name;
    std::vector<Command> commands;
};
