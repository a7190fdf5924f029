// The QA verbs (docs/qa-script.md): how each reads its words into typed arguments when the
// script is parsed, and what each does with them when the script runs.
#include "app/QaVerbs.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>

#include "analytics/AnalyticsConsent.h"
#include "analytics/RewardedAdController.h"
#include "app/BoardBot.h"
#include "app/PacedPlayer.h"
#include "app/QaExpectation.h"
#include "app/QaActions.h"
#include "app/StateDump.h"
#include "board/MergeBlock.h"
#include "board/MergeBoard.h"
#include "board/MergeBoardInformer.h"
#include "board/MergeSlot.h"
#include "core/ComfortSettings.h"
#include "core/DebugManager.h"
#include "core/FastForward.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "core/Player.h"
#include "history/RunHistory.h"
#include "lane/WaveController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/ui/Button.h"
#include "traps/FlexibleTrapFixer.h"
#include "traps/TrapPattern.h"
#include "traps/TrapSpawner.h"
#include "traps/TrapTileHub.h"
#include "title/ContinueButton.h"
#include "ui/Lesson.h"
#include "ui/WatchButton.h"

namespace QaVerbs {

bool Context::Stopped() const { return engine.QuitRequested() || (stop && *stop); }

void Context::StepFrames(long long frames) const {
    if (replaying) return;
    for (long long i = 0; i < frames && !Stopped(); ++i) engine.StepFixed();
}

long long Context::FramesIn(double seconds) const {
    return static_cast<long long>(std::ceil(seconds / engine.FixedStep() - 1e-6));
}

std::string Context::SceneName() const { return engine.ActiveScene()->Name(); }

std::string Echo(std::string_view word) {
    constexpr std::size_t MOST = 40;
    if (word.size() <= MOST) return std::string(word);
    std::size_t cut = MOST;
    while (cut > 0 && (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) --cut;
    return std::string(word.substr(0, cut)) + "…";
}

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

namespace {

// The largest values the commands take: a million seconds of frames is far past any test
// and keeps every frame count exact.
constexpr double MAX_SECONDS = 1e6;
constexpr long long MAX_FRAMES = 60000000;  // MAX_SECONDS of 1/60 s frames
constexpr double MAX_TIME_SCALE = 100;
constexpr double MAX_POSITION = 100000;     // pixels, either way from the screen's corner
constexpr long long MAX_HEALTH = 1000000000;
constexpr long long MAX_WAVE = 100000;
constexpr long long MAX_SCREEN = 16384;     // pixels, each way

// A count ("saved N"): digits only; one past the 32-bit range saturates at its top.
bool ParseCount(std::string_view text, long long& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range || (result.ec == std::errc() && value > INT32_MAX)) value = INT32_MAX;
    return true;
}

std::string Shown(double value) {
    std::ostringstream out;
    out << std::setprecision(15) << value;
    return out.str();
}

// `key NAME`, `key Shift+NAME`.
struct KeyChord {
    Key key = Key::Unknown;
    bool shift = false;
};

// A command without arguments, or whose one word leaves nothing to choose (`ad show`).
struct Nothing {};

std::string ReadNothing(const Words&, Nothing&) { return {}; }

// A word that names one of a few choices, and what it stands for.
template <class T>
struct Choice {
    std::string_view word;
    T value;
};

// `word` as one of `choices`; refused with "expected a, b or c, got 'word'".
template <class T, std::size_t N>
std::string ReadChoice(std::string_view word, const Choice<T> (&choices)[N], T& value) {
    for (const Choice<T>& choice : choices)
        if (choice.word == word) {
            value = choice.value;
            return {};
        }
    std::string expected;
    for (std::size_t i = 0; i < N; ++i) {
        expected += i == 0 ? "" : i + 1 == N ? " or " : ", ";
        expected += choices[i].word;
    }
    return "expected " + expected + ", got '" + Echo(word) + "'";
}

constexpr Choice<bool> ON_OFF[] = {{"on", true}, {"off", false}};

std::string ReadOnOff(const Words& words, bool& on) { return ReadChoice(words[0], ON_OFF, on); }

// A plain number from 0 to `max` (`what` names its unit in the message: " seconds", "").
std::string ReadNumber(std::string_view text, double max, const char* what, double& number) {
    if (!ParseDouble(text, number) || number < 0) return "expected a non-negative number, got '" + Echo(text) + "'";
    if (number > max) return "expected at most " + Shown(max) + what + ", got '" + Echo(text) + "'";
    return {};
}

std::string ReadSeconds(const Words& words, double& seconds) {
    return ReadNumber(words[0], MAX_SECONDS, " seconds", seconds);
}

std::string ReadNonNegative(std::string_view text, long long& value) {
    if (!ParseInt(text, value) || value < 0) return "expected a non-negative integer, got '" + Echo(text) + "'";
    return {};
}

// `health N`, `damage N`: a health in the 32-bit range, with room to spare.
std::string ReadHealth(const Words& words, int32_t& health) {
    long long value = 0;
    if (!ParseInt(words[0], value) || value < 0 || value > MAX_HEALTH)
        return "expected a non-negative integer, got '" + Echo(words[0]) + "'";
    health = static_cast<int32_t>(value);
    return {};
}

// "board Water1 . . Fire2 / ... / ... / ..." : four rows of four cells from the top row; a
// cell is a block type's name, its code, or "." for a free slot.
using BoardCells = std::array<std::optional<MergeType>, 16>;

std::string ReadBoard(const Words& words, BoardCells& types) {
    std::size_t cell = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i % 5 == 4) {
            if (words[i] != "/") return "expected '/' between rows, got '" + Echo(words[i]) + "'";
            continue;
        }
        long long code = 0;
        std::optional<MergeType> type;
        if (words[i] == ".") {
            type = std::nullopt;
        } else if (auto named = MergeTypeFromName(words[i])) {
            type = named;
        } else if (ParseInt(words[i], code) && code >= INT32_MIN && code <= INT32_MAX &&
                   MergeTypeName(static_cast<MergeType>(code)) != "Unknown") {
            // The range check comes first: a code past 32 bits would wrap onto a real block.
            type = static_cast<MergeType>(code);
        } else {
            return "unknown block type '" + Echo(words[i]) + "' (Water1..Ground4, Clear, a code, or . for free)";
        }
        types[cell++] = type;
    }
    return {};
}

