#include "app/QaScript.h"

#include <array>
#include <optional>

#include <charconv>
#include <climits>
#include <cmath>
#include <iomanip>
#include <map>
#include <ostream>
#include <sstream>

#include "analytics/AnalyticsConsent.h"
#include "analytics/RewardedAdController.h"
#include "app/BoardBot.h"
#include "app/QaActions.h"
#include "app/StateDump.h"
#include "board/MergeBlock.h"
#include "board/MergeBoard.h"
#include "board/MergeBoardInformer.h"
#include "board/MergeSlot.h"
#include "core/DebugManager.h"
#include "core/FastForward.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "core/Player.h"
#include "lane/WaveController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Storage.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "traps/TrapPattern.h"
#include "traps/TrapSpawner.h"
#include "traps/TrapTileHub.h"
#include "ui/Lesson.h"

namespace {

struct Failure {
    std::string message;
};

bool ParseDouble(std::string_view text, double& value) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (*begin == '+') ++begin;
    const auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value);
}

bool ParseInt(std::string_view text, long long& value) {
    if (text.empty()) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// The largest values the commands take (docs/qa-script.md): a million seconds of frames is far
// past any test and keeps every frame count exact.
constexpr double MAX_SECONDS = 1e6;
constexpr long long MAX_FRAMES = 60000000;  // MAX_SECONDS of 1/60 s frames
constexpr double MAX_TIME_SCALE = 100;
constexpr double MAX_POSITION = 100000;     // pixels, either way from the screen's corner

// A count ("saved N"): digits only; one past the 32-bit range saturates at its top.
bool ParseCount(std::string_view text, long long& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range || (result.ec == std::errc() && value > INT32_MAX)) value = INT32_MAX;
    return true;
}

// A word of the script as a message shows it: at most 40 bytes (whole UTF-8 characters), then
// "…", so a runaway word does not flood the error output.
std::string Echo(std::string_view word) {
    constexpr std::size_t MOST = 40;
    if (word.size() <= MOST) return std::string(word);
    std::size_t cut = MOST;
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
    return std::string(word.substr(0, cut)) + "…";
}

std::string Shown(double value) {
    std::ostringstream out;
    out << std::setprecision(15) << value;
    return out.str();
}

// Empty when `text` is a plain number from 0 to `max` (`what`: "seconds", "", ...).
std::string CheckRange(std::string_view text, double max, const char* what) {
    double number = 0;
    if (!ParseDouble(text, number) || number < 0) return "expected a non-negative number, got '" + Echo(text) + "'";
    if (number > max) return "expected at most " + Shown(max) + what + ", got '" + Echo(text) + "'";
    return {};
}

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
            words.emplace_back(line.substr(i, close - i + 1));  // keeps the quotes: a string value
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

const std::map<std::string, std::pair<int, int>, std::less<>>& Arity() {
    // verb -> (min, max) number of arguments
    static const std::map<std::string, std::pair<int, int>, std::less<>> arity{
        {"wait", {1, 1}},     {"frames", {1, 1}},   {"dump", {0, 0}},   {"health", {1, 1}},
        {"damage", {1, 1}},   {"godmode", {1, 1}},  {"timescale", {1, 1}}, {"scene", {1, 1}},
        {"expect", {3, 3}},   {"saved", {1, 1}},    {"click", {1, 1}},  {"game", {1, 1}},
        {"app", {1, 1}},      {"seed", {1, 1}},     {"pointer", {3, 3}}, {"key", {1, 1}},
        {"screen", {2, 2}},   {"swipe", {1, 1}},    {"board", {19, 19}},
        {"traps", {1, 5}},    {"until", {4, 4}},    {"wave", {1, 1}},     {"complete", {1, 1}},
        {"analytics", {1, 1}}, {"ad", {1, 1}},   {"bot", {1, 1}},
        {"lesson", {1, 1}},   {"buffer", {1, 1}},   {"rescue", {1, 1}},  {"fast", {1, 1}},
    };
    return arity;
}

