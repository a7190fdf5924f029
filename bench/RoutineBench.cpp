// The routine runner's cost per frame: many routines waiting on a long timer (each frame
// only checks them), and many routines that resume and wait again every frame.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "BenchSupport.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace {

constexpr double LONG_WAIT = 1.0e9;  // seconds; never over while the benchmark runs
constexpr int WARM_UP_FRAMES = 10;

// Starts `count` routines when it starts; each waits for a long time, or loops on NextFrame.
class RoutineHost : public Component {
public:
    enum class Kind { Waiting, EveryFrame };
    RoutineHost(Kind kind, int64_t count) : kind(kind), count(count) {}

    void Start() override {
        for (int64_t i = 0; i < count; ++i) StartRoutine(kind == Kind::Waiting ? WaitLong() : EveryFrame());
    }

    uint64_t Resumes() const { return resumes; }

private:
    Routine WaitLong() {
        co_await WaitSeconds{LONG_WAIT};
        ++resumes;
    }
    Routine EveryFrame() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }

    Kind kind;
    int64_t count;
    uint64_t resumes = 0;
};

void RunRoutineFrames(benchmark::State& state, RoutineHost::Kind kind) {
    const ScratchDirectory data;
    Engine engine(PlainEngineDef(data));
    const int64_t count = state.range(0);
    engine.Routines().Reserve(static_cast<std::size_t>(count));
    auto& host = engine.CreateObject("RoutineHost").AddComponent<RoutineHost>(kind, count);
    for (int i = 0; i < WARM_UP_FRAMES; ++i) engine.StepFixed();
    if (engine.Routines().Count() != static_cast<std::size_t>(count)) {
        state.SkipWithError("the routines did not all start");
        return;
    }
    const uint64_t resumesBefore = host.Resumes();
    TimeFrames(state, engine);
    const auto frames = static_cast<double>(state.iterations());
    state.counters["resumes/frame"] =
        benchmark::Counter(frames > 0 ? static_cast<double>(host.Resumes() - resumesBefore) / frames : 0);
}

void BM_FrameWithWaitingRoutines(benchmark::State& state) { RunRoutineFrames(state, RoutineHost::Kind::Waiting); }
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(1000);

void BM_FrameWithRoutinesResumingEveryFrame(benchmark::State& state) {
    RunRoutineFrames(state, RoutineHost::Kind::EveryFrame);
}
BENCHMARK(BM_FrameWithRoutinesResumingEveryFrame)->Arg(1000);

}  // namespace
