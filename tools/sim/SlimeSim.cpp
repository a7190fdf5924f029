// The balance simulator: plays seeded headless games at full speed, one engine per thread,
// with the board bot (or a player who never swipes) and prints how far each run got and how
// much of its play time the board spent frozen, with the state hash each game ended on.
// The soak mode plays one long session instead: one engine, restarting from the end popup
// after every game over, with the process's resident memory sampled at the end of each wave.
//
// A run can be cut into contiguous parts of its seed list (--shard I/N) and written as JSON
// lines (--json), which tools/sim/merge-shards puts together again (docs/simulator.md).
//
// A player of human pace (--pace) is the bot held to a number of swipes a second, with a
// reaction after each change of the board and a share of random swipes (--error); a list of
// paces plays the whole seed list once per pace and prints one totals row for each.
//
//   slimelane_sim [--seeds A..B | --games N --seed S] [--shard I/N] [--json] [--threads T] [--idle]
//                 [--no-rescue] [--no-choices] [--classic] [--cap SECONDS]
//                 [--pace P,P,... [--error E] [--reaction S]]
//   slimelane_sim --soak SECONDS [--seed S] [--idle]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <unistd.h>

#include "app/BoardBot.h"
#include "app/PacedPlayer.h"
#include "app/StateDump.h"
#include "app/StateHash.h"
#include "board/MergeBoard.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "lane/WaveController.h"
#include "platform/AssetLocator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/JsonAsset.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "scenes/GameAssets.h"
#include "scenes/Scenes.h"
#include "sim/SeedShard.h"

namespace {

struct GameResult {
    uint64_t seed = 0;
    bool ok = false;
    bool ended = false;  // the run reached its end, not the time cap
    bool stuck = false;  // the board was left full with no swipe that changes it
    int64_t wave = 0;
    int64_t saved = 0;
    int64_t completed = 0;
    int64_t swipes = 0;
    int64_t rescues = 0;
    int64_t randomSwipes = 0;  // of the swipes, those of a paced player's slips
    double gameTime = 0;
    double playTime = 0;    // game seconds in the Playing state
    double frozenTime = 0;  // of those, seconds with the board frozen
    double wallTime = 0;
    uint64_t stateHash = 0;  // the state hash at the end: equal for equal games
    std::string error;
};

struct SimOptions {
    uint64_t firstSeed = 1;
    uint64_t games = 16;
    unsigned threads = 0;
    bool idle = false;
    bool rescue = true;  // the player's default; --no-rescue plays the classic board
    bool choices = true;  // the aim, matched repairs and the preview; --no-choices plays the classic lane
    bool classic = false;  // every play setting off (PlaySettings::Classic())
    double pace = 0;       // > 0: a paced player of this many swipes a second instead of the bot
    double error = 0;      // the paced player's share of random swipes
    double reaction = 0.25;  // the paced player's mean reaction, game seconds
    double cap = 30 * 60;
    std::filesystem::path assets;  // found as the game finds its own when --assets is not given
};

int64_t IntField(const nlohmann::ordered_json& dump, const char* name) {
    const auto found = dump.find(name);
    return found != dump.end() && found->is_number_integer() ? found->get<int64_t>() : -1;
}

// A scratch data folder of its own per game (save file, preferences, log), removed again
// when the game is over, so parallel games and later runs never see each other's files.
class ScratchDir {
public:
    explicit ScratchDir(uint64_t seed)
        : path(std::filesystem::temp_directory_path() /
               ("slimelane-sim-" + std::to_string(::getpid()) + "-" + std::to_string(seed))) {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        std::filesystem::create_directories(path, ec);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path path;
};

EngineDef SimEngineDef(uint64_t seed, const std::filesystem::path& dataDir, const SimOptions& options) {
    EngineDef def;
    def.seed = seed;
    def.dataDirectory = dataDir;
    def.assetDirectory = options.assets;
    return def;
}

// A headless engine in the "Game" scene, started as the game's start-up starts it. The data
// folder is declared first so that it outlives the engine, which may still write to it when
// it shuts down.
class SimGame {
public:
    SimGame(uint64_t seed, const SimOptions& options, const GameAssets& assets)
        : dataDir(seed), engine(SimEngineDef(seed, dataDir.path, options)) {
        engine.LoadMedia();
        engine.GetScreen() = {2340, 1080};
        // The simulator plays the game as players will: with the player's play settings.
        PlaySettings::Current = options.classic ? PlaySettings::Classic()
                                                : PlaySettings::FromPreferences(engine.GetPreferences());
        if (!options.rescue) PlaySettings::Current.rescue = false;
        if (!options.choices) {
            PlaySettings::Current.aim = false;
            PlaySettings::Current.match = false;
            PlaySettings::Current.preview = false;
        }
        Scenes::RegisterAll(engine, assets);
        engine.LoadSceneNow(Scenes::GAME);
        for (int i = 0; i < 8; ++i) {  // as the game's start-up does: until no scene loads at once
            const uint32_t loads = engine.ActiveScene()->LoadNumber();
            engine.StepFixed();
            if (engine.ActiveScene()->LoadNumber() == loads) break;
        }
    }