// "board Water1 . . Fire2 / ... / ... / ..." : four rows of four cells from the top row; a
// cell is a block type's name, its code, or "." for a free slot. Empty when it reads.
std::string ParseBoard(const std::vector<std::string>& a, std::array<std::optional<MergeType>, 16>& types) {
    std::size_t cell = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i % 5 == 4) {
            if (a[i] != "/") return "expected '/' between rows, got '" + Echo(a[i]) + "'";
            continue;
        }
        long long code = 0;
        std::optional<MergeType> type;
        if (a[i] == ".") {
            type = std::nullopt;
        } else if (auto named = MergeTypeFromName(a[i])) {
            type = named;
        } else if (ParseInt(a[i], code) && MergeTypeName(static_cast<MergeType>(code)) != "Unknown") {
            type = static_cast<MergeType>(code);
        } else {
            return "unknown block type '" + Echo(a[i]) + "' (Water1..Ground4, Clear, a code, or . for free)";
        }
        types[cell++] = type;
    }
    return {};
}

// "traps none" or "traps R0 R1 R2 R3 R4": five rows of five cells from the top row, '.' for
// no trap, 'X' for a trap of a drawn element, 'W', 'F' or 'G' for Water, Fire or Cliff.
std::string ParseTraps(const std::vector<std::string>& a, TrapPattern& pattern, TrapSpawner::Elements& elements) {
    if (a.size() == 1 && a[0] == "none") return {};
    if (a.size() != 5) return "expected 'none' or five rows of five cells";
    for (std::size_t r = 0; r < 5; ++r) {
        if (a[r].size() != 5) return "row " + std::to_string(r) + " has " + std::to_string(a[r].size()) + " cells, expected 5";
        bool on[5];
        for (std::size_t c = 0; c < 5; ++c) {
            const char cell = a[r][c];
            on[c] = cell != '.';
            std::optional<BlockType> element;
            if (cell == 'W') element = BlockType::Water;
            else if (cell == 'F') element = BlockType::Fire;
            else if (cell == 'G') element = BlockType::Cliff;
            else if (cell != 'X' && cell != '.')
                return std::string("unknown cell '") + cell + "' (. X W F G)";
            elements[r * 5 + c] = element;
        }
        pattern.rows[r] = {on[0], on[1], on[2], on[3], on[4]};
    }
    return {};
}

const char* const OPERATORS[] = {"==", "!=", "<", "<=", ">", ">="};

// `analytics on|off` and `ad show`.
std::string CheckAnalyticsArguments(const QaScript::Command& c) {
    if (c.verb == "analytics" && c.args[0] != "on" && c.args[0] != "off")
        return "expected on or off, got '" + Echo(c.args[0]) + "'";
    if (c.verb == "ad" && c.args[0] != "show") return "expected show, got '" + Echo(c.args[0]) + "'";
    return {};
}

// Runs `analytics on|off` (the player's opt-out switch) and `ad show`; empty when it ran.
std::string RunAnalyticsCommand(Engine& engine, const QaScript::Command& c) {
    if (c.verb == "analytics") {
        AnalyticsConsent::SetOptedOut(engine, c.args[0] == "off");
        return {};
    }
    auto* ad = engine.FindComponent<RewardedAdController>();
    if (!ad) return "there is no rewarded ad in scene '" + engine.ActiveScene()->Name() + "'";
    ad->ShowRewardedAd();
    return {};
}

