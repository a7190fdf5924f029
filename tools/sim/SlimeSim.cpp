// The balance simulator: plays seeded headless games at full speed, one engine per thread,
// with the board bot (or a player who never swipes) and prints how far each run got.
//
//   slimelane_sim [--seeds A..B | --games N --seed S] [--threads T] [--idle] [--cap SECONDS]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>
#include <unistd.h>

#include "app/BoardBot.h"
#include "app/StateDump.h"
#include "board/MergeBoard.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/JsonAsset.h"
#include "platform/Log.h"
#include "scenes/GameAssets.h"
#include "scenes/Scenes.h"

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
    double gameTime = 0;
    double wallTime = 0;
    std::string error;
};

struct SimOptions {
    uint64_t firstSeed = 1;
    uint64_t games = 16;
    unsigned threads = 0;
    bool idle = false;
    double cap = 30 * 60;
    std::filesystem::path assets = SLIMELANE_DEFAULT_ASSETS;
};

int64_t IntField(const nlohmann::ordered_json& dump, const char* name) {
    const auto found = dump.find(name);
    return found != dump.end() && found->is_number_integer() ? found->get<int64_t>() : -1;
}

GameResult PlayGame(uint64_t seed, const SimOptions& options, const GameAssets& assets) {
    GameResult result;
    result.seed = seed;
    const auto wallStart = std::chrono::steady_clock::now();
    const std::filesystem::path dataDir = std::filesystem::temp_directory_path() /
                                          ("slimelane-sim-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    std::filesystem::create_directories(dataDir, ec);
    try {
        EngineDef def;
        def.seed = seed;
        def.dataDirectory = dataDir;
        def.assetDirectory = options.assets;
        Engine engine(def);
        engine.LoadMedia();
        engine.GetScreen() = {2340, 1080};
        Scenes::RegisterAll(engine, assets);
        engine.LoadSceneNow(Scenes::GAME);
        for (int i = 0; i < 8; ++i) {  // as the game's start-up does: until no scene loads at once
            const uint32_t loads = engine.ActiveScene()->LoadNumber();
            engine.StepFixed();
            if (engine.ActiveScene()->LoadNumber() == loads) break;
        }

        BoardBot bot;
        const long long capFrames = static_cast<long long>(std::ceil(options.cap / engine.FixedStep()));
        const auto interval = static_cast<long long>(std::lround(BoardBot::THINK_INTERVAL / engine.FixedStep()));
        long long nextLook = 0;
        while (static_cast<long long>(engine.GetTime().frameCount) < capFrames && !engine.QuitRequested()) {
            const auto frame = static_cast<long long>(engine.GetTime().frameCount);
            if (frame >= nextLook) {
                nextLook = frame + std::max(1LL, interval);
                const GameManager* manager = GameManager::Instance;
                if (manager && manager->GameState() == GameState::End) {
                    result.ended = true;
                    break;
                }
                if (!options.idle && bot.Act(engine)) continue;
            }
            engine.StepFixed();
        }
        if (const GameManager* manager = GameManager::Instance)
            result.ended = manager->GameState() == GameState::End;

        const auto dump = StateDump::Capture(engine);
        if (const auto board = dump.find("board"); board != dump.end())
            result.stuck = !BoardBot::ChooseMove(BoardBot::ReadBoard(*board));
        result.wave = IntField(dump, "wave");
        result.saved = IntField(dump, "saved");
        result.completed = MergeBoard::Instance ? MergeBoard::Instance->completedCount : 0;
        result.swipes = bot.Swipes();
        result.gameTime = engine.GetTime().time;
        result.ok = true;
        engine.Quit();
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    std::filesystem::remove_all(dataDir, ec);
    result.wallTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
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

}  // namespace

int main(int argc, char** argv) {
    SimOptions options;
    std::string seeds;
    std::string assets = options.assets.string();
    CLI::App app{"Slime Lane balance simulator: seeded headless games played by the board bot"};
    app.add_option("--seeds", seeds, "Seeds to play, A..B (both included)");
    app.add_option("--games", options.games, "Number of games (with --seed)");
    app.add_option("--seed", options.firstSeed, "First seed (with --games)");
    app.add_option("--threads", options.threads, "Threads (default: the machine's hardware threads)");
    app.add_flag("--idle", options.idle, "A player who never swipes, for comparison");
    app.add_option("--cap", options.cap, "Most game seconds per run")->check(CLI::PositiveNumber);
    app.add_option("--assets", assets, "Asset folder");
    CLI11_PARSE(app, argc, argv);
    if (!seeds.empty() && !ParseSeedRange(seeds, options)) {
        std::cerr << "slimelane_sim: --seeds expects A..B, got '" << seeds << "'\n";
        return 2;
    }
    options.assets = assets;
    if (options.threads == 0) options.threads = std::max(1u, std::thread::hardware_concurrency());

    Log::Init({}, false);  // the games' log lines would drown the table
    GameAssets gameAssets;
    try {
        gameAssets = GameAssets::Load(options.assets);
    } catch (const AssetError& e) {
        std::cerr << "slimelane_sim: " << e.what() << "\n";
        return 2;
    }

    std::vector<GameResult> results(options.games);
    std::atomic<uint64_t> next{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    const unsigned threads = static_cast<unsigned>(std::min<uint64_t>(options.threads, std::max<uint64_t>(1, options.games)));
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (uint64_t i = next++; i < options.games; i = next++)
                results[i] = PlayGame(options.firstSeed + i, options, gameAssets);
        });
    for (std::thread& worker : workers) worker.join();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("%s, %llu games, %u threads, cap %.0f s\n", options.idle ? "idle" : "bot",
                static_cast<unsigned long long>(options.games), threads, options.cap);
    std::printf("%8s %6s %6s %9s %7s %10s %9s %s\n", "seed", "wave", "saved", "completed", "swipes", "game time",
                "wall time", "end");
    int failures = 0;
    for (const GameResult& r : results) {
        if (!r.ok) {
            ++failures;
            std::printf("%8llu failed: %s\n", static_cast<unsigned long long>(r.seed), r.error.c_str());
            continue;
        }
        std::printf("%8llu %6lld %6lld %9lld %7lld %9.1fs %8.2fs %s\n", static_cast<unsigned long long>(r.seed),
                    static_cast<long long>(r.wave), static_cast<long long>(r.saved),
                    static_cast<long long>(r.completed), static_cast<long long>(r.swipes), r.gameTime, r.wallTime,
                    r.ended ? (r.stuck ? "end, board stuck" : "end") : "cap");
    }
    const auto line = [&](const char* name, auto get) {
        const Summary s = Summarise(results, get);
        std::printf("%-10s mean %8.1f  min %7.1f  median %7.1f  max %7.1f\n", name, s.mean, s.min, s.median, s.max);
    };
    line("wave", [](const GameResult& r) { return r.wave; });
    line("saved", [](const GameResult& r) { return r.saved; });
    line("completed", [](const GameResult& r) { return r.completed; });
    line("game time", [](const GameResult& r) { return r.gameTime; });
    line("wall time", [](const GameResult& r) { return r.wallTime; });
    const auto stuck = std::count_if(results.begin(), results.end(), [](const GameResult& r) { return r.ok && r.stuck; });
    std::printf("board stuck at the end: %lld of %llu runs\n", static_cast<long long>(stuck),
                static_cast<unsigned long long>(options.games));
    std::printf("total wall time %.2f s\n", wall);
    return failures ? 1 : 0;
}
