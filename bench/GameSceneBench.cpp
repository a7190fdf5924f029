// The cost of one frame of the game scene as the game builds it from assets/, with no input:
// update, routines and the (null) drawing backend, once the scene has started and settled.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "app/StateHash.h"
#include "platform/Engine.h"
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

}  // namespace