std::string CheckArguments(const QaScript::Command& c) {
    if (c.verb == "analytics" || c.verb == "ad") return CheckAnalyticsArguments(c);
    const auto& a = c.args;
    double number = 0;
    long long integer = 0;
    if (c.verb == "wait" || c.verb == "bot") {
        return CheckRange(a[0], MAX_SECONDS, " seconds");
    } else if (c.verb == "timescale") {
        return CheckRange(a[0], MAX_TIME_SCALE, "");
    } else if (c.verb == "frames") {
        if (!ParseInt(a[0], integer) || integer < 0) return "expected a non-negative integer, got '" + Echo(a[0]) + "'";
        if (integer > MAX_FRAMES) return "expected at most " + std::to_string(MAX_FRAMES) + " frames, got '" + Echo(a[0]) + "'";
    } else if (c.verb == "saved") {
        if (!ParseCount(a[0], integer)) return "expected a non-negative integer, got '" + Echo(a[0]) + "'";
    } else if (c.verb == "seed") {
        if (!ParseInt(a[0], integer) || integer < 0) return "expected a non-negative integer, got '" + Echo(a[0]) + "'";
    } else if (c.verb == "health" || c.verb == "damage") {
        if (!ParseInt(a[0], integer) || integer < 0 || integer > 1000000000)
            return "expected a non-negative integer, got '" + Echo(a[0]) + "'";
    } else if (c.verb == "godmode" || c.verb == "lesson" || c.verb == "buffer" || c.verb == "fast") {
        if (a[0] != "on" && a[0] != "off") return "expected on or off, got '" + Echo(a[0]) + "'";
    } else if (c.verb == "rescue") {
        if (a[0] != "on" && a[0] != "off" && a[0] != "use") return "expected on, off or use, got '" + Echo(a[0]) + "'";
    } else if (c.verb == "game") {
        if (a[0] != "pause" && a[0] != "resume" && a[0] != "restart" && a[0] != "nextwave")
            return "expected pause, resume, restart or nextwave, got '" + Echo(a[0]) + "'";
    } else if (c.verb == "app") {
        if (a[0] != "pause" && a[0] != "resume" && a[0] != "quit")
            return "expected pause, resume or quit, got '" + Echo(a[0]) + "'";
    } else if (c.verb == "pointer") {
        if (a[0] != "down" && a[0] != "up" && a[0] != "move")
            return "expected down, up or move, got '" + Echo(a[0]) + "'";
        for (std::size_t i = 1; i < 3; ++i)
            if (!ParseDouble(a[i], number) || std::fabs(number) > MAX_POSITION)
                return "expected a position in pixels from -" + Shown(MAX_POSITION) + " to " + Shown(MAX_POSITION) +
                       ", got '" + Echo(a[i]) + "'";
    } else if (c.verb == "key") {
        if (!KeyFromName(a[0])) return "unknown key '" + Echo(a[0]) + "'";
    } else if (c.verb == "swipe") {
        if (!QaActions::SwipeDirectionFromName(a[0])) return "expected left, right, up or down, got '" + Echo(a[0]) + "'";
    } else if (c.verb == "board") {
        std::array<std::optional<MergeType>, 16> types;
        return ParseBoard(a, types);
    } else if (c.verb == "traps") {
        TrapPattern pattern;
        TrapSpawner::Elements elements;
        return ParseTraps(a, pattern, elements);
    } else if (c.verb == "until") {
        bool known = false;
        for (const char* op : OPERATORS) known = known || a[1] == op;
        if (!known) return "unknown comparison '" + Echo(a[1]) + "' (use == != < <= > >=)";
        if (!ParseDouble(a[3], number) || number < 0) return "expected the most seconds to wait, got '" + Echo(a[3]) + "'";
        if (number > MAX_SECONDS)
            return "expected at most " + Shown(MAX_SECONDS) + " seconds to wait, got '" + Echo(a[3]) + "'";
    } else if (c.verb == "wave") {
        if (!ParseInt(a[0], integer) || integer < 1 || integer > 100000) return "expected a wave number from 1, got '" + Echo(a[0]) + "'";
    } else if (c.verb == "complete") {
        if (!ParseInt(a[0], integer) || integer < 0 || integer > 16) return "expected 0 to 16 blocks, got '" + Echo(a[0]) + "'";
    } else if (c.verb == "screen") {
        for (std::size_t i = 0; i < 2; ++i)
            if (!ParseInt(a[i], integer) || integer < 0 || integer > 16384)
                return "expected a size in pixels from 0 to 16384, got '" + Echo(a[i]) + "'";
    } else if (c.verb == "expect") {
        bool known = false;
        for (const char* op : OPERATORS) known = known || a[1] == op;
        if (!known) return "unknown comparison '" + Echo(a[1]) + "' (use == != < <= > >=)";
        const bool ordered = a[1] != "==" && a[1] != "!=";
        if (ordered && !ParseDouble(a[2], number)) return "'" + Echo(a[1]) + "' needs a number, got '" + Echo(a[2]) + "'";
    }
    return {};
}

// The dump field at a dotted path ("health", later "board.0.1").
const nlohmann::ordered_json* Field(const nlohmann::ordered_json& dump, std::string_view path) {
    const nlohmann::ordered_json* at = &dump;
    while (!path.empty()) {
        const std::size_t dot = path.find('.');
        const std::string_view key = path.substr(0, dot);
        if (at->is_object()) {
            const auto found = at->find(std::string(key));
            if (found == at->end()) return nullptr;
            at = &*found;
        } else if (at->is_array()) {
            long long index = 0;
            if (!ParseInt(key, index) || index < 0 || static_cast<std::size_t>(index) >= at->size()) return nullptr;
            at = &(*at)[static_cast<std::size_t>(index)];
        } else {
            return nullptr;
        }
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    }
    return at;
}

