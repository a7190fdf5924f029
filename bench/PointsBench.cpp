// The cost of one game-scene frame while the run's points are kept and keep coming: every
// quarter second a swipe's worth of merges and a repair earn points, so the floating texts,
// the combo texts and the HUD's panel are busy all the time. The stored best is out of reach,
// so the preferences are not written (a rising best writes them at most every 5 s).
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "core/PlaySettings.h"
#include "core/RunScore.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/SceneManager.h"
#include "scenes/Scenes.h"

namespace {

constexpr int WARM_UP_FRAMES = 120;

// Three merges of one swipe and a repair, at spread-out points, every 15 frames.
class PointsStorm : public Component {
public:
    void Update() override {
        RunScore* score = RunScore::Instance;
        if (++frame % 15 != 0 || !score) return;
        for (int i = 0; i < 3; ++i) score->AddMerge({200.0f + 130 * static_cast<float>(i), 400}, 2 + i, i == 2);
        score->EndSwipe();
        score->AddRepair({static_cast<float>(frame % 20) - 10, 2, 0}, frame % 2 == 0);
    }

private:
    int frame = 0;
};

void BM_GameSceneWithPointsFrame(benchmark::State& state) {
    GameBench game;
    PlaySettings::Current.points = true;
    game.engine.GetPreferences().SetInt(RunScore::BEST_KEY, 2000000000);
    game.engine.Scenes().Register("GameWithPointsStorm", [&](Engine& e) {
        Scenes::BuildGame(e, game.assets);
        e.CreateObject("PointsStorm").AddComponent<PointsStorm>();
    });
    if (!game.Start("GameWithPointsStorm", WARM_UP_FRAMES)) {
        state.SkipWithError("the scene did not load");
        PlaySettings::Current = PlaySettings::Classic();
        return;
    }
    TimeFrames(state, game.engine);
    PlaySettings::Current = PlaySettings::Classic();
}
BENCHMARK(BM_GameSceneWithPointsFrame);

}  // namespace