// "traps none" or "traps R0 R1 R2 R3 R4": five rows of five cells from the top row, '.' for
// no trap, 'X' for a trap of a drawn element, 'W', 'F' or 'G' for Water, Fire or Cliff.
struct TrapLayout {
    TrapPattern pattern;
    TrapSpawner::Elements elements;
};

std::string ReadTraps(const Words& words, TrapLayout& layout) {
    if (words.size() == 1 && words[0] == "none") return {};
    if (words.size() != 5) return "expected 'none' or five rows of five cells";
    for (std::size_t r = 0; r < 5; ++r) {
        if (words[r].size() != 5)
            return "row " + std::to_string(r) + " has " + std::to_string(words[r].size()) + " cells, expected 5";
        bool on[5];
        for (std::size_t c = 0; c < 5; ++c) {
            const char cell = words[r][c];
            on[c] = cell != '.';
            std::optional<BlockType> element;
            if (cell == 'W') element = BlockType::Water;
            else if (cell == 'F') element = BlockType::Fire;
            else if (cell == 'G') element = BlockType::Cliff;
            else if (cell != 'X' && cell != '.')
                return std::string("unknown cell '") + cell + "' (. X W F G)";
            layout.elements[r * 5 + c] = element;
        }
        layout.pattern.rows[r] = {on[0], on[1], on[2], on[3], on[4]};
    }
    return {};
}

// `expect FIELD OP VALUE`: an ordered OP needs a number VALUE.
std::string ReadExpect(const Words& words, QaExpectation& expectation) {
    if (std::string problem = QaExpectation::Read(words[0], words[1], words[2], expectation); !problem.empty())
        return problem;
    if (expectation.Ordered() && !expectation.Numeric())
        return "'" + Echo(expectation.Op()) + "' needs a number, got '" + Echo(expectation.Value()) + "'";
    return {};
}

// `bot S [PACE ERROR]`: the full-speed bot, or a paced player of PACE swipes a second (above
// 0, at most 60) with a share ERROR (0 to 1) of random swipes.
struct BotPlay {
    double seconds = 0;
    std::optional<PacedPlayer::Style> paced;
};

std::string ReadBotPlay(const Words& words, BotPlay& play) {
    if (std::string problem = ReadSeconds(words, play.seconds); !problem.empty()) return problem;
    if (words.size() == 1) return {};
    if (words.size() != 3) return "expected S, or S PACE ERROR";
    PacedPlayer::Style style;
    if (!ParseDouble(words[1], style.pace) || !(style.pace > 0 && style.pace <= 60))
        return "expected a pace above 0 and at most 60 swipes a second, got '" + Echo(words[1]) + "'";
    if (!ParseDouble(words[2], style.error) || !(style.error >= 0 && style.error <= 1))
        return "expected an error share from 0 to 1, got '" + Echo(words[2]) + "'";
    play.paced = style;
    return {};
}

struct Until {
    QaExpectation expectation;
    double seconds = 0;
    std::string secondsText;  // as written, for the failure
};

// `until FIELD OP VALUE S`: any VALUE, as text when it is not a number.
std::string ReadUntil(const Words& words, Until& until) {
    if (std::string problem = QaExpectation::Read(words[0], words[1], words[2], until.expectation); !problem.empty())
        return problem;
    if (!ParseDouble(words[3], until.seconds) || until.seconds < 0)
        return "expected the most seconds to wait, got '" + Echo(words[3]) + "'";
    if (until.seconds > MAX_SECONDS)
        return "expected at most " + Shown(MAX_SECONDS) + " seconds to wait, got '" + Echo(words[3]) + "'";
    until.secondsText = words[3];
    return {};
}