bool Compare(const nlohmann::ordered_json& actual, const std::string& op, const std::string& expected) {
    double number = 0;
    if (ParseDouble(expected, number)) {
        if (!actual.is_number()) return op == "!=";
        const double value = actual.get<double>();
        const double tolerance = 1e-6 * std::max(1.0, std::fabs(number));
        const bool equal = std::fabs(value - number) <= tolerance;
        if (op == "==") return equal;
        if (op == "!=") return !equal;
        if (op == "<") return value < number && !equal;
        if (op == "<=") return value < number || equal;
        if (op == ">") return value > number && !equal;
        return value > number || equal;
    }
    bool equal = false;
    if (actual.is_array()) {
        // A list compares as text: its items joined by commas ("" for an empty list).
        std::string joined;
        for (const auto& item : actual) {
            if (!joined.empty() || &item != &actual.front()) joined += ',';
            joined += item.is_string() ? item.get<std::string>() : item.dump();
        }
        std::string text = expected;
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
        equal = joined == text;
    } else if (expected == "true" || expected == "false")
        equal = actual.is_boolean() && actual.get<bool>() == (expected == "true");
    else if (expected == "null")
        equal = actual.is_null();
    else {
        std::string text = expected;
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
        equal = actual.is_string() && actual.get<std::string>() == text;
    }
    return op == "==" ? equal : !equal;
}

// What stops the stepping of frames: the game quitting, or a quit signal.
struct Stop {
    const std::atomic<bool>* signal = nullptr;
    bool operator()(const Engine& engine) const { return engine.QuitRequested() || (signal && *signal); }
};

