// The cost of one game-scene frame with the scenery and every world effect active: the game
// scene as the game builds it, plus the background, the cat, the birds and clouds and the six
// effect pools, with each moment's effect played again every quarter second.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "effects/WorldEffect.h"
#include "platform/Engine.h"
#include "scenes/EffectsBuilder.h"
#include "scenes/GameAssets.h"
#include "scenes/Scenes.h"

namespace {

constexpr int WARM_UP_FRAMES = 120;

// Plays every moment's effect at spread-out points every 15 frames.
class EffectStorm : public Component {
public:
    void Update() override {
        if (++frame % 15 != 0 || !WorldEffect::Instance) return;
        for (std::size_t k = 0; k < WORLD_EFFECT_KIND_COUNT; ++k)
            WorldEffect::Instance->Play(static_cast<WorldEffectKind>(k), {static_cast<float>(k) * 5 - 10, 2, 0});
    }

private:
    int frame = 0;
};

void BM_GameSceneWithEffectsFrame(benchmark::State& state) {
    const ScratchDirectory data;
    const GameAssets assets = GameAssets::Load(SLIMELANE_ASSETS);
    const EffectsData effects = EffectsBuilder::LoadEffectsData(SLIMELANE_ASSETS);
    EngineDef def;
    def.seed = 1;
    def.dataDirectory = data.Path();
    def.assetDirectory = SLIMELANE_ASSETS;
    Engine engine(def);
    engine.LoadMedia();
    Scenes::RegisterAll(engine, assets);
    engine.Scenes().Register("GameWithEffects", [&](Engine& e) {
        Scenes::BuildGame(e, assets);
        EffectsBuilder::BuildBackground(e, effects);
        EffectsBuilder::BuildWorldEffects(e, effects, e.FindObject(assets.game.board.frame));
        EffectsBuilder::BuildDecorations(e, effects);
        EffectsBuilder::BuildCat(e, effects);
        e.CreateObject("EffectStorm").AddComponent<EffectStorm>();
    });
    if (!engine.LoadSceneNow("GameWithEffects")) {
        state.SkipWithError("the scene did not load");
        return;
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.StepFixed();
    TimeFrames(state, engine);
}
BENCHMARK(BM_GameSceneWithEffectsFrame);

}  // namespace