enum class RescueCall { On, Off, Use };
// `aim on|off` sets the play setting; `aim X Y` taps the trap in cell (X, Y).
struct AimCall {
    enum class Kind { On, Off, Tap };
    Kind kind = Kind::On;
    int32_t x = 0, y = 0;
};
enum class GameCall { Pause, Resume, Restart, NextWave };
enum class AppCall { Pause, Resume, Quit };
enum class WindowCall { Hide, Show };
enum class HistoryCall { On, Off, Clear };

// One row of the table. The verb's reader and its action take the same type of arguments,
// so what the reader made of the words when the script was parsed is what the action gets.
// The `replayed` of a verb whose every use changes play.
bool Always(const Words&) { return true; }
// `rescue use` taps the button through the input, which the recorder sees; on and off set the
// play setting.
bool ReplayedRescue(const Words& words) { return words.empty() || words[0] != "use"; }
// `aim X Y` taps through the input too; `aim on|off` sets the play setting.
bool ReplayedAim(const Words& words) { return words.size() == 1; }

template <class Arguments>
Verb Entry(std::string_view name, int least, int most, std::string (*read)(const Words&, Arguments&),
           std::string (*act)(const Context&, const Arguments&), bool (*replayed)(const Words&) = nullptr) {
    return {name, least, most,
            [read](const Words& words, std::any& parsed) {
                Arguments arguments{};
                std::string problem = read(words, arguments);
                if (problem.empty()) parsed = std::move(arguments);
                return problem;
            },
            [act](const Context& run, const std::any& parsed) { return act(run, std::any_cast<const Arguments&>(parsed)); },
            replayed};
}