void StepFrames(Engine& engine, long long frames, Stop stop) {
    for (long long i = 0; i < frames && !stop(engine); ++i) engine.StepFixed();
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
        Command command{lineNumber, words.front(), {words.begin() + 1, words.end()}};
        const auto found = Arity().find(command.verb);
        if (found == Arity().end()) throw QaScriptError(where + "unknown command '" + Echo(command.verb) + "'");
        const int count = static_cast<int>(command.args.size());
        if (count < found->second.first || count > found->second.second)
            throw QaScriptError(where + "'" + Echo(command.verb) + "' takes " + std::to_string(found->second.first) +
                                " argument" + (found->second.first == 1 ? "" : "s") + ", got " + std::to_string(count));
        if (const std::string problem = CheckArguments(command); !problem.empty())
            throw QaScriptError(where + Echo(command.verb) + ": " + problem);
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
    const Stop stopped{stop};
    const Command* last = nullptr;
    for (const Command& c : commands) {
        const std::string where = name + ":" + std::to_string(c.line) + ": ";
        const auto fail = [&](const std::string& message) {
            err << where << message << std::endl;
            return 1;
        };
        if (stop && *stop) {
            const Command& at = last ? *last : c;
            err << name << ":" << at.line << ": stopped by a quit signal in '" << at.verb << "'" << std::endl;
            return 1;
        }
        last = &c;
        if (engine.QuitRequested()) return fail("the game has quit; '" + c.verb + "' cannot run");
        const std::string arg = c.args.empty() ? std::string() : c.args[0];
        double number = 0;
        long long integer = 0;
        ParseDouble(arg, number);
        if (c.verb == "saved")
            ParseCount(arg, integer);
        else
            ParseInt(arg, integer);

        if (c.verb == "wait") {
            StepFrames(engine, static_cast<long long>(std::ceil(number / engine.FixedStep() - 1e-6)), stopped);
        } else if (c.verb == "frames") {
            StepFrames(engine, integer, stopped);
        } else if (c.verb == "dump") {
            out << StateDump::Line(engine) << std::endl;
        } else if (c.verb == "health" || c.verb == "damage" || c.verb == "saved") {
            Player* player = Player::Instance;
            if (!player) return fail("there is no player in scene '" + engine.ActiveScene()->Name() + "'");
            const auto value = static_cast<int32_t>(integer);
            if (c.verb == "damage")
                player->DecreaseHealth(value);
            else if (c.verb == "saved")
                player->SlimeCountUpdate(value);
            else if (value < player->Health())
                player->DecreaseHealth(player->Health() - value);
            else if (value > player->Health())
                player->RecoverHealth(value - player->Health());
        } else if (c.verb == "godmode") {
            DebugManager::GodModeOn = arg == "on";
        } else if (c.verb == "lesson" || c.verb == "buffer" || (c.verb == "rescue" && arg != "use")) {
            // The play settings of this run; a script starts with all of them off.
            bool PlaySettings::*setting = c.verb == "lesson"   ? &PlaySettings::lesson
                                          : c.verb == "buffer" ? &PlaySettings::buffer
                                                               : &PlaySettings::rescue;
            PlaySettings::Current.*setting = arg == "on";
            if (c.verb == "lesson" && Lesson::Instance) Lesson::Instance->SettingChanged();
        } else if (c.verb == "rescue") {  // rescue use: a tap on the SHAKE button
            const MergeBoard* board = MergeBoard::Instance;
            if (!board) return fail("there is no board in scene '" + engine.ActiveScene()->Name() + "'");
            if (const char* refusal = board->RescueRefusal()) return fail(std::string("rescue use: ") + refusal);
            const int32_t before = board->rescueCount;
            if (!QaActions::TapRescue(engine) || board->rescueCount == before)
                return fail("rescue use: the SHAKE button (RescueButton) did not take the tap");
        } else if (c.verb == "fast") {
            // As the HUD's ×2 button does.
            FastForward* fast = FastForward::Instance;
            if (!fast) return fail("there is no fast-forward in scene '" + engine.ActiveScene()->Name() + "'");
            fast->Set(arg == "on");
        } else if (c.verb == "timescale") {
            engine.SetTimeScale(static_cast<float>(number) * FastForward::Factor());  // the ×2 stays on top
        } else if (c.verb == "seed") {
            engine.GetRandom().Seed(static_cast<uint64_t>(integer));
        } else if (c.verb == "scene") {
            if (!engine.LoadScene(arg)) return fail("no scene is named '" + Echo(arg) + "'");
            StepFrames(engine, 2, stopped);  // loaded at the end of the first frame, started in the second
        } else if (c.verb == "click") {
            GameObject* object = engine.FindObject(arg);
            Button* button = object ? object->GetComponent<Button>() : nullptr;
            if (!button) return fail("no button is named '" + Echo(arg) + "'");
            if (!button->Press()) return fail("button '" + Echo(arg) + "' cannot be pressed now");
        } else if (c.verb == "game") {
            GameManager* manager = GameManager::Instance;
            if (!manager) return fail("there is no game manager in scene '" + engine.ActiveScene()->Name() + "'");
            if (arg == "pause") manager->PauseGame();
            if (arg == "resume") manager->ResumeGame();
            if (arg == "restart") manager->RestartGame();
            if (arg == "nextwave") manager->GoNextWave();
        } else if (c.verb == "app") {
            if (arg == "quit")
                engine.Quit();
            else
                engine.ApplicationPause(arg == "pause");
        } else if (c.verb == "pointer") {
            double x = 0, y = 0;
            ParseDouble(c.args[1], x);
            ParseDouble(c.args[2], y);
            const PointerEvent::Type type = arg == "down" ? PointerEvent::Type::Down
                                            : arg == "up" ? PointerEvent::Type::Up
                                                          : PointerEvent::Type::Move;
            engine.GetInput().QueuePointer({type, {static_cast<float>(x), static_cast<float>(y)}, 0});
            StepFrames(engine, 1, stopped);  // delivered at the start of this frame
        } else if (c.verb == "key") {
            const Key key = *KeyFromName(arg);
            engine.GetInput().QueueKey(key, true);
            StepFrames(engine, 1, stopped);
            engine.GetInput().QueueKey(key, false);
            StepFrames(engine, 1, stopped);
        } else if (c.verb == "swipe") {
            if (!QaActions::Swipe(engine, *QaActions::SwipeDirectionFromName(arg)))
                return fail("there is no board to swipe in scene '" + engine.ActiveScene()->Name() + "'");
        } else if (c.verb == "bot") {
            BoardBot bot;
            bot.Play(engine, static_cast<long long>(std::ceil(number / engine.FixedStep() - 1e-6)), stop);
        } else if (c.verb == "board") {
            MergeBoard* board = MergeBoard::Instance;
            if (!board) return fail("there is no board in scene '" + engine.ActiveScene()->Name() + "'");
            std::array<std::optional<MergeType>, 16> types;
            ParseBoard(c.args, types);
            board->LayBoard(types);
        } else if (c.verb == "traps") {
            TrapTileHub* hub = TrapTileHub::Instance;
            TrapSpawner* spawner = engine.FindComponent<TrapSpawner>();
            if (!hub || !spawner) return fail("there is no lane in scene '" + engine.ActiveScene()->Name() + "'");
            TrapPattern pattern;
            TrapSpawner::Elements elements;
            ParseTraps(c.args, pattern, elements);
            hub->ClearTrapTile();
            spawner->SpawnTrapByPattern(pattern, &elements);
        } else if (c.verb == "until") {
            double most = 0;
            ParseDouble(c.args[3], most);
            const auto frames = static_cast<long long>(std::ceil(most / engine.FixedStep() - 1e-6));
            bool held = false;
            for (long long i = 0; i <= frames && !stopped(engine); ++i) {
                const auto dump = StateDump::Capture(engine);
                const auto* actual = Field(dump, c.args[0]);
                if (actual && Compare(*actual, c.args[1], c.args[2])) {
                    held = true;
                    break;
                }
                if (i < frames) engine.StepFixed();
            }
            if (!held && !(stop && *stop))
                return fail("until " + Echo(c.args[0]) + " " + Echo(c.args[1]) + " " + Echo(c.args[2]) +
                            " did not hold within " +
                            c.args[3] + " s");
        } else if (c.verb == "wave") {
            GameManager* manager = GameManager::Instance;
            WaveController* waves = manager ? manager->GetWaveController() : nullptr;
            if (!waves) return fail("there are no waves in scene '" + engine.ActiveScene()->Name() + "'");
            waves->StartWave(static_cast<int32_t>(integer));
        } else if (c.verb == "complete") {
            MergeBoard* board = MergeBoard::Instance;
            const MergeBoardInformer* grid = board ? board->BoardInformer() : nullptr;
            if (!grid) return fail("there is no board in scene '" + engine.ActiveScene()->Name() + "'");
            // The board as it is, with completed blocks added on the first free slots, row by
            // row from the top.
            std::array<std::optional<MergeType>, 16> types;
            long long free = 0;
            for (int32_t y = 0; y < 4; ++y)
                for (int32_t x = 0; x < 4; ++x) {
                    const MergeSlot* slot = grid->GetSlot(x, y);
                    const MergeBlock* block = slot && slot->Occupied() ? slot->CurrentBlock() : nullptr;
                    auto& cell = types[static_cast<std::size_t>(y * 4 + x)];
                    if (block) cell = block->MergeType();
                    else if (free < integer) {
                        cell = MergeType::Clear;
                        ++free;
                    }
                }
            if (free < integer) return fail("complete: the board has only " + std::to_string(free) + " free slots");
            board->LayBoard(types);
        } else if (c.verb == "screen") {
            long long width = 0, height = 0;
            ParseInt(c.args[0], width);
            ParseInt(c.args[1], height);
            engine.GetScreen() = {static_cast<int32_t>(width), static_cast<int32_t>(height)};
        } else if (c.verb == "analytics" || c.verb == "ad") {
            if (const std::string problem = RunAnalyticsCommand(engine, c); !problem.empty()) return fail(problem);
        } else if (c.verb == "expect") {
            const auto dump = StateDump::Capture(engine);
            const auto* actual = Field(dump, c.args[0]);
            if (!actual) return fail("expect: the dump has no field '" + Echo(c.args[0]) + "'");
            if (!Compare(*actual, c.args[1], c.args[2]))
                return fail("expect " + Echo(c.args[0]) + " " + Echo(c.args[1]) + " " + Echo(c.args[2]) +
                            " failed: " + Echo(c.args[0]) + " is " + actual->dump());
        }
    }
    if (stop && *stop && last) {
        err << name << ":" << last->line << ": stopped by a quit signal in '" << last->verb << "'" << std::endl;
        return 1;
    }
    return 0;
}
