// The QA script's runner: it splits the lines into words, reads each command through the
// table of verbs (QaVerbs) once, before anything runs, and then runs the commands in order.
#include "app/QaScript.h"

#include <cctype>
#include <ostream>

#include "app/QaVerbs.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Storage.h"
#include "platform/replay/ReplayRecorder.h"

namespace {

// Splits a line into words; "a quoted text" is one word (without its quotes).
std::vector<std::string> Tokenize(std::string_view line, bool& unterminated) {
    std::vector<std::string> words;
    unterminated = false;
    std::size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                unterminated = true;
                return words;
            }
            words.emplace_back(line.substr(i, close - i + 1));  // with its quotes, dropped by DropQuotes
            i = close + 1;
            continue;
        }
        std::size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
        words.emplace_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// A quoted text is one word without its quotes, except the VALUE of `expect` and `until`
// (their third argument), where the quotes say "compare as text" (`expect scene == "Game"`,
// `""` the empty list).
void DropQuotes(std::vector<std::string>& words) {
    const auto quoted = [](const std::string& w) { return w.size() >= 2 && w.front() == '"' && w.back() == '"'; };
    if (quoted(words.front())) words.front() = words.front().substr(1, words.front().size() - 2);
    const bool keepValue = words.front() == "expect" || words.front() == "until";
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (keepValue && i == 3) continue;
        if (quoted(words[i])) words[i] = words[i].substr(1, words[i].size() - 2);
    }
}

}  // namespace

QaScript QaScript::Parse(std::string_view text, std::string name) {
    QaScript script;
    script.name = std::move(name);
    // A UTF-8 byte-order mark, as some editors save one, is no part of the first command.
    constexpr std::string_view BOM = "\xEF\xBB\xBF";
    if (text.substr(0, BOM.size()) == BOM) text.remove_prefix(BOM.size());
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        bool unterminated = false;
        std::vector<std::string> words = Tokenize(line, unterminated);
        const std::string where = script.name + ":" + std::to_string(lineNumber) + ": ";
        if (unterminated) throw QaScriptError(where + "a quoted text is not closed");
        if (words.empty()) {
            if (end == text.size()) break;
            continue;
        }
        DropQuotes(words);
        Command command{lineNumber, words.front(), {words.begin() + 1, words.end()}, QaVerbs::Find(words.front()), {}};
        if (!command.row) throw QaScriptError(where + "unknown command '" + QaVerbs::Echo(command.verb) + "'");
        const QaVerbs::Verb& verb = *command.row;
        const int count = static_cast<int>(command.args.size());
        if (count < verb.least || count > verb.most)
            throw QaScriptError(where + "'" + QaVerbs::Echo(command.verb) + "' takes " + std::to_string(verb.least) +
                                " argument" + (verb.least == 1 ? "" : "s") + ", got " + std::to_string(count));
        if (const std::string problem = verb.read(command.args, command.arguments); !problem.empty())
            throw QaScriptError(where + QaVerbs::Echo(command.verb) + ": " + problem);
        script.commands.push_back(std::move(command));
        if (end == text.size()) break;
    }
    return script;
}

QaScript QaScript::Load(const std::filesystem::path& file) {
    const ReadResult read = Storage::ReadWholeFile(file, Storage::ASSET_FILE_LIMIT);
    if (read.status != ReadStatus::Ok) throw QaScriptError(file.string() + ": " + read.message);
    return Parse(read.text, file.string());
}

int QaScript::Run(Engine& engine, std::ostream& out, std::ostream& err, const std::atomic<bool>* stop) const {
    const QaVerbs::Context context{engine, out, stop};
    const Command* last = nullptr;
    for (const Command& c : commands) {
        if (stop && *stop) {
            const Command& at = last ? *last : c;
            err << name << ":" << at.line << ": stopped by a quit signal in '" << at.verb << "'" << std::endl;
            return 1;
        }
        last = &c;
        // A command that changes play past the input is kept in the replay for the next step.
        if (ReplayRecorder* recorder = engine.Recorder(); recorder && c.row->replayed && !engine.QuitRequested() &&
                                                          c.row->replayed(c.args)) {
            std::vector<std::string> words{c.verb};
            words.insert(words.end(), c.args.begin(), c.args.end());
            recorder->RecordCommand(engine, std::move(words));
        }
        const std::string problem =
            engine.QuitRequested() ? "the game has quit; '" + c.verb + "' cannot run" : c.row->act(context, c.arguments);
        if (!problem.empty()) {
            err << name << ":" << c.line << ": " << problem << std::endl;
            return 1;
        }
    }
    if (stop && *stop && last) {
        err << name << ":" << last->line << ": stopped by a quit signal in '" << last->verb << "'" << std::endl;
        return 1;
    }
    return 0;
}
