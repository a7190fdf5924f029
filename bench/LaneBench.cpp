// The lane at full load: a frame of the game scene with 200 slimes walking through a full
// 5 × 5 trap pattern (update, routines, navigation, contacts, and drawing with the offscreen
// software renderer at 2340 × 1080), and whole waves simulated headless at full speed.
// Heap allocations per frame are counted ("allocs/frame", target 0).
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "FullLoadLane.h"
#include "board/MergeBoard.h"
#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "lane/SlimeSpawner.h"
#include "lane/WaveController.h"
#include "platform/Engine.h"
#include "platform/sdl/SdlOffscreenBackend.h"
#include "platform/sdl/SdlSpriteAtlas.h"
#include "platform/input/Input.h"
#include "traps/FlexibleTrapFixer.h"
#include "traps/TrapTileHub.h"

namespace {

double frames(const benchmark::State& state) { return static_cast<double>(state.iterations()); }

// Times the frames of a full-load lane and reports what the drawer did in them.
void TimeFullLoad(benchmark::State& state, FullLoadLane& lane) {
    Engine& engine = lane.GetEngine();
    state.counters["slimes"] = static_cast<double>(SlimeSpawner::Instance->slimes.size());
    state.counters["traps"] = static_cast<double>(TrapTileHub::Instance->tileDatas.size());
    // The software renderer's sized copies: those in use at the end, and the copy textures
    // made per frame while measuring (copies that come and go reuse textures already held).
    SdlDrawer& drawer = *lane.Drawer();
    const SdlSpriteAtlas& atlas = drawer.Sprites();
    const uint64_t texturesBefore = atlas.CopyTexturesMade();
    const uint64_t redrawsBefore = drawer.StaticLayers().Redraws();
    const uint64_t rendersBefore = drawer.Texts().RenderCount();
    TimeFrames(state, engine);
    state.counters["text renders/frame"] = benchmark::Counter(
        frames(state) > 0 ? static_cast<double>(drawer.Texts().RenderCount() - rendersBefore) / frames(state) : 0);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["copies"] = static_cast<double>(atlas.SizedCopyCount());
    state.counters["copy textures/frame"] =
        benchmark::Counter(frames > 0 ? static_cast<double>(atlas.CopyTexturesMade() - texturesBefore) / frames : 0);
    // Draws of the last frame that SDL rotated or mirrored itself (temporary surfaces each).
    state.counters["ex draws"] = static_cast<double>(drawer.TransformedDrawCalls());
    state.counters["draw calls"] = static_cast<double>(drawer.DrawCalls());
    // The static layers: commands taken from cached pictures in the last frame, pictures
    // drawn anew per frame while measuring, and the world commands drawn in the last frame.
    const SdlStaticLayerCache& layers = drawer.StaticLayers();
    state.counters["cached commands"] = static_cast<double>(drawer.CachedWorldCommands());
    state.counters["cached ui"] = static_cast<double>(drawer.CachedUiCommands());
    state.counters["layer redraws/frame"] =
        benchmark::Counter(frames > 0 ? static_cast<double>(layers.Redraws() - redrawsBefore) / frames : 0);
    state.counters["world draws"] = static_cast<double>(drawer.WorldCommandsDrawn());
}

void FullLoad(benchmark::State& state, int warmUpFrames) {
    FullLoadLane lane;
    if (lane.Start(state, 2340, 1080, 200, warmUpFrames)) TimeFullLoad(state, lane);
}
void BM_LaneFullLoadFrame(benchmark::State& state) { FullLoad(state, 120); }
BENCHMARK(BM_LaneFullLoadFrame)->Unit(benchmark::kMillisecond);

// The same frame with the lane's choices on: eight traps aimed (their rings and numbers drawn
// over the crowd), the key cursor shown, matched repairs and the next block's tile.
void BM_LaneFullLoadFrameWithChoices(benchmark::State& state) {
    FullLoadLane lane;
    if (!lane.Start(state, 2340, 1080, 200, 120)) return;
    Engine& engine = lane.GetEngine();
    PlaySettings::Current.aim = PlaySettings::Current.match = PlaySettings::Current.preview = true;
    if (MergeBoard::Instance) MergeBoard::Instance->PrepareNextElement();
    auto* fixer = engine.FindComponent<FlexibleTrapFixer>();
    int aimed = 0;
    for (const TileDict& entry : TrapTileHub::Instance->tileDatas)
        if (aimed < 8 && fixer && fixer->ToggleAim(entry.position)) ++aimed;
    engine.GetInput().QueueKey(Key::E, true);
    engine.StepFixed();
    engine.GetInput().QueueKey(Key::E, false);
    for (int i = 0; i < 30; ++i) engine.StepFixed();
    state.counters["aims"] = static_cast<double>(fixer ? fixer->Aims().size() : 0);
    TimeFullLoad(state, lane);
    PlaySettings::Current = PlaySettings::Classic();
}
BENCHMARK(BM_LaneFullLoadFrameWithChoices)->Unit(benchmark::kMillisecond);

// The same frame drawn by OpenGL into a hidden window: the accelerated path (no sized copies,
// labels modulated when drawn). Skipped, saying why, where there is no display or no OpenGL
// (run it under xvfb-run -a).
void BM_LaneFullLoadFrameOpenGl(benchmark::State& state) {
    FullLoadLane lane;
    if (lane.Start(state, 2340, 1080, 200, 120, FullLoadLane::Drawing::OpenGl)) TimeFullLoad(state, lane);
}
BENCHMARK(BM_LaneFullLoadFrameOpenGl)->Unit(benchmark::kMillisecond);

// The same crowd once it has walked long enough for unused sized copies to be swept (300
// frames idle, looked over every 120) and their textures taken by later copies: the frames
// of a run well under way rather than its first seconds.
void BM_LaneFullLoadFrameAfterSweeps(benchmark::State& state) { FullLoad(state, 1200); }
BENCHMARK(BM_LaneFullLoadFrameAfterSweeps)->Iterations(300)->Unit(benchmark::kMillisecond);

// The full-load frame at other screen sizes and crowd sizes: width, height, slimes.
void BM_LaneFullLoadFrameAt(benchmark::State& state) {
    FullLoadLane lane;
    if (lane.Start(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                   static_cast<int>(state.range(2)), 120))
        TimeFullLoad(state, lane);
}
BENCHMARK(BM_LaneFullLoadFrameAt)
    ->ArgNames({"w", "h", "slimes"})
    ->Args({1280, 592, 200})
    ->Args({2340, 1080, 200})
    ->Args({3840, 2160, 200})
    ->Args({2340, 1080, 50})
    ->Args({2340, 1080, 100})
    ->Args({2340, 1080, 400})
    ->Unit(benchmark::kMillisecond);

// Headless waves at full speed: frames per second of the fixed 1/60 s step, so the ratio to
// real time is frames/s ÷ 60.
void BM_LaneHeadlessWaves(benchmark::State& state) {
    FullLoadLane lane;
    if (!lane.StartPlain(state, false)) return;
    TimeFrames(state, lane.GetEngine());
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["wave"] = GameManager::Instance && GameManager::Instance->GetWaveController()
                                 ? GameManager::Instance->GetWaveController()->Wave()
                                 : 0;
}
BENCHMARK(BM_LaneHeadlessWaves)->Iterations(60 * 600)->Unit(benchmark::kMicrosecond);

}  // namespace
