#include "app/HistoryRebuild.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "app/ReplayRunner.h"
#include "core/GameManager.h"
#include "history/RunHistory.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/replay/ReplayBackend.h"
#include "platform/replay/ReplayFile.h"
#include "save/ReplayArchive.h"
#include "scenes/GameAssets.h"
#include "scenes/Scenes.h"

namespace {

// A data folder of its own for one replay played again: nothing is written while an engine
// replays, but the engine still wants a folder, and it must not be the player's.
struct Scratch {
    std::filesystem::path path;
    explicit Scratch(std::size_t index)
        : path(std::filesystem::temp_directory_path() /
               ("slimelane-rebuild-" + std::to_string(::getpid()) + "-" + std::to_string(index))) {
        std::error_code ignored;
        std::filesystem::create_directories(path, ignored);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// The session's start from "run-YYYYMMDD-HHMMSS-...", as seconds since 1970 (UTC); 0 when the
// name does not say.
std::time_t SessionStart(const std::string& name) {
    std::tm utc{};
    int year = 0, month = 0;
    if (std::sscanf(name.c_str(), "run-%4d%2d%2d-%2d%2d%2d", &year, &month, &utc.tm_mday, &utc.tm_hour, &utc.tm_min,
                    &utc.tm_sec) != 6)
        return 0;
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    return timegm(&utc);
}

std::string UtcDate(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// `leaveAtEnd`: only the run still under way after the replay's last step, left there.
std::vector<RunRecord> Replay(const std::filesystem::path& file, const std::filesystem::path& assetDir,
                              const GameAssets& assets, std::size_t index, bool leaveAtEnd = false) {
    std::vector<RunRecord> records;
    ReplayFile replay;
    try {
        replay = ReplayFile::Load(file, SLIMELANE_VERSION);
    } catch (const ReplayError& e) {
        Log::Warning(std::string("the run history cannot take runs back from ") + e.what());
        return records;
    }
    const std::string name = file.filename().string();
    Scratch scratch(index);
    EngineDef def;
    def.seed = replay.header.seed;
    def.dataDirectory = scratch.path;
    def.assetDirectory = assetDir;
    // Every run this thread's history closes goes to `records`; the session's name is in each.
    RunHistory::collectInto = &records;
    RunHistory::sessionReplay = name;
    {
        NullBackend noDrawing;
        ReplayBackend player(replay, noDrawing);
        Engine engine(def);
        try {
            engine.LoadMedia();
            engine.GetScreen() = replay.header.screen;
            std::ostringstream commandOutput;
            ReplayRunner::Prepare(engine, replay, name, commandOutput);
            engine.SetBackend(&player);
            Scenes::RegisterAll(engine, assets);
            // Commands kept after the last step (a script's last ones) are carried out too,
            // as a headless playback does: a run they end is counted.
            if (engine.Scenes().Has(replay.header.scene) && engine.LoadSceneNow(replay.header.scene) &&
                ReplayRunner::PlayTo(engine, player, replay.LastStep(), commandOutput)) {
                if (leaveAtEnd) {
                    records.clear();
                    if (GameManager::Instance) GameManager::Instance->LeaveRun();
                } else {
                    ReplayRunner::BeforeStep(engine, player, replay.LastStep() + 1, commandOutput);
                }
            }
        } catch (const std::exception& e) {
            Log::Warning("the run history cannot take runs back from " + name + ": " + e.what());
        }
        engine.Quit();
    }
    RunHistory::collectInto = nullptr;
    RunHistory::sessionReplay.clear();
    const std::time_t start = SessionStart(name);
    for (RunRecord& record : records)
        record.date = start ? UtcDate(start + static_cast<std::time_t>(record.endStep / 60)) : std::string();
    return records;
}

}  // namespace

std::vector<RunRecord> HistoryRebuild::FromReplay(const std::filesystem::path& file,
                                                  const std::filesystem::path& assetDir, const GameAssets& assets) {
    // On a thread of its own, so the managers this thread may hold (one per thread) are not
    // disturbed by the engine that plays the replay.
    std::vector<RunRecord> records;
    std::thread worker([&] { records = Replay(file, assetDir, assets, 0); });
    worker.join();
    return records;
}

std::optional<RunRecord> HistoryRebuild::LeftRun(const std::filesystem::path& file,
                                                const std::filesystem::path& assetDir, const GameAssets& assets) {
    std::vector<RunRecord> records;
    std::thread worker([&] { records = Replay(file, assetDir, assets, 0, true); });
    worker.join();
    if (records.empty()) return std::nullopt;
    return records.back();
}

std::vector<RunRecord> HistoryRebuild::FromArchive(const std::filesystem::path& folder,
                                                   const std::filesystem::path& assetDir, const GameAssets& assets) {
    const std::vector<std::filesystem::path> files = ReplayArchive::List(folder);
    std::vector<std::vector<RunRecord>> found(files.size());
    std::atomic<std::size_t> next{0};
    const std::size_t threads =
        std::min<std::size_t>(files.size(), std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < files.size(); i = next++) found[i] = Replay(files[i], assetDir, assets, i);
        });
    for (std::thread& worker : workers) worker.join();
    std::vector<RunRecord> records;
    for (auto& runs : found) records.insert(records.end(), runs.begin(), runs.end());
    return records;
}
