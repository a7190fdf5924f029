// The lane at full load: a frame of the game scene with 200 slimes walking through a full
// 5 × 5 trap pattern (update, routines, navigation, contacts, and drawing with the offscreen
// software renderer at 2340 × 1080), and whole waves simulated headless at full speed.
// Heap allocations per frame are counted ("allocs/frame", target 0).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchSupport.h"
#include "core/ObjectPoolMaker.h"
#include "lane/Slime.h"
#include "lane/SlimeSpawner.h"
#include "platform/Random.h"
#include "platform/physics/Collider2D.h"
#include "lane/WaveController.h"
#include "core/GameManager.h"
#include "core/DebugManager.h"
#include "platform/Engine.h"
#include "platform/sdl/SdlOffscreenBackend.h"
#include "platform/sdl/SdlSpriteAtlas.h"
#include "scenes/GameAssets.h"
#include "scenes/Scenes.h"
#include "traps/TrapPattern.h"
#include "traps/TrapSpawner.h"
#include "traps/TrapTileHub.h"

namespace {

struct Lane {
    ScratchDirectory data;
    GameAssets assets = GameAssets::Load(SLIMELANE_ASSETS);
    std::unique_ptr<SdlOffscreenBackend> backend;
    std::unique_ptr<Engine> engine;

    bool Start(benchmark::State& state, bool draw) {
        if (draw) {
            std::string error;
            backend = SdlOffscreenBackend::Create(2340, 1080, std::filesystem::path(SLIMELANE_ASSETS) / "fonts", error);
            if (!backend) {
                state.SkipWithError(error.c_str());
                return false;
            }
        }
        engine = std::make_unique<Engine>(GameEngineDef(data));
        if (backend) engine->SetBackend(backend.get());
        engine->GetScreen() = {2340, 1080};
        engine->LoadMedia();
        Scenes::RegisterAll(*engine, assets);
        if (!engine->LoadSceneNow(Scenes::GAME)) {
            state.SkipWithError("the game scene did not load");
            return false;
        }
        engine->StepFixed();
        return true;
    }
};

void FullLoad(benchmark::State& state, int warmUpFrames) {
    DebugManager::GodModeOn = true;  // the crowd keeps walking into the traps without ending the run
    Lane lane;
    if (!lane.Start(state, true)) return;
    Engine& engine = *lane.engine;
    TrapPattern full;
    for (auto& row : full.rows) row = {true, true, true, true, true};
    TrapTileHub::Instance->ClearTrapTile();
    engine.FindComponent<TrapSpawner>()->SpawnTrapByPattern(full);
    // 200 slimes between the trap field and the goal, all heading for the goal, whose
    // collider is switched off so they stay and press on as a crowd (the traps behind them
    // still take part in every contact test).
    SlimeSpawner& spawner = *SlimeSpawner::Instance;
    spawner.ClearSlimes();
    engine.FindObject("Goal")->GetComponent<Collider2D>()->SetEnabled(false);
    const Vec3 goal = spawner.GetFields().slimeGoalPoint->Position();
    Random& random = engine.GetRandom();
    for (int i = 0; i < 200; ++i) {
        Slime& slime = *spawner.GetFields().slimePool->Pool()->Take()->GetComponent<Slime>();
        const Vec3 at{goal.x - random.Range(6.0f, 15.0f), goal.y + random.Range(-5.5f, 5.5f), 0};
        slime.Init(at, goal, spawner.GetFields().slimeSprites.front());
        spawner.slimes.push_back(&slime);
    }
    for (int i = 0; i < warmUpFrames; ++i) engine.StepFixed();
    state.counters["slimes"] = static_cast<double>(SlimeSpawner::Instance->slimes.size());
    state.counters["traps"] = static_cast<double>(TrapTileHub::Instance->tileDatas.size());
    // The software renderer's sized copies: those in use at the end, and the copy textures
    // made per frame while measuring (copies that come and go reuse textures already held).
    const SdlSpriteAtlas& atlas = lane.backend->Drawer().Sprites();
    const uint64_t texturesBefore = atlas.CopyTexturesMade();
    TimeFrames(state, engine);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["copies"] = static_cast<double>(atlas.SizedCopyCount());
    state.counters["copy textures/frame"] =
        benchmark::Counter(frames > 0 ? static_cast<double>(atlas.CopyTexturesMade() - texturesBefore) / frames : 0);
    // Draws of the last frame that SDL rotated or mirrored itself (temporary surfaces each).
    state.counters["ex draws"] = static_cast<double>(lane.backend->Drawer().TransformedDrawCalls());
    state.counters["draw calls"] = static_cast<double>(lane.backend->Drawer().DrawCalls());
    DebugManager::GodModeOn = false;
}
void BM_LaneFullLoadFrame(benchmark::State& state) { FullLoad(state, 120); }
BENCHMARK(BM_LaneFullLoadFrame)->Unit(benchmark::kMillisecond);

// The same crowd once it has walked long enough for unused sized copies to be swept (300
// frames idle, looked over every 120) and their textures taken by later copies: the frames
// of a run well under way rather than its first seconds.
void BM_LaneFullLoadFrameAfterSweeps(benchmark::State& state) { FullLoad(state, 1200); }
BENCHMARK(BM_LaneFullLoadFrameAfterSweeps)->Iterations(300)->Unit(benchmark::kMillisecond);

// Headless waves at full speed: frames per second of the fixed 1/60 s step, so the ratio to
// real time is frames/s ÷ 60.
void BM_LaneHeadlessWaves(benchmark::State& state) {
    Lane lane;
    if (!lane.Start(state, false)) return;
    TimeFrames(state, *lane.engine);
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["wave"] = GameManager::Instance && GameManager::Instance->GetWaveController()
                                 ? GameManager::Instance->GetWaveController()->Wave()
                                 : 0;
}
BENCHMARK(BM_LaneHeadlessWaves)->Iterations(60 * 600)->Unit(benchmark::kMicrosecond);

}  // namespace
