// The cost of one frame of the game scene as the game builds it from assets/, with no input:
// update, routines and the (null) drawing backend, once the scene has started and settled.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "platform/Engine.h"
#include "scenes/GameAssets.h"
#include "scenes/Scenes.h"

namespace {

constexpr int WARM_UP_FRAMES = 120;  // two seconds: every Start has run and the first wave is laid

void BM_GameSceneIdleFrame(benchmark::State& state) {
    const ScratchDirectory data;
    const GameAssets assets = GameAssets::Load(SLIMELANE_ASSETS);
    EngineDef def;
    def.seed = 1;
    def.dataDirectory = data.Path();
    def.assetDirectory = SLIMELANE_ASSETS;
    Engine engine(def);
    engine.LoadMedia();
    Scenes::RegisterAll(engine, assets);
    if (!engine.LoadSceneNow(Scenes::GAME)) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.StepFixed();
    TimeFrames(state, engine);
}
BENCHMARK(BM_GameSceneIdleFrame);

}  // namespace
