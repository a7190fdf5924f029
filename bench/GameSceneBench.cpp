// The cost of one frame of the game scene as the game builds it from assets/, with no input:
// update, routines and the (null) drawing backend, once the scene has started and settled.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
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

}  // namespace
