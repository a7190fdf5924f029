// Trigger contacts at full load: 200 moving slime circles against a full 5 x 5 trap pattern
// (25 boxes of one lane cell) and the goal, on a 40 x 8 cell lane. Times one contact step
// (overlap tests and the deliveries of the contacts that began) and counts its heap
// allocations.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"

namespace {

constexpr int SLIMES = 200, WARM_UP_STEPS = 120;
constexpr float CELL = 4, LANE_LENGTH = 40 * CELL, LANE_HEIGHT = 8 * CELL;

// Sits on every trap and slime so that each contact that begins has a receiver to call; only the
// first trap's count is reported.
struct ContactCounter : Component {
    uint64_t count = 0;
    void OnTriggerEnter2D(Collider2D&) override { ++count; }
};

void BM_ContactStep(benchmark::State& state) {
    const ScratchDirectory data;
    Engine engine(PlainEngineDef(data));
    uint64_t* deliveries = nullptr;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) {
            GameObject& trap = engine.CreateObject("Trap");
            trap.tag = "Trap";
            // Centres run from 66 to 82 in x and from 6 to 22 in y, so the 4-unit boxes touch edge
            // to edge and cover x 64 to 84, y 4 to 24.
            trap.transform.localPosition = {(16.5f + static_cast<float>(x)) * CELL, (1.5f + static_cast<float>(y)) * CELL, 0};
            trap.AddComponent<BoxCollider2D>(Vec2{CELL, CELL}, Vec2{}, true);
            ContactCounter& counter = trap.AddComponent<ContactCounter>();
            if (!deliveries) deliveries = &counter.count;
        }
    GameObject& goal = engine.CreateObject("Goal");
    goal.tag = "Goal";
    goal.transform.localPosition = {LANE_LENGTH - CELL / 2, LANE_HEIGHT / 2, 0};
    goal.AddComponent<BoxCollider2D>(Vec2{CELL, LANE_HEIGHT}, Vec2{}, true);
    std::vector<Transform*> slimes;
    std::vector<float> speeds;
    Random& random = engine.GetRandom();
    for (int i = 0; i < SLIMES; ++i) {
        GameObject& slime = engine.CreateObject("Slime");
        slime.tag = "Slime";
        // y stays as drawn here, between 1 and 31, which keeps the 0.6 radius inside the lane. A
        // slime at y 28 passes above the traps and meets only the goal.
        slime.transform.localPosition = {random.Range(0.0f, LANE_LENGTH), random.Range(1.0f, LANE_HEIGHT - 1), 0};
        slime.AddComponent<CircleCollider2D>(0.6f, Vec2{}, true);
        slime.AddComponent<ContactCounter>();
        slimes.push_back(&slime.transform);
        // Units per step, not per second: 3 units a second become 0.05 a step, so crossing one
        // cell takes 80 steps.
        speeds.push_back(random.Range(2.0f, 5.0f) / 60);
    }
    const auto move = [&] {
        for (std::size_t i = 0; i < slimes.size(); ++i) {
            Vec3& p = slimes[i]->localPosition;
            // Wraps a slime from the lane's end to its start, so contacts keep beginning however
            // long the run lasts: 159.98 + 0.05 comes back as 0.03.
            p.x = std::fmod(p.x + speeds[i], LANE_LENGTH);
        }
    };
    // Slimes placed on a trap or the goal begin their contacts in these steps, outside the
    // measurement.
    for (int i = 0; i < WARM_UP_STEPS; ++i) {
        move();
        engine.Physics().Step();
    }
    uint64_t allocations = 0, contacts = 0;
    const uint64_t deliveredBefore = *deliveries;
    for (auto _ : state) {
        // Moving the slimes is part of the measured time, but its allocations are not counted, as
        // the counter is read after it.
        move();
        const uint64_t before = AllocationCounter::Allocations();
        engine.Physics().Step();
        allocations += AllocationCounter::Allocations() - before;
        contacts += static_cast<uint64_t>(engine.Physics().ContactCount());
    }
    const auto steps = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = benchmark::Counter(steps > 0 ? static_cast<double>(allocations) / steps : 0);
    state.counters["contacts"] = benchmark::Counter(steps > 0 ? static_cast<double>(contacts) / steps : 0);
    // A total for the run, unlike the two means above, so it grows with the number of iterations.
    state.counters["trap0 begins"] = benchmark::Counter(static_cast<double>(*deliveries - deliveredBefore));
}
BENCHMARK(BM_ContactStep)->Unit(benchmark::kMicrosecond);

}  // namespace
