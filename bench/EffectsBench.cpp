// The cost of one game-scene frame with the scenery and every world effect active: the game
// scene as the game builds it (background, cat, birds and clouds, the six effect pools), with
// each moment's effect played again every quarter second.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "effects/WorldEffect.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneManager.h"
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
    // The game scene builds its effects, background, birds, clouds and cat; the storm replays
    // every effect.
    GameBench game;
    game.engine.Scenes().Register("GameWithEffectStorm", [&](Engine& e) {
        Scenes::BuildGame(e, game.assets);
        e.CreateObject("EffectStorm").AddComponent<EffectStorm>();
    });
    if (!game.Start("GameWithEffectStorm", WARM_UP_FRAMES)) {
        state.SkipWithError("the scene did not load");
        return;
    }
    TimeFrames(state, game.engine);
}
BENCHMARK(BM_GameSceneWithEffectsFrame);

}  // namespace
