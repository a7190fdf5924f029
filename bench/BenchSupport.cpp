#include "BenchSupport.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include "AllocationCounter.h"
#include "platform/Engine.h"

ScratchDirectory::ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "slimelane-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory in " + pattern);
    path = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void TimeFrames(benchmark::State& state, Engine& engine) {
    uint64_t allocations = 0;
    for (auto _ : state) {
        // Read around the step only, so nothing the benchmark library does is counted.
        const uint64_t before = AllocationCounter::Allocations();
        engine.StepFixed();
        allocations += AllocationCounter::Allocations() - before;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = benchmark::Counter(frames > 0 ? static_cast<double>(allocations) / frames : 0);
}
