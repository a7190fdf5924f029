// The lane's crowd at full load: 200 agents on a 40 x 8 cell lane (4-unit cells) walking to
// the goal at the far end; an agent that arrives is warped back to the start, as a pooled slime
// would be. Times one navigation update (crowd update and write-back to the transforms) and
// counts its heap allocations; also the cost of building the lane's navigation mesh.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGrid.h"
#include "platform/nav/NavMesh.h"

namespace {

constexpr int LANE_WIDTH = 40, LANE_HEIGHT = 8, AGENTS = 200, WARM_UP_FRAMES = 120;
constexpr float CELL = 4;

NavGrid Lane() {
    NavGrid grid(LANE_WIDTH, LANE_HEIGHT, CELL, {0, 0});
    // A few blocked cells in the middle of the lane, so paths turn.
    for (int y = 2; y < 6; ++y) grid.SetWalkable({20, y}, false);
    return grid;
}

void BM_NavCrowdUpdate(benchmark::State& state) {
    const ScratchDirectory data;
    Engine engine(PlainEngineDef(data));
    const NavGrid grid = Lane();
    engine.Navigation().Build(grid);
    const Vec3 goal = grid.CellCenter({LANE_WIDTH - 1, LANE_HEIGHT / 2});
    AgentDef def;
    def.avoidanceQuality = static_cast<int>(state.range(0));
    std::vector<NavAgent*> agents;
    Random& random = engine.GetRandom();
    const auto start = [&] { return Vec3{random.Range(1.0f, 4 * CELL), random.Range(1.0f, LANE_HEIGHT * CELL - 1), 0}; };
    for (int i = 0; i < AGENTS; ++i) {
        GameObject& object = engine.CreateObject("Slime");
        object.transform.localPosition = start();
        agents.push_back(&object.AddComponent<NavAgent>(def));
        agents.back()->SetDestination(goal);
    }
    const float step = static_cast<float>(engine.FixedStep());
    const auto recycle = [&] {
        for (NavAgent* agent : agents)
            if (agent->HasPath() && agent->RemainingDistance() < CELL) agent->Warp(start());
    };
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        engine.Navigation().Update(step);
        recycle();
    }
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = AllocationCounter::Allocations();
        engine.Navigation().Update(step);
        allocations += AllocationCounter::Allocations() - before;
        state.PauseTiming();
        recycle();
        state.ResumeTiming();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = benchmark::Counter(frames > 0 ? static_cast<double>(allocations) / frames : 0);
    state.counters["agents"] = engine.Navigation().AgentCount();
}
BENCHMARK(BM_NavCrowdUpdate)->ArgName("quality")->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_NavMeshBuildLane(benchmark::State& state) {
    const ScratchDirectory data;
    Engine engine(PlainEngineDef(data));
    const NavGrid grid = Lane();
    for (auto _ : state) benchmark::DoNotOptimize(engine.Navigation().Build(grid));
}
BENCHMARK(BM_NavMeshBuildLane)->Unit(benchmark::kMillisecond);

}  // namespace
