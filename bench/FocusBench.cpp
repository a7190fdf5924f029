// The cost of the keyboard's focus and the gamepad on the title drawn offscreen at 2340 × 1080
// with the software renderer: a controller's stick swings from side to side every frame, so
// each frame presses an arrow, moves the focus ring to the next button and draws it. Counter:
// heap allocations per frame (the target is 0), beside the same title with no controller.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "BenchSupport.h"
#include "platform/Engine.h"
#include "platform/input/Gamepad.h"
#include "platform/sdl/SdlOffscreenBackend.h"
#include "scenes/Scenes.h"

namespace {

constexpr int WIDTH = 2340, HEIGHT = 1080, WARM_UP_FRAMES = 90;

// Swings the scripted controller's stick right and left, every frame (each swing presses an
// arrow, the one before having come back through the middle).
class Swinger {
public:
    explicit Swinger(Engine& engine) : engine(engine) {}
    void Frame() {
        Gamepad::Change change;
        change.kind = Gamepad::Change::Kind::Stick;
        change.x = (frame % 4 == 0) ? 1.0f : (frame % 4 == 2) ? -1.0f : 0.0f;
        engine.GetGamepad().Queue(change);
        ++frame;
    }

private:
    Engine& engine;
    long frame = 0;
};

void TitleFrames(benchmark::State& state, bool withController) {
    GameBench game;
    std::string error;
    auto backend = SdlOffscreenBackend::Create(WIDTH, HEIGHT, std::filesystem::path(SLIMELANE_ASSETS) / "fonts", error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    game.engine.SetBackend(backend.get());
    if (!game.Start(Scenes::TITLE, WARM_UP_FRAMES)) {
        state.SkipWithError("the title did not load");
        return;
    }
    Swinger swinger(game.engine);
    if (withController) {
        game.engine.GetGamepad().Queue({Gamepad::Change::Kind::Connect});
        for (int i = 0; i < 16; ++i) {  // every button focused and drawn with the ring once
            swinger.Frame();
            game.engine.StepFixed();
        }
    }
    uint64_t allocations = 0;
    for (auto _ : state) {
        if (withController) swinger.Frame();
        const uint64_t before = AllocationCounter::Allocations();
        game.engine.StepFixed();
        allocations += AllocationCounter::Allocations() - before;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    game.engine.SetBackend(nullptr);
}

void BM_TitleFrame(benchmark::State& state) { TitleFrames(state, false); }
BENCHMARK(BM_TitleFrame)->Unit(benchmark::kMicrosecond);

void BM_TitleFrameWithFocusRingMovedByTheStick(benchmark::State& state) { TitleFrames(state, true); }
BENCHMARK(BM_TitleFrameWithFocusRingMovedByTheStick)->Unit(benchmark::kMicrosecond);

}  // namespace