// The table of verbs, in the order of docs/qa-script.md's table of commands.
//
// To add a verb, add its row here and its row to that table of the doc (a test checks that
// the two name the same verbs). A row is the verb's name, the least and the most words it
// takes, a reader and an action. The reader runs once, when the script is parsed: it turns
// the words into the verb's arguments (a type of its own, or a plain value), or refuses
// them with a message, checking the words in the order they stand in the line so that the
// first fault is the one reported. The action runs the command with those arguments and
// returns why it could not ("there is no board in scene 'Title'"), or nothing when it ran;
// it steps frames through the context, so that a quit signal stops it. Each of the reader's
// refusals wants a row in QaScriptTest's EveryVerbRefusesWordsItCannotRead.
const std::vector<Verb>& Table() {
    static const std::vector<Verb> verbs{
        Entry<double>("wait", 1, 1, ReadSeconds,
                      [](const Context& run, const double& seconds) -> std::string {
                          run.StepFrames(run.FramesIn(seconds));
                          return {};
                      }),
        Entry<long long>(
            "frames", 1, 1,
            [](const Words& words, long long& frames) -> std::string {
                if (std::string problem = ReadNonNegative(words[0], frames); !problem.empty()) return problem;
                if (frames > MAX_FRAMES)
                    return "expected at most " + std::to_string(MAX_FRAMES) + " frames, got '" + Echo(words[0]) + "'";
                return {};
            },
            [](const Context& run, const long long& frames) -> std::string {
                run.StepFrames(frames);
                return {};
            }),
        Entry<Nothing>("dump", 0, 0, ReadNothing,
                       [](const Context& run, const Nothing&) -> std::string {
                           run.out << StateDump::Line(run.engine) << std::endl;
                           return {};
                       }),
        // Through the player's damage or healing, so that the usual rules and events apply.
        Entry<int32_t>("health", 1, 1, ReadHealth,
                       [](const Context& run, const int32_t& health) -> std::string {
                           Player* player = Player::Instance;
                           if (!player) return "there is no player in scene '" + run.SceneName() + "'";
                           if (health < player->Health())
                               player->DecreaseHealth(player->Health() - health);
                           else if (health > player->Health())
                               player->RecoverHealth(health - player->Health());
                           return {};
                       }, Always),
        Entry<int32_t>("damage", 1, 1, ReadHealth,
                       [](const Context& run, const int32_t& damage) -> std::string {
                           Player* player = Player::Instance;
                           if (!player) return "there is no player in scene '" + run.SceneName() + "'";
                           player->DecreaseHealth(damage);
                           return {};
                       }, Always),
        Entry<int32_t>(
            "saved", 1, 1,
            [](const Words& words, int32_t& saved) -> std::string {
                long long count = 0;
                if (!ParseCount(words[0], count)) return "expected a non-negative integer, got '" + Echo(words[0]) + "'";
                saved = static_cast<int32_t>(count);
                return {};
            },
            [](const Context& run, const int32_t& saved) -> std::string {
                Player* player = Player::Instance;
                if (!player) return "there is no player in scene '" + run.SceneName() + "'";
                player->SlimeCountUpdate(saved);
                return {};
            }, Always),
        Entry<bool>("godmode", 1, 1, ReadOnOff,
                    [](const Context&, const bool& on) -> std::string {
                        DebugManager::GodModeOn = on;
                        return {};
                    }, Always),
        Entry<double>(
            "timescale", 1, 1,
            [](const Words& words, double& scale) { return ReadNumber(words[0], MAX_TIME_SCALE, "", scale); },
            [](const Context& run, const double& scale) -> std::string {
                run.engine.SetTimeScale(static_cast<float>(scale) * FastForward::Factor());  // the ×2 stays on top
                return {};
            }, Always),
        // As the HUD's ×2 button does.
        Entry<bool>("fast", 1, 1, ReadOnOff,
                    [](const Context& run, const bool& on) -> std::string {
                        FastForward* fast = FastForward::Instance;
                        if (!fast) return "there is no fast-forward in scene '" + run.SceneName() + "'";
                        fast->Set(on);
                        return {};
                    }, Always),
        Entry<uint64_t>(
            "seed", 1, 1,
            [](const Words& words, uint64_t& seed) -> std::string {
                long long value = 0;
                if (std::string problem = ReadNonNegative(words[0], value); !problem.empty()) return problem;
                seed = static_cast<uint64_t>(value);
                return {};
            },
            [](const Context& run, const uint64_t& seed) -> std::string {
                run.engine.GetRandom().Seed(seed);
                return {};
            }, Always),
        Entry<std::string>(
            "scene", 1, 1,
            [](const Words& words, std::string& scene) -> std::string {
                scene = words[0];
                return {};
            },
            [](const Context& run, const std::string& scene) -> std::string {
                if (!run.engine.LoadScene(scene)) return "no scene is named '" + Echo(scene) + "'";
                run.StepFrames(2);  // loaded at the end of the first frame, started in the second
                return {};
            }, Always),
        Entry<std::string>(
            "click", 1, 1,
            [](const Words& words, std::string& name) -> std::string {
                name = words[0];
                return {};
            },
            [](const Context& run, const std::string& name) -> std::string {
                GameObject* object = run.engine.FindObject(name);
                Button* button = object ? object->GetComponent<Button>() : nullptr;
                if (!button) return "no button is named '" + Echo(name) + "'";
                if (!button->Press()) return "button '" + Echo(name) + "' cannot be pressed now";
                return {};
            }, Always),
        Entry<PointerEvent>(
            "pointer", 3, 3,
            [](const Words& words, PointerEvent& event) -> std::string {
                constexpr Choice<PointerEvent::Type> TYPES[] = {
                    {"down", PointerEvent::Type::Down}, {"up", PointerEvent::Type::Up}, {"move", PointerEvent::Type::Move}};
                if (std::string problem = ReadChoice(words[0], TYPES, event.type); !problem.empty()) return problem;
                double at[2] = {};
                for (std::size_t i = 0; i < 2; ++i)
                    if (!ParseDouble(words[i + 1], at[i]) || std::fabs(at[i]) > MAX_POSITION)
                        return "expected a position in pixels from -" + Shown(MAX_POSITION) + " to " + Shown(MAX_POSITION) +
                               ", got '" + Echo(words[i + 1]) + "'";
                event.position = {static_cast<float>(at[0]), static_cast<float>(at[1])};
                event.id = 0;  // the mouse
                return {};
            },
            [](const Context& run, const PointerEvent& event) -> std::string {
                run.engine.GetInput().QueuePointer(event);
                run.StepFrames(1);  // delivered at the start of this frame
                return {};
            }),
        Entry<KeyChord>(
            "key", 1, 1,
            [](const Words& words, KeyChord& chord) -> std::string {
                // "Shift+Tab": the key pressed while Shift is held.
                std::string_view name = words[0];
                constexpr std::string_view SHIFT = "shift+";
                if (name.size() > SHIFT.size() &&
                    std::equal(SHIFT.begin(), SHIFT.end(), name.begin(),
                               [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
                    chord.shift = true;
                    name.remove_prefix(SHIFT.size());
                }
                const std::optional<Key> named = KeyFromName(name);
                if (!named) return "unknown key '" + Echo(words[0]) + "'";
                chord.key = *named;
                return {};
            },
            [](const Context& run, const KeyChord& chord) -> std::string {
                Input& input = run.engine.GetInput();
                if (chord.shift) input.QueueKey(Key::Shift, true);
                input.QueueKey(chord.key, true);
                run.StepFrames(1);
                input.QueueKey(chord.key, false);
                if (chord.shift) input.QueueKey(Key::Shift, false);
                run.StepFrames(1);
                return {};
            }),
        // The scripted game controller: it plays as the keys do (platform/input/Gamepad.h).
        Entry<QaActions::PadCommand>(
            "pad", 1, 3, QaActions::ReadPad,
            [](const Context& run, const QaActions::PadCommand& command) -> std::string {
                using Kind = QaActions::PadCommand::Kind;
                Gamepad& pads = run.engine.GetGamepad();
                Gamepad::Change change;
                if (command.kind == Kind::Connect || command.kind == Kind::Disconnect) {
                    change.kind = command.kind == Kind::Connect ? Gamepad::Change::Kind::Connect
                                                                : Gamepad::Change::Kind::Disconnect;
                    pads.Queue(change);
                    run.StepFrames(1);
                    return {};
                }
                if (!pads.IsConnected(Gamepad::SCRIPTED_ID))
                    return "no controller is connected (connect one with 'pad connect')";
                if (command.kind == Kind::Stick) {
                    change.kind = Gamepad::Change::Kind::Stick;
                    change.x = command.x;
                    change.y = command.y;
                    pads.Queue(change);
                    run.StepFrames(1);
                    return {};
                }
                change.kind = Gamepad::Change::Kind::Button;
                change.button = command.button;
                change.down = true;
                pads.Queue(change);
                run.StepFrames(1);
                change.down = false;
                pads.Queue(change);
                run.StepFrames(1);
                return {};
            }),
        Entry<Screen>(
            "screen", 2, 2,
            [](const Words& words, Screen& screen) -> std::string {
                long long size[2] = {};
                for (std::size_t i = 0; i < 2; ++i)
                    if (!ParseInt(words[i], size[i]) || size[i] < 0 || size[i] > MAX_SCREEN)
                        return "expected a size in pixels from 0 to " + std::to_string(MAX_SCREEN) + ", got '" +
                               Echo(words[i]) + "'";
                screen = {static_cast<int32_t>(size[0]), static_cast<int32_t>(size[1])};
                return {};
            },
            [](const Context& run, const Screen& screen) -> std::string {
                run.engine.GetScreen() = screen;
                return {};
            }),
        Entry<QaActions::SwipeDirection>(
            "swipe", 1, 1,
            [](const Words& words, QaActions::SwipeDirection& direction) -> std::string {
                const auto named = QaActions::SwipeDirectionFromName(words[0]);
                if (!named) return "expected left, right, up or down, got '" + Echo(words[0]) + "'";
                direction = *named;
                return {};
            },
            [](const Context& run, const QaActions::SwipeDirection& direction) -> std::string {
                if (!QaActions::Swipe(run.engine, direction))
                    return "there is no board to swipe in scene '" + run.SceneName() + "'";
                return {};
            }),
        Entry<BotPlay>("bot", 1, 3, ReadBotPlay,
                       [](const Context& run, const BotPlay& play) -> std::string {
                           if (play.paced) {
                               // The player's own generator, seeded from the game's seed.
                               PacedPlayer player(*play.paced, run.engine.GetRandom().SeedValue());
                               player.Play(run.engine, run.FramesIn(play.seconds), run.stop);
                           } else {
                               BoardBot bot;
                               bot.Play(run.engine, run.FramesIn(play.seconds), run.stop);
                           }
                           return {};
                       }),
        Entry<BoardCells>("board", 19, 19, ReadBoard,
                          [](const Context& run, const BoardCells& types) -> std::string {
                              MergeBoard* board = MergeBoard::Instance;
                              if (!board) return "there is no board in scene '" + run.SceneName() + "'";
                              board->LayBoard(types);
                              return {};
                          }, Always),
        Entry<TrapLayout>("traps", 1, 5, ReadTraps,
                          [](const Context& run, const TrapLayout& layout) -> std::string {
                              TrapTileHub* hub = TrapTileHub::Instance;
                              TrapSpawner* spawner = run.engine.FindComponent<TrapSpawner>();
                              if (!hub || !spawner) return "there is no lane in scene '" + run.SceneName() + "'";
                              hub->ClearTrapTile();
                              spawner->SpawnTrapByPattern(layout.pattern, &layout.elements);
                              return {};
                          }, Always),
        // The expectation is checked before each frame, so it may step none.
        Entry<Until>("until", 4, 4, ReadUntil,
                     [](const Context& run, const Until& until) -> std::string {
                         const long long frames = run.FramesIn(until.seconds);
                         for (long long i = 0; i <= frames && !run.Stopped(); ++i) {
                             const auto dump = StateDump::Capture(run.engine);
                             const auto* actual = until.expectation.Field(dump);
                             if (actual && until.expectation.Holds(*actual)) return {};
                             if (i < frames) run.engine.StepFixed();
                         }
                         if (run.stop && *run.stop) return {};  // the runner reports the signal
                         return "until " + until.expectation.Echoed() + " did not hold within " + until.secondsText + " s";
                     }),
        Entry<int32_t>(
            "wave", 1, 1,
            [](const Words& words, int32_t& wave) -> std::string {
                long long value = 0;
                if (!ParseInt(words[0], value) || value < 1 || value > MAX_WAVE)
                    return "expected a wave number from 1, got '" + Echo(words[0]) + "'";
                wave = static_cast<int32_t>(value);
                return {};
            },
            [](const Context& run, const int32_t& wave) -> std::string {
                GameManager* manager = GameManager::Instance;
                WaveController* waves = manager ? manager->GetWaveController() : nullptr;
                if (!waves) return "there are no waves in scene '" + run.SceneName() + "'";
                waves->StartWave(wave);
                return {};
            }, Always),
        Entry<long long>(
            "complete", 1, 1,
            [](const Words& words, long long& count) -> std::string {
                if (!ParseInt(words[0], count) || count < 0 || count > 16)
                    return "expected 0 to 16 blocks, got '" + Echo(words[0]) + "'";
                return {};
            },
            [](const Context& run, const long long& count) -> std::string {
                MergeBoard* board = MergeBoard::Instance;
                const MergeBoardInformer* grid = board ? board->BoardInformer() : nullptr;
                if (!grid) return "there is no board in scene '" + run.SceneName() + "'";
                // The board as it is, with completed blocks added on the first free slots, row
                // by row from the top.
                BoardCells types;
                long long free = 0;
                for (int32_t y = 0; y < 4; ++y)
                    for (int32_t x = 0; x < 4; ++x) {
                        const MergeSlot* slot = grid->GetSlot(x, y);
                        const MergeBlock* block = slot && slot->Occupied() ? slot->CurrentBlock() : nullptr;
                        auto& cell = types[static_cast<std::size_t>(y * 4 + x)];
                        if (block) {
                            cell = block->MergeType();
                        } else if (free < count) {
                            cell = MergeType::Clear;
                            ++free;
                        }
                    }
                if (free < count) return "complete: the board has only " + std::to_string(free) + " free slots";
                board->LayBoard(types);
                return {};
            }, Always),
        // `rescue on|off` is a play setting of this run; `rescue use` a tap on the SHAKE button.
        Entry<RescueCall>(
            "rescue", 1, 1,
            [](const Words& words, RescueCall& call) {
                constexpr Choice<RescueCall> CALLS[] = {
                    {"on", RescueCall::On}, {"off", RescueCall::Off}, {"use", RescueCall::Use}};
                return ReadChoice(words[0], CALLS, call);
            },
            [](const Context& run, const RescueCall& call) -> std::string {
                if (call != RescueCall::Use) {
                    PlaySettings::Current.rescue = call == RescueCall::On;
                    return {};
                }
                const MergeBoard* board = MergeBoard::Instance;
                if (!board) return "there is no board in scene '" + run.SceneName() + "'";
                if (const char* refusal = board->RescueRefusal()) return std::string("rescue use: ") + refusal;
                const int32_t before = board->rescueCount;
                if (!QaActions::TapRescue(run.engine) || board->rescueCount == before)
                    return "rescue use: the SHAKE button (RescueButton) did not take the tap";
                return {};
            }, ReplayedRescue),
        // `aim on|off` is a play setting of this run; `aim X Y` a tap on the trap in that cell.
        Entry<AimCall>(
            "aim", 1, 2,
            [](const Words& words, AimCall& call) -> std::string {
                if (words.size() == 1) {
                    bool on = false;
                    if (std::string problem = ReadOnOff(words, on); !problem.empty()) return problem;
                    call.kind = on ? AimCall::Kind::On : AimCall::Kind::Off;
                    return {};
                }
                long long at[2] = {};
                for (std::size_t i = 0; i < 2; ++i)
                    if (!ParseInt(words[i], at[i]) || at[i] < -100000 || at[i] > 100000)
                        return "expected a trap cell from -100000 to 100000, got '" + Echo(words[i]) + "'";
                call.kind = AimCall::Kind::Tap;
                call.x = static_cast<int32_t>(at[0]);
                call.y = static_cast<int32_t>(at[1]);
                return {};
            },
            [](const Context& run, const AimCall& call) -> std::string {
                if (call.kind != AimCall::Kind::Tap) {
                    PlaySettings::Current.aim = call.kind == AimCall::Kind::On;
                    return {};
                }
                const auto* fixer = run.engine.FindComponent<FlexibleTrapFixer>();
                if (!fixer) return "there is no lane in scene '" + run.SceneName() + "'";
                if (!PlaySettings::Current.aim) return "aim: the aim is off (turn it on with 'aim on')";
                const Vec3i cell{call.x, call.y, 0};
                const std::string where = "(" + std::to_string(call.x) + ", " + std::to_string(call.y) + ")";
                if (!fixer->LiveTrapAt(cell)) return "aim: no trap stands in cell " + where;
                const uint32_t before = fixer->AimRevision();
                if (!QaActions::TapTrap(run.engine, cell)) return "there is no trap aim in scene '" + run.SceneName() + "'";
                if (fixer->AimRevision() == before)
                    return "aim: the tap on the trap in cell " + where + " changed no aim (the run is not playing, or "
                           "something lies over the trap)";
                return {};
            }, ReplayedAim),
        Entry<bool>("match", 1, 1, ReadOnOff,
                    [](const Context&, const bool& on) -> std::string {
                        PlaySettings::Current.match = on;
                        return {};
                    }, Always),
        Entry<bool>("preview", 1, 1, ReadOnOff,
                    [](const Context&, const bool& on) -> std::string {
                        PlaySettings::Current.preview = on;
                        if (MergeBoard::Instance) MergeBoard::Instance->PrepareNextElement();
                        return {};
                    }, Always),
        Entry<GameCall>(
            "game", 1, 1,
            [](const Words& words, GameCall& call) {
                constexpr Choice<GameCall> CALLS[] = {{"pause", GameCall::Pause},
                                                      {"resume", GameCall::Resume},
                                                      {"restart", GameCall::Restart},
                                                      {"nextwave", GameCall::NextWave}};
                return ReadChoice(words[0], CALLS, call);
            },
            [](const Context& run, const GameCall& call) -> std::string {
                GameManager* manager = GameManager::Instance;
                if (!manager) return "there is no game manager in scene '" + run.SceneName() + "'";
                switch (call) {
                    case GameCall::Pause: manager->PauseGame(); break;
                    case GameCall::Resume: manager->ResumeGame(); break;
                    case GameCall::Restart: manager->RestartGame(); break;
                    case GameCall::NextWave: manager->GoNextWave(); break;
                }
                return {};
            }, Always),
        Entry<AppCall>(
            "app", 1, 1,
            [](const Words& words, AppCall& call) {
                constexpr Choice<AppCall> CALLS[] = {
                    {"pause", AppCall::Pause}, {"resume", AppCall::Resume}, {"quit", AppCall::Quit}};
                return ReadChoice(words[0], CALLS, call);
            },
            [](const Context& run, const AppCall& call) -> std::string {
                if (call == AppCall::Quit)
                    run.engine.Quit();
                else
                    run.engine.ApplicationPause(call == AppCall::Pause);
                return {};
            }, Always),
        // The window hidden or minimised, then shown again: the application's pause and resume,
        // and a run under way pauses under its pause popup.
        Entry<WindowCall>(
            "window", 1, 1,
            [](const Words& words, WindowCall& call) {
                constexpr Choice<WindowCall> CALLS[] = {{"hide", WindowCall::Hide}, {"show", WindowCall::Show}};
                return ReadChoice(words[0], CALLS, call);
            },
            [](const Context& run, const WindowCall& call) -> std::string {
                run.engine.ApplicationPause(call == WindowCall::Hide);
                if (call == WindowCall::Hide) run.engine.WindowHidden();
                return {};
            }, Always),
        Entry<bool>("lesson", 1, 1, ReadOnOff,
                    [](const Context&, const bool& on) -> std::string {
                        PlaySettings::Current.lesson = on;
                        if (Lesson::Instance) Lesson::Instance->SettingChanged();
                        return {};
                    }, Always),
        // The player's opt-out switch.
        Entry<bool>("analytics", 1, 1, ReadOnOff,
                    [](const Context& run, const bool& on) -> std::string {
                        AnalyticsConsent::SetOptedOut(run.engine, !on);
                        return {};
                    }),
        // A stand-in for a run the application could continue: the next title shows
        // ContinueButton (which does nothing) and its start button asks before a new run.
        Entry<bool>("continue", 1, 1, ReadOnOff,
                    [](const Context&, const bool& on) -> std::string {
                        ContinueButton::onContinue = on ? std::function<void()>([] {}) : std::function<void()>();
                        ContinueButton::onAbandon = on ? std::function<void()>([] {}) : std::function<void()>();
                        return {};
                    }),
        // A stand-in for the application's way to watch a run: the end popup's WatchButton
        // shows, and its presses are counted (the dump's watchPresses).
        Entry<bool>("watch", 1, 1, ReadOnOff,
                    [](const Context&, const bool& on) -> std::string {
                        WatchButton::presses = 0;
                        WatchButton::onWatch = on ? std::function<void()>([] {}) : std::function<void()>();
                        return {};
                    }),
        Entry<Nothing>(
            "ad", 1, 1,
            [](const Words& words, Nothing& show) {
                constexpr Choice<Nothing> CALLS[] = {{"show", {}}};
                return ReadChoice(words[0], CALLS, show);
            },
            [](const Context& run, const Nothing&) -> std::string {
                auto* ad = run.engine.FindComponent<RewardedAdController>();
                if (!ad) return "there is no rewarded ad in scene '" + run.SceneName() + "'";
                ad->ShowRewardedAd();
                return {};
            }, Always),
        Entry<bool>("buffer", 1, 1, ReadOnOff,
                    [](const Context&, const bool& on) -> std::string {
                        PlaySettings::Current.buffer = on;
                        return {};
                    }, Always),
        Entry<bool>("curve", 1, 1, ReadOnOff,
                    [](const Context&, const bool& on) -> std::string {
                        PlaySettings::Current.curve = on;
                        return {};
                    }, Always),
        // The comfort settings, for this run (the stored preferences stay as they are).
        Entry<bool>("reducemotion", 1, 1, ReadOnOff,
                    [](const Context& run, const bool& on) -> std::string {
                        ComfortSettings::Current.reduceMotion = on;
                        ComfortSettings::Current.Present(run.engine);
                        return {};
                    }),
        Entry<int32_t>(
            "textsize", 1, 1,
            [](const Words& words, int32_t& percent) -> std::string {
                long long value = 0;
                if (!ParseInt(words[0], value) || value < 0 || value > 1000 ||
                    !ComfortSettings::IsTextSize(static_cast<int32_t>(value)))
                    return "expected a text size of 100, 115 or 130, got '" + Echo(words[0]) + "'";
                percent = static_cast<int32_t>(value);
                return {};
            },
            [](const Context& run, const int32_t& percent) -> std::string {
                ComfortSettings::Current.textSize = percent;
                ComfortSettings::Current.Present(run.engine);
                return {};
            }),
        Entry<bool>("keepfast", 1, 1, ReadOnOff,
                    [](const Context&, const bool& on) -> std::string {
                        ComfortSettings::Current.keepFast = on;
                        return {};
                    }, Always),
        // The run's points: counted and shown from now on, or no more.
        Entry<bool>("points", 1, 1, ReadOnOff,
                    [](const Context&, const bool& on) -> std::string {
                        PlaySettings::Current.points = on;
                        return {};
                    }, Always),
        // The replay of the run from its start: written to FILE at once, appended to from here on.
        Entry<std::string>(
            "record", 1, 1,
            [](const Words& words, std::string& file) -> std::string {
                if (words[0].empty()) return "expected a file name, got ''";
                file = words[0];
                return {};
            },
            [](const Context& run, const std::string& file) -> std::string {
                ReplayRecorder* recorder = run.engine.Recorder();
                if (!recorder) return "record: this run is not recorded";
                std::string error;
                if (!recorder->Open(file, error)) return "record: " + error;
                return {};
            }),
        // The player's history: kept (read, written, recording) or not, or emptied.
        Entry<HistoryCall>(
            "history", 1, 1,
            [](const Words& words, HistoryCall& call) {
                constexpr Choice<HistoryCall> CALLS[] = {
                    {"on", HistoryCall::On}, {"off", HistoryCall::Off}, {"clear", HistoryCall::Clear}};
                return ReadChoice(words[0], CALLS, call);
            },
            [](const Context& run, const HistoryCall& call) -> std::string {
                RunHistory* history = RunHistory::Instance;
                if (!history) return "there is no run history in scene '" + run.SceneName() + "'";
                if (call == HistoryCall::Clear)
                    history->Clear();
                else
                    history->SetEnabled(call == HistoryCall::On);
                return {};
            }),
        Entry<QaExpectation>("expect", 3, 3, ReadExpect,
                             [](const Context& run, const QaExpectation& expectation) -> std::string {
                                 const auto dump = StateDump::Capture(run.engine);
                                 const auto* actual = expectation.Field(dump);
                                 if (!actual) return "expect: the dump has no field '" + Echo(expectation.FieldName()) + "'";
                                 if (!expectation.Holds(*actual))
                                     return "expect " + expectation.Echoed() + " failed: " + Echo(expectation.FieldName()) +
                                            " is " + actual->dump();
                                 return {};
                             }),
    };
    return verbs;
}

}  // namespace

const std::vector<Verb>& All() { return Table(); }

std::string RunRecorded(Engine& engine, std::ostream& out, const Words& words, bool checkOnly) {
    const Verb* verb = words.empty() ? nullptr : Find(words[0]);
    if (!verb || !verb->replayed) return "'" + Echo(words.empty() ? "" : words[0]) + "' is not a command a replay plays";
    const Words rest(words.begin() + 1, words.end());
    if (static_cast<int>(rest.size()) < verb->least || static_cast<int>(rest.size()) > verb->most || !verb->replayed(rest))
        return "'" + Echo(words[0]) + "' with " + std::to_string(rest.size()) + " words is not a command a replay plays";
    std::any arguments;
    if (std::string problem = verb->read(rest, arguments); !problem.empty()) return Echo(words[0]) + ": " + problem;
    if (checkOnly) return {};
    const Context context{engine, out, nullptr, true};
    return verb->act(context, arguments);
}

const Verb* Find(std::string_view name) {
    const std::vector<Verb>& verbs = Table();
    const auto found = std::find_if(verbs.begin(), verbs.end(), [name](const Verb& verb) { return verb.name == name; });
    return found == verbs.end() ? nullptr : &*found;
}

}  // namespace QaVerbs
