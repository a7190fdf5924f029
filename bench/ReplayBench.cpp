// Restoring a long run from its replay: ten minutes of game time with the board bot playing,
// recorded once, then re-simulated headless at full speed from the file to its last step, the
// way `--replay` and Continue play it (src/app/ReplayRunner.cpp): the file read whole, an engine on the header's
// seed and settings, the recorded commands carried out between the steps and the pointer
// events pushed by a ReplayBackend.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "app/QaScript.h"
#include "app/QaVerbs.h"
#include "app/StateHash.h"
#include "core/PlaySettings.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "app/ReplayRunner.h"
#include "platform/replay/ReplayBackend.h"
#include "platform/replay/ReplayFile.h"
#include "platform/replay/ReplayRecorder.h"
#include "scenes/GameAssets.h"
#include "scenes/Scenes.h"

namespace {

constexpr const char* VERSION = "bench";
constexpr uint64_t SEED = 4242;

// The recorded run, made once: a QA script's game on the game scene, the player's play
// settings turned on, the bot playing for 600 s.
struct TenMinutes {
    ScratchDirectory data;
    std::filesystem::path file;
    std::string problem;  // empty when the recording was made
    int64_t steps = 0;

    TenMinutes() {
        ScratchDirectory runData;
        const GameAssets assets = GameAssets::Load(SLIMELANE_ASSETS);
        EngineDef def = GameEngineDef(runData);
        def.seed = SEED;
        Engine engine(def);
        engine.LoadMedia();
        PlaySettings::Current = PlaySettings::Classic();
        Scenes::RegisterAll(engine, assets);
        ReplayHeader header;
        header.game = VERSION;
        header.seed = SEED;
        header.scene = Scenes::GAME;
        header.screen = engine.GetScreen();
        header.settings = {{"timeScale", 1.0}, {"buffer", false}, {"lesson", false}, {"rescue", false}, {"fast", false}};
        ReplayRecorder recorder(header, true);
        file = data.Path() / "ten-minutes.replay";
        if (!recorder.Open(file, problem)) return;
        engine.SetRecorder(&recorder);
        engine.LoadSceneNow(Scenes::GAME);
        for (int i = 0; i < 8; ++i) {  // as a script begins: once the first scene has started
            const uint32_t loads = engine.ActiveScene()->LoadNumber();
            engine.StepFixed();
            if (engine.ActiveScene()->LoadNumber() == loads) break;
        }
        std::ostringstream out, err;
        if (QaScript::Parse("buffer on\nrescue on\nbot 600\n", "ten-minutes").Run(engine, out, err) != 0) {
            problem = "the bot's run failed: " + err.str();
            return;
        }
        steps = static_cast<int64_t>(engine.GetTime().frameCount);
        recorder.End(steps, StateHash::Hex(StateHash::Of(engine)));
        engine.SetRecorder(nullptr);
    }
};

const TenMinutes& Recording() {
    static const TenMinutes recording;
    return recording;
}

// Plays the file back as --replay does; the final state hash, or nothing if it did not load.
// Adds the heap allocations the steps made (the start's excluded) to `stepAllocations`.
std::optional<std::string> Restore(const std::filesystem::path& file, const GameAssets& assets,
                                   uint64_t& stepAllocations) {
    const ReplayFile replay = ReplayFile::Load(file, VERSION);
    ScratchDirectory data;
    EngineDef def = GameEngineDef(data);
    def.seed = replay.header.seed;
    NullBackend noDrawing;
    ReplayBackend player(replay, noDrawing);
    Engine engine(def);
    engine.LoadMedia();
    engine.GetScreen() = replay.header.screen;
    std::ostringstream out;
    ReplayRunner::Prepare(engine, replay, file.string(), out);
    engine.SetBackend(&player);
    Scenes::RegisterAll(engine, assets);
    if (!engine.LoadSceneNow(replay.header.scene)) return std::nullopt;
    const uint64_t before = AllocationCounter::Allocations();
    if (!ReplayRunner::PlayTo(engine, player, replay.LastStep(), out)) return std::nullopt;
    stepAllocations += AllocationCounter::Allocations() - before;
    return StateHash::Hex(StateHash::Of(engine));
}

// One restore per iteration, the file read included: "allocs" counts every heap allocation
// of a restore (the engine and the scene built, the file's lines, the steps); "allocs/step"
// only those the steps made, over the steps.
void BM_ReplayRestoreTenMinutes(benchmark::State& state) {
    const TenMinutes& recording = Recording();
    if (!recording.problem.empty()) {
        state.SkipWithError(recording.problem.c_str());
        return;
    }
    const GameAssets assets = GameAssets::Load(SLIMELANE_ASSETS);
    const std::string expected = ReplayFile::Load(recording.file, VERSION).endHash;
    uint64_t allocations = 0, stepAllocations = 0;
    for (auto _ : state) {
        const uint64_t before = AllocationCounter::Allocations();
        const std::optional<std::string> hash = Restore(recording.file, assets, stepAllocations);
        allocations += AllocationCounter::Allocations() - before;
        if (hash != expected) {
            state.SkipWithError("the restored run does not end on the recorded hash");
            return;
        }
    }
    const auto restores = static_cast<double>(state.iterations());
    state.counters["allocs"] = benchmark::Counter(restores > 0 ? static_cast<double>(allocations) / restores : 0);
    state.counters["steps"] = benchmark::Counter(static_cast<double>(recording.steps));
    state.counters["allocs/step"] =
        benchmark::Counter(restores > 0 ? static_cast<double>(stepAllocations) / restores / static_cast<double>(recording.steps) : 0);
}
BENCHMARK(BM_ReplayRestoreTenMinutes)->Unit(benchmark::kMillisecond);

}  // namespace
