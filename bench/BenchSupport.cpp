/*
 * Sets up engines for the benchmarks and measures their frames. GameBench relies on its members'
 * order: the scratch directory comes first, since the engine's definition takes its path, and it
 * goes last, after the engine. Start loads a scene by name and warms it up; TimeFrames then runs
 * one fixed step per iteration, reading the process-wide allocation counters around it.
 */
#include "BenchSupport.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include "AllocationCounter.h"
#include "platform/Engine.h"
#include "scenes/Scenes.h"

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "slimelane-bench-XXXXXX").string();
    // mkdtemp writes the unique name over the six X's in place, so `pattern` needs a writable
    // buffer and names the real directory only after this call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory in " + pattern);
    path = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    // With an error_code, a removal that fails is reported there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// 1 while a measured frame runs: a debugger's breakpoint on malloc can stop on the frames'
// allocations only (`break malloc if *(int*)&slimelaneInFrame`, bench/README.md).
extern "C" {
// Volatile keeps both stores around the step, though no code here reads the flag.
volatile int slimelaneInFrame = 0;
}
void TimeFrames(benchmark::State& state, Engine& engine) {
    uint64_t allocations = 0, mallocs = 0;
    for (auto _ : state) {
        // Read around the step only, so nothing the benchmark library does is counted.
        const uint64_t before = AllocationCounter::Allocations();
        const uint64_t mallocsBefore = AllocationCounter::MallocCalls();
        slimelaneInFrame = 1;
        engine.StepFixed();
        slimelaneInFrame = 0;
        mallocs += AllocationCounter::MallocCalls() - mallocsBefore;
        allocations += AllocationCounter::Allocations() - before;
    }
    const auto frames = static_cast<double>(state.iterations());
    // A mean over the whole run: 30 allocations in 120 frames give 0.25. Without frames it is 0,
    // not a division by zero.
    state.counters["allocs/frame"] = benchmark::Counter(frames > 0 ? static_cast<double>(allocations) / frames : 0);
    if (AllocationCounter::MallocCounted())
        state.counters["mallocs/frame"] = benchmark::Counter(frames > 0 ? static_cast<double>(mallocs) / frames : 0);
}

EngineDef PlainEngineDef(const ScratchDirectory& data) {
    EngineDef def;
    def.seed = 1;
    def.dataDirectory = data.Path();
    def.loadPreferences = false;
    return def;
}

EngineDef GameEngineDef(const ScratchDirectory& data) {
    EngineDef def;
    def.seed = 1;
    def.dataDirectory = data.Path();
    def.assetDirectory = SLIMELANE_ASSETS;
    return def;
}

GameBench::GameBench() : assets(GameAssets::Load(SLIMELANE_ASSETS)), engine(GameEngineDef(data)) {
    engine.LoadMedia();
    Scenes::RegisterAll(engine, assets);
}

bool GameBench::Start(std::string_view scene, int warmUpFrames) {
    if (!engine.LoadSceneNow(scene)) return false;
    for (int i = 0; i < warmUpFrames; ++i) engine.StepFixed();
    return true;
}
