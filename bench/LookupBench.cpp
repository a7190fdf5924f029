// The look-ups a swipe makes on the lane at full load (the game scene headless, 200 slimes, a
// full trap pattern): the pad found among every component of the scene, the handler under the
// pointer found by the UI's hit test, and a component asked of an object that has none of it.
#include <benchmark/benchmark.h>

#include "FullLoadLane.h"
#include "board/BlockSlideControlPad.h"
#include "lane/Slime.h"
#include "lane/SlimeSpawner.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace {

constexpr int SLIMES = 200, WARM_UP_FRAMES = 120;

bool StartLane(benchmark::State& state, FullLoadLane& lane) {
    if (!lane.Start(state, 2340, 1080, SLIMES, WARM_UP_FRAMES, FullLoadLane::Drawing::None)) return false;
    state.counters["objects"] = static_cast<double>(lane.GetEngine().Objects().size());
    return true;
}

void BM_FindComponentOnFullLane(benchmark::State& state) {
    FullLoadLane lane;
    if (!StartLane(state, lane)) return;
    const Engine& engine = lane.GetEngine();
    for (auto _ : state) benchmark::DoNotOptimize(engine.FindComponent<BlockSlideControlPad>());
}
BENCHMARK(BM_FindComponentOnFullLane)->Unit(benchmark::kMicrosecond);

// The hit test of a pointer on the middle of the swipe pad, as each swipe's down, move and up.
void BM_RaycastHandlerOnFullLane(benchmark::State& state) {
    FullLoadLane lane;
    if (!StartLane(state, lane)) return;
    Engine& engine = lane.GetEngine();
    const auto* pad = engine.FindComponent<BlockSlideControlPad>();
    const auto* rect = pad ? pad->GetComponent<RectTransform>() : nullptr;
    if (!rect) {
        state.SkipWithError("the scene has no swipe pad");
        return;
    }
    const Vec2 at = rect->ScreenRect().Center();
    if (engine.GetEventSystem().RaycastHandler(at) != pad) {
        state.SkipWithError("the pad is not under its own middle");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(engine.GetEventSystem().RaycastHandler(at));
}
BENCHMARK(BM_RaycastHandlerOnFullLane)->Unit(benchmark::kMicrosecond);

// GetComponent of a class a slime's object does not have: each of its components is asked.
void BM_GetComponentMissOnSlime(benchmark::State& state) {
    FullLoadLane lane;
    if (!StartLane(state, lane)) return;
    if (!SlimeSpawner::Instance || SlimeSpawner::Instance->slimes.empty()) {
        state.SkipWithError("no slime on the lane");
        return;
    }
    const GameObject& slime = SlimeSpawner::Instance->slimes.front()->GetGameObject();
    state.counters["components"] = static_cast<double>(slime.Components().size());
    for (auto _ : state) benchmark::DoNotOptimize(slime.GetComponent<Canvas>());
}
BENCHMARK(BM_GetComponentMissOnSlime)->Unit(benchmark::kNanosecond);

}  // namespace