    ScratchDir dataDir;
    Engine engine;
};

// Adds up, every frame, the game time spent Playing and the part of it with the board frozen
// (full, no swipe changes it: the dump's `boardFrozen`).
class FrozenClock : public Component {
public:
    void Update() override {
        const GameManager* manager = GameManager::Instance;
        if (!manager || manager->GameState() != GameState::Playing) return;
        const double step = GetEngine().GetTime().deltaTime;
        playTime += step;
        if (MergeBoard::Instance && MergeBoard::Instance->CheckForGameOver()) frozenTime += step;
    }

    double playTime = 0;
    double frozenTime = 0;
};

// The player's frame loop: every THINK_INTERVAL of game time the player looks at the game
// (`look` first, which may stop the loop by returning false, then the bot's swipe unless the
// player is idle or paced); a paced player looks at every frame, as a person watching the
// screen does. Between looks the frames are stepped one by one. Ends at `capFrames` frames
// since the engine started, or when the engine quits.
template <class Look>
void PlayFrames(Engine& engine, BoardBot& bot, PacedPlayer* paced, bool idle, long long capFrames, Look look) {
    const auto interval = static_cast<long long>(std::lround(BoardBot::THINK_INTERVAL / engine.FixedStep()));
    long long nextLook = 0;
    while (static_cast<long long>(engine.GetTime().frameCount) < capFrames && !engine.QuitRequested()) {
        const auto frame = static_cast<long long>(engine.GetTime().frameCount);
        if (frame >= nextLook) {
            nextLook = frame + std::max(1LL, interval);
            if (!look()) break;
            if (!idle && !paced && bot.Act(engine)) continue;
        }
        if (paced && paced->Act(engine)) continue;
        engine.StepFixed();
    }
}

// The paced player's own generator is seeded from the game's seed (never the clock), mixed
// so that it draws apart from the engine's.
uint64_t PlayerSeed(uint64_t seed) { return (seed + 1) * 0x9E3779B97F4A7C15ull ^ 0xD1B54A32D192ED03ull; }

long long FramesFor(double seconds, const Engine& engine) {
    return static_cast<long long>(std::ceil(seconds / engine.FixedStep()));
}

GameResult PlayGame(uint64_t seed, const SimOptions& options, const GameAssets& assets) {
    GameResult result;
    result.seed = seed;
    const auto wallStart = std::chrono::steady_clock::now();
    try {
        SimGame game(seed, options, assets);
        Engine& engine = game.engine;
        BoardBot bot;
        std::optional<PacedPlayer> paced;
        if (options.pace > 0 && !options.idle)
            paced.emplace(PacedPlayer::Style{options.pace, options.error, options.reaction}, PlayerSeed(seed));
        const FrozenClock& clock = engine.CreateObject("FrozenClock").AddComponent<FrozenClock>();
        PlayFrames(engine, bot, paced ? &*paced : nullptr, options.idle, FramesFor(options.cap, engine), [&] {
            const GameManager* manager = GameManager::Instance;
            if (manager && manager->GameState() == GameState::End) {
                result.ended = true;
                return false;
            }
            return true;
        });
        if (const GameManager* manager = GameManager::Instance)
            result.ended = manager->GameState() == GameState::End;

        const auto dump = StateDump::Capture(engine);
        if (const auto board = dump.find("board"); board != dump.end())
            result.stuck = !BoardBot::ChooseMove(BoardBot::ReadBoard(*board));
        result.wave = IntField(dump, "wave");
        result.saved = IntField(dump, "saved");
        result.completed = MergeBoard::Instance ? MergeBoard::Instance->completedCount : 0;
        result.swipes = paced ? paced->Swipes() : bot.Swipes();
        result.rescues = paced ? paced->Rescues() : bot.Rescues();
        result.randomSwipes = paced ? paced->RandomSwipes() : 0;
        result.gameTime = engine.GetTime().time;
        result.playTime = clock.playTime;
        result.frozenTime = clock.frozenTime;
        result.stateHash = StateHash::Of(engine);
        result.ok = true;
        engine.Quit();
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    result.wallTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

// The process's resident memory in bytes (the second field of /proc/self/statm, in pages);
// 0 where it cannot be read.
uint64_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

double Mib(uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// How long the player looks at the end popup before pressing its restart button.
constexpr double SOAK_RESTART_DELAY = 2.0;
// How often the soak prints a progress line, in game seconds.
constexpr double SOAK_REPORT_INTERVAL = 300.0;

// One long session on this thread: the bot plays `seconds` of game time in all; after every
// game over it presses the end popup's "RestartButton" as the QA script's `click` does and
// plays on. The resident memory is sampled at the end of every wave (the next wave begins, or
// the run ends); the first sample is the baseline, the ones after it should stay flat.
int Soak(double seconds, const SimOptions& options, const GameAssets& assets) {
    const auto wallStart = std::chrono::steady_clock::now();
    const auto wallNow = [&wallStart] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    };
    std::printf("soak: %s, seed %llu, %.0f s of game time, restart %.1f s after each game over\n",
                options.idle ? "idle" : "bot", static_cast<unsigned long long>(options.firstSeed), seconds,
                SOAK_RESTART_DELAY);
    std::printf("resident memory at start-up %.1f MiB\n", Mib(ResidentBytes()));
    std::fflush(stdout);

    int64_t runs = 1, gameOvers = 0, wavesEnded = 0, swipes = 0, failedRestarts = 0;
    int32_t highestWave = 0;
    uint64_t firstRss = 0, minRss = 0, maxRss = 0, lastRss = 0;
    double maxAt = 0;  // game time of the first sample at the maximum
    int64_t samples = 0;
    double gameTime = 0;
    try {
        SimGame game(options.firstSeed, options, assets);
        Engine& engine = game.engine;
        BoardBot bot;
        int32_t lastWave = 0;
        bool inEnd = false;
        long long endFrame = 0;
        double nextReport = SOAK_REPORT_INTERVAL;
        const long long restartDelay = FramesFor(SOAK_RESTART_DELAY, engine);

        const auto sample = [&] {
            const uint64_t rss = ResidentBytes();
            if (samples++ == 0) {
                firstRss = rss;
                std::printf("%8.1fs  resident memory after the first wave %.1f MiB\n", engine.GetTime().time,
                            Mib(rss));
                std::fflush(stdout);
                return;
            }
            minRss = samples == 2 ? rss : std::min(minRss, rss);
            if (rss > maxRss) {
                maxRss = rss;
                maxAt = engine.GetTime().time;
            }
            lastRss = rss;
        };

        PlayFrames(engine, bot, nullptr, options.idle, FramesFor(seconds, engine), [&] {
            GameManager* manager = GameManager::Instance;
            const WaveController* waves = manager ? manager->GetWaveController() : nullptr;
            if (!manager || !waves) return true;
            const auto frame = static_cast<long long>(engine.GetTime().frameCount);
            const int32_t wave = waves->Wave();
            highestWave = std::max(highestWave, wave);
            if (lastWave > 0 && wave > lastWave) {  // a restart starts over at 1: not a wave's end
                wavesEnded += wave - lastWave;
                sample();
            }
            lastWave = wave;
            if (manager->GameState() == GameState::End) {
                if (!inEnd) {  // the run's last wave ends with it
                    inEnd = true;
                    endFrame = frame;
                    ++gameOvers;
                    ++wavesEnded;
                    sample();
                }
                if (frame - endFrame >= restartDelay) {
                    GameObject* object = engine.FindObject("RestartButton");
                    Button* button = object ? object->GetComponent<Button>() : nullptr;
                    if (button && button->Press()) {
                        inEnd = false;
                        ++runs;
                        lastWave = waves->Wave();
                    } else if (++failedRestarts == 1) {
                        std::printf("%8.1fs  the end popup's RestartButton cannot be pressed\n",
                                    engine.GetTime().time);
                    }
                }
            }
            if (engine.GetTime().time >= nextReport) {
                nextReport += SOAK_REPORT_INTERVAL;
                std::printf("%8.1fs  runs %lld, waves ended %lld, wave %d, resident %.1f MiB, wall %.1f s\n",
                            engine.GetTime().time, static_cast<long long>(runs), static_cast<long long>(wavesEnded),
                            wave, Mib(ResidentBytes()), wallNow());
                std::fflush(stdout);
            }
            return true;
        });
        swipes = bot.Swipes();
        gameTime = engine.GetTime().time;
        engine.Quit();
    } catch (const std::exception& e) {
        std::printf("soak failed: %s\n", e.what());
        return 1;
    }

    std::printf("game time %.1f s, runs %lld (game overs %lld), waves ended %lld, highest wave %d, swipes %lld\n",
                gameTime, static_cast<long long>(runs), static_cast<long long>(gameOvers),
                static_cast<long long>(wavesEnded), highestWave, static_cast<long long>(swipes));
    if (samples == 0) {
        std::printf("no wave ended: no memory samples\n");
    } else {
        std::printf("resident memory after the first wave %.1f MiB\n", Mib(firstRss));
        if (samples > 1)
            std::printf("resident memory afterwards (%lld samples): min %.1f MiB, max %.1f MiB (first at %.1f s), "
                        "last %.1f MiB\n",
                        static_cast<long long>(samples - 1), Mib(minRss), Mib(maxRss), maxAt, Mib(lastRss));
    }
    std::printf("wall time %.1f s\n", wallNow());
    return failedRestarts ? 1 : 0;
}

struct Summary {
    double mean = 0, min = 0, median = 0, max = 0;
};

template <class Get>
Summary Summarise(const std::vector<GameResult>& results, Get get) {
    std::vector<double> values;
    for (const GameResult& r : results)
        if (r.ok) values.push_back(static_cast<double>(get(r)));
    Summary s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    for (double v : values) s.mean += v;
    s.mean /= static_cast<double>(values.size());
    s.min = values.front();
    s.max = values.back();
    const std::size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return s;
}

bool ParseSeedRange(const std::string& text, SimOptions& options) {
    const std::size_t dots = text.find("..");
    if (dots == std::string::npos) return false;
    try {
        const uint64_t first = std::stoull(text.substr(0, dots));
        const uint64_t last = std::stoull(text.substr(dots + 2));
        if (last < first) return false;
        options.firstSeed = first;
        options.games = last - first + 1;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

nlohmann::ordered_json SummaryJson(const Summary& s) {
    return {{"mean", s.mean}, {"min", s.min}, {"median", s.median}, {"max", s.max}};
}

// One JSON line per game (docs/simulator.md, "JSON lines").
nlohmann::ordered_json GameJson(const GameResult& r, bool paced) {
    nlohmann::ordered_json line;
    line["type"] = "game";
    line["seed"] = r.seed;
    line["ok"] = r.ok;
    if (!r.ok) {
        line["error"] = r.error;
        line["wallTime"] = r.wallTime;
        return line;
    }
    line["wave"] = r.wave;
    line["saved"] = r.saved;
    line["completed"] = r.completed;
    line["swipes"] = r.swipes;
    line["rescues"] = r.rescues;
    if (paced) line["randomSwipes"] = r.randomSwipes;
    line["gameTime"] = r.gameTime;
    line["playTime"] = r.playTime;
    line["frozenTime"] = r.frozenTime;
    line["end"] = r.ended ? "end" : "cap";
    line["stuck"] = r.stuck;
    line["stateHash"] = StateHash::Hex(r.stateHash);
    line["wallTime"] = r.wallTime;
    return line;
}

// What one run was asked to play: the totals line's fields that shards of one run share.
struct RunPlan {
    const SimOptions& options;
    SeedShard shard;
    uint64_t first = 0;  // the shard's games: positions first … end - 1 of the seed list
    uint64_t end = 0;
    unsigned threads = 1;
};

bool Paced(const SimOptions& options) { return options.pace > 0 && !options.idle; }

const char* PlayerName(const SimOptions& options) {
    return options.idle ? "idle" : Paced(options) ? "paced" : "bot";
}

// The line of the totals, after the games' lines (docs/simulator.md, "JSON lines").
nlohmann::ordered_json TotalsJson(const std::vector<GameResult>& results, const RunPlan& plan, double wall) {
    using nlohmann::ordered_json;
    const SimOptions& options = plan.options;
    ordered_json line;
    line["type"] = "totals";
    line["player"] = PlayerName(options);
    line["rescue"] = options.rescue;
    line["cap"] = options.cap;
    line["classic"] = options.classic;
    if (Paced(options)) {
        line["pace"] = options.pace;
        line["error"] = options.error;
        line["reaction"] = options.reaction;
    }
    line["seeds"] = {{"first", options.firstSeed}, {"games", options.games}};
    line["shard"] = {{"index", plan.shard.Index()}, {"count", plan.shard.Count()}};
    line["played"] = plan.end > plan.first ? ordered_json{{"first", options.firstSeed + plan.first},
                                                          {"last", options.firstSeed + plan.end - 1}}
                                           : ordered_json(nullptr);
    line["games"] = results.size();
    line["failed"] = std::count_if(results.begin(), results.end(), [](const GameResult& r) { return !r.ok; });
    line["ended"] = std::count_if(results.begin(), results.end(), [](const GameResult& r) { return r.ok && r.ended; });
    line["stuck"] = std::count_if(results.begin(), results.end(), [](const GameResult& r) { return r.ok && r.stuck; });
    line["wave"] = SummaryJson(Summarise(results, [](const GameResult& r) { return r.wave; }));
    line["saved"] = SummaryJson(Summarise(results, [](const GameResult& r) { return r.saved; }));
    line["completed"] = SummaryJson(Summarise(results, [](const GameResult& r) { return r.completed; }));
    line["swipes"] = SummaryJson(Summarise(results, [](const GameResult& r) { return r.swipes; }));
    line["rescues"] = SummaryJson(Summarise(results, [](const GameResult& r) { return r.rescues; }));
    line["gameTime"] = SummaryJson(Summarise(results, [](const GameResult& r) { return r.gameTime; }));
    double playTime = 0, frozenTime = 0;
    for (const GameResult& r : results)
        if (r.ok) {
            playTime += r.playTime;
            frozenTime += r.frozenTime;
        }
    line["playTime"] = playTime;
    line["frozenTime"] = frozenTime;
    line["frozenShare"] = playTime > 0 ? frozenTime / playTime : 0.0;
    line["threads"] = plan.threads;
    line["wallTime"] = wall;
    return line;
}

void PrintJson(const std::vector<GameResult>& results, const RunPlan& plan, double wall) {
    for (const GameResult& r : results) std::printf("%s\n", GameJson(r, Paced(plan.options)).dump().c_str());
    std::printf("%s\n", TotalsJson(results, plan, wall).dump().c_str());
}

void PrintTable(const std::vector<GameResult>& results, const RunPlan& plan, double wall) {
    const SimOptions& options = plan.options;
    std::printf("%s%s, rescue %s, %llu games, %u threads, cap %.0f s", options.idle ? "idle" : "bot",
                options.classic ? " (classic)" : "", options.rescue ? "on" : "off", static_cast<unsigned long long>(results.size()), plan.threads,
                options.cap);
    if (plan.shard.Count() > 1)
        std::printf(", shard %s of seeds %llu to %llu", plan.shard.Text().c_str(),
                    static_cast<unsigned long long>(options.firstSeed),
                    static_cast<unsigned long long>(options.firstSeed + options.games - 1));
    std::printf("\n");
    std::printf("%8s %6s %6s %9s %7s %7s %10s %7s %9s %-16s %s\n", "seed", "wave", "saved", "completed", "swipes",
                "rescues", "game time", "frozen", "wall time", "end", "state hash");
    for (const GameResult& r : results) {
        if (!r.ok) {
            std::printf("%8llu failed: %s\n", static_cast<unsigned long long>(r.seed), r.error.c_str());
            continue;
        }
        std::printf("%8llu %6lld %6lld %9lld %7lld %7lld %9.1fs %6.1f%% %8.2fs %-16s %s\n",
                    static_cast<unsigned long long>(r.seed), static_cast<long long>(r.wave),
                    static_cast<long long>(r.saved), static_cast<long long>(r.completed),
                    static_cast<long long>(r.swipes), static_cast<long long>(r.rescues), r.gameTime,
                    r.playTime > 0 ? 100 * r.frozenTime / r.playTime : 0.0, r.wallTime,
                    r.ended ? (r.stuck ? "end, board stuck" : "end") : "cap", StateHash::Hex(r.stateHash).c_str());
    }
    const auto line = [&](const char* name, auto get) {
        const Summary s = Summarise(results, get);
        std::printf("%-10s mean %8.1f  min %7.1f  median %7.1f  max %7.1f\n", name, s.mean, s.min, s.median, s.max);
    };
    line("wave", [](const GameResult& r) { return r.wave; });
    line("saved", [](const GameResult& r) { return r.saved; });
    line("completed", [](const GameResult& r) { return r.completed; });
    line("rescues", [](const GameResult& r) { return r.rescues; });
    line("game time", [](const GameResult& r) { return r.gameTime; });
    line("wall time", [](const GameResult& r) { return r.wallTime; });
    const auto stuck = std::count_if(results.begin(), results.end(), [](const GameResult& r) { return r.ok && r.stuck; });
    std::printf("board stuck at the end: %lld of %llu runs\n", static_cast<long long>(stuck),
                static_cast<unsigned long long>(results.size()));
    double playTime = 0, frozenTime = 0;
    for (const GameResult& r : results)
        if (r.ok) {
            playTime += r.playTime;
            frozenTime += r.frozenTime;
        }
    std::printf("frozen-time share: %.1f %% (%.0f s of %.0f s played, game seconds in the Playing state)\n",
                playTime > 0 ? 100 * frozenTime / playTime : 0.0, frozenTime, playTime);
    std::printf("total wall time %.2f s\n", wall);
}

// One player of a --pace list: the idle player, the full-speed bot or a paced player.
struct PaceEntry {
    std::string name;  // as given: "idle", "bot" or the pace
    bool idle = false;
    double pace = 0;  // 0 for the bot and the idle player
};

// "idle,0.5,1,bot": the players of a pace list, or nullopt when an entry is neither "idle",
// "bot" nor a number of swipes a second above 0 (at most 60, a swipe a frame).
std::optional<std::vector<PaceEntry>> ParsePaces(const std::string& text) {
    std::vector<PaceEntry> entries;
    std::stringstream stream(text);
    std::string word;
    while (std::getline(stream, word, ',')) {
        PaceEntry entry{word};
        if (word == "idle") {
            entry.idle = true;
        } else if (word != "bot") {
            try {
                std::size_t used = 0;
                entry.pace = std::stod(word, &used);
                if (used != word.size() || !(entry.pace > 0 && entry.pace <= 60)) return std::nullopt;
            } catch (const std::exception&) {
                return std::nullopt;
            }
        }
        entries.push_back(entry);
    }
    if (entries.empty() || (!text.empty() && text.back() == ',')) return std::nullopt;
    return entries;
}

struct PaceRow {
    PaceEntry entry;
    std::vector<GameResult> results;
    double wall = 0;
};

// One totals row per player of the list: the wave, saved slimes and game seconds (median and
// mean), the runs still alive at the cap, the swipes per game second (over all the games, and
// the most of one game) and the wall time.
void PrintPaceTable(const std::vector<PaceRow>& rows, const SimOptions& options, unsigned threads) {
    std::printf("paced players: error %.2f, reaction %.2f s; %s; %llu games from seed %llu, %u threads, cap %.0f s\n",
                options.error, options.reaction,
                options.classic ? "classic (every play setting off)"
                                : options.rescue ? "the player's settings" : "the player's settings, rescue off",
                static_cast<unsigned long long>(rows.empty() ? 0 : rows.front().results.size()),
                static_cast<unsigned long long>(options.firstSeed), threads, options.cap);
    std::printf("%-6s %6s %6s %7s %7s %8s %8s %6s %7s %7s %8s\n", "pace", "wave", "mean", "saved", "mean",
                "time", "mean", "alive", "swipe/s", "max/s", "wall");
    for (const PaceRow& row : rows) {
        const Summary wave = Summarise(row.results, [](const GameResult& r) { return r.wave; });
        const Summary saved = Summarise(row.results, [](const GameResult& r) { return r.saved; });
        const Summary time = Summarise(row.results, [](const GameResult& r) { return r.gameTime; });
        double swipes = 0, seconds = 0, most = 0;
        long long alive = 0, failed = 0;
        for (const GameResult& r : row.results) {
            if (!r.ok) {
                ++failed;
                continue;
            }
            swipes += static_cast<double>(r.swipes);
            seconds += r.gameTime;
            if (r.gameTime > 0) most = std::max(most, static_cast<double>(r.swipes) / r.gameTime);
            if (!r.ended) ++alive;
        }
        std::printf("%-6s %6.1f %6.1f %7.1f %7.1f %7.1fs %7.1fs %6lld %7.2f %7.2f %7.1fs", row.entry.name.c_str(),
                    wave.median, wave.mean, saved.median, saved.mean, time.median, time.mean, alive,
                    seconds > 0 ? swipes / seconds : 0.0, most, row.wall);
        if (failed) std::printf("  (%lld failed)", failed);
        std::printf("\n");
    }
}

// A usage error: one line on the error output, exit code 2.
int Usage(const std::string& reason) {
    std::fprintf(stderr, "slimelane_sim: %s (see --help)\n", reason.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    SimOptions options;
    std::string seeds;
    std::string shardText;
    bool json = false;
    std::string assets = options.assets.string();
    double soak = 0;
    CLI::App app{"Slime Lane balance simulator: seeded headless games played by the board bot"};
    app.add_option("--seeds", seeds, "Seeds to play, A..B (both included)");
    app.add_option("--games", options.games, "Number of games (with --seed)");
    app.add_option("--seed", options.firstSeed, "First seed (with --games)");
    app.add_option("--threads", options.threads, "Threads (default: the machine's hardware threads)");
    app.add_option("--shard", shardText,
                   "Play only the I-th of N contiguous parts of the seed list, I/N with I from 1 to N");
    app.add_flag("--json", json, "Print one JSON line per game and one for the totals instead of the table");
    app.add_flag("--idle", options.idle, "A player who never swipes, for comparison");
    bool noRescue = false;
    app.add_flag("--no-rescue", noRescue, "Play with the frozen board's rescue off (the classic board)");
    bool noChoices = false;
    app.add_flag("--no-choices", noChoices,
                 "Play with the trap aim, matched repairs and the next block's preview off (the classic lane)");
    bool classic = false;
    app.add_flag("--classic", classic, "Play with every play setting off (the classic game)");
    std::string paceText;
    app.add_option("--pace", paceText,
                   "Paced players: a list of swipes a second (and 'idle', 'bot'), each playing every seed");
    app.add_option("--error", options.error, "The paced player's share of random swipes, 0 to 1")
        ->check(CLI::Range(0.0, 1.0));
    app.add_option("--reaction", options.reaction, "The paced player's mean reaction in game seconds")
        ->check(CLI::Range(0.0, 10.0));
    app.add_option("--cap", options.cap, "Most game seconds per run")->check(CLI::PositiveNumber);
    app.add_option("--assets", assets, "Asset folder");
    app.add_option("--soak", soak, "One session of this many game seconds, restarting after each game over")
        ->check(CLI::PositiveNumber);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);  // --help
        std::string reason = e.what();
        if (const auto end = reason.find('\n'); end != std::string::npos) reason.erase(end);
        return Usage(reason);
    }
    if (!seeds.empty() && !ParseSeedRange(seeds, options)) return Usage("--seeds expects A..B, got '" + seeds + "'");
    SeedShard shard;
    if (app.count("--shard")) {
        const auto parsed = SeedShard::Parse(shardText);
        if (!parsed) return Usage("--shard expects I/N, whole numbers with 1 <= I <= N, got '" + shardText + "'");
        shard = *parsed;
    }
    if (soak > 0 && (app.count("--shard") || json)) return Usage("--shard and --json are for games, not for --soak");
    std::vector<PaceEntry> paces;
    if (app.count("--pace")) {
        const auto parsed = ParsePaces(paceText);
        if (!parsed)
            return Usage("--pace expects a list of swipes a second above 0 (at most 60), 'idle' or 'bot', got '" +
                         paceText + "'");
        if (options.idle || soak > 0) return Usage("--pace is not for --idle or --soak");
        paces = *parsed;
    } else if (app.count("--error") || app.count("--reaction")) {
        return Usage("--error and --reaction are for --pace");
    }
    AssetLocatorDef where;
    where.givenDirectory = assets;
    if (const char* value = std::getenv(where.environmentVariable.c_str())) where.environmentValue = value;
    where.executable = AssetLocator::ExecutablePath();
    const AssetLocation location = AssetLocator::Locate(where);
    if (!location.Found()) {
        std::cerr << "slimelane_sim: " << location.Error() << "\n";
        return 2;
    }
    options.assets = location.directory;
    options.rescue = !noRescue;
    options.choices = !noChoices;
    options.rescue = !noRescue && !classic;
    options.classic = classic;
    if (options.threads == 0) options.threads = std::max(1u, std::thread::hardware_concurrency());

    Log::Init({}, false);  // the games' log lines would drown the table
    GameAssets gameAssets;
    try {
        gameAssets = GameAssets::Load(options.assets);
    } catch (const AssetError& e) {
        std::cerr << "slimelane_sim: " << e.what() << "\n";
        return 2;
    }
    if (soak > 0) return Soak(soak, options, gameAssets);

    const auto run = [&](const SimOptions& played, double& wall) {
        RunPlan plan{played, shard, shard.First(played.games), shard.End(played.games)};
        const uint64_t games = plan.end - plan.first;
        std::vector<GameResult> results(games);
        std::atomic<uint64_t> next{0};
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> workers;
        plan.threads = static_cast<unsigned>(std::min<uint64_t>(played.threads, std::max<uint64_t>(1, games)));
        for (unsigned t = 0; t < plan.threads; ++t)
            workers.emplace_back([&] {
                for (uint64_t i = next++; i < games; i = next++)
                    results[i] = PlayGame(played.firstSeed + plan.first + i, played, gameAssets);
            });
        for (std::thread& worker : workers) worker.join();
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (json) PrintJson(results, plan, wall);
        std::fflush(stdout);
        return std::make_pair(std::move(results), plan.threads);
    };
    const auto anyFailed = [](const std::vector<GameResult>& results) {
        return std::any_of(results.begin(), results.end(), [](const GameResult& r) { return !r.ok; });
    };

    if (!paces.empty()) {  // one run of the whole list per player, then the table of their totals
        std::vector<PaceRow> rows;
        bool failed = false;
        unsigned threads = 1;
        for (const PaceEntry& entry : paces) {
            SimOptions played = options;
            played.idle = entry.idle;
            played.pace = entry.pace;
            PaceRow row;
            row.entry = entry;
            auto [results, used] = run(played, row.wall);
            failed = failed || anyFailed(results);
            threads = std::max(threads, used);
            row.results = std::move(results);
            rows.push_back(std::move(row));
        }
        if (!json) PrintPaceTable(rows, options, threads);
        return failed ? 1 : 0;
    }

    double wall = 0;
    auto [results, threads] = run(options, wall);
    if (!json) {
        RunPlan plan{options, shard, shard.First(options.games), shard.End(options.games), threads};
        PrintTable(results, plan, wall);
    }
    const bool failed = anyFailed(results);
    return failed ? 1 : 0;
}
