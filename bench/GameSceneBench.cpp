// The cost of one frame of the game scene as the game builds it from assets/, with no input:
// update, routines and the (null) drawing backend, once the scene has started and settled.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "app/StateHash.h"
#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/replay/ReplayRecorder.h"
#include "scenes/Scenes.h"

namespace {

constexpr int WARM_UP_FRAMES = 120;  // two seconds: every Start has run and the first wave is laid

void BM_GameSceneIdleFrame(benchmark::State& state) {
    GameBench game;
    if (!game.Start(Scenes::GAME, WARM_UP_FRAMES)) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    TimeFrames(state, game.engine);
}
BENCHMARK(BM_GameSceneIdleFrame);

// The state hash of the running game scene, as a run that checks itself takes it after every
// step: the time and the allocations of the hash alone.
void BM_GameSceneStateHash(benchmark::State& state) {
    GameBench game;
    if (!game.Start(Scenes::GAME, WARM_UP_FRAMES)) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    uint64_t allocations = 0;
    uint64_t hash = 0;
    for (auto _ : state) {
        const uint64_t before = AllocationCounter::Allocations();
        hash ^= StateHash::Of(game.engine);
        allocations += AllocationCounter::Allocations() - before;
    }
    benchmark::DoNotOptimize(hash);
    const auto hashes = static_cast<double>(state.iterations());
    state.counters["allocs/hash"] = benchmark::Counter(hashes > 0 ? static_cast<double>(allocations) / hashes : 0);
}
BENCHMARK(BM_GameSceneStateHash);

// A recorded frame of the game scene with a finger moving in it, as a window's drag is
// recorded: the step and the recorder's capture, and its flush every second of game time, which
// formats the lines into the buffer reserved at the start and appends them ("flush frames":
// the share of frames that allocated at all).
void BM_GameSceneRecordedFrame(benchmark::State& state) {
    GameBench game;
    if (!game.Start(Scenes::GAME, WARM_UP_FRAMES)) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    ReplayHeader header;
    header.game = "bench";
    header.scene = Scenes::GAME;
    ReplayRecorder recorder(header);
    std::string error;
    if (!recorder.Open(game.data.Path() / "bench.replay", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    game.engine.SetRecorder(&recorder);
    uint64_t allocations = 0, allocatingFrames = 0;
    float x = 0;
    for (auto _ : state) {
        x = x > 1000 ? 0 : x + 1;
        const uint64_t before = AllocationCounter::Allocations();
        game.engine.GetInput().QueuePointer({PointerEvent::Type::Move, {x, 300}, 1});
        game.engine.StepFixed();
        const uint64_t made = AllocationCounter::Allocations() - before;
        allocations += made;
        allocatingFrames += made > 0 ? 1 : 0;
    }
    game.engine.SetRecorder(nullptr);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = benchmark::Counter(frames > 0 ? static_cast<double>(allocations) / frames : 0);
    state.counters["flush frames"] =
        benchmark::Counter(frames > 0 ? static_cast<double>(allocatingFrames) / frames : 0);
}
BENCHMARK(BM_GameSceneRecordedFrame);

}  // namespace
