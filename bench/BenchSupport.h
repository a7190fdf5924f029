// Shared pieces of the benchmarks: a scratch data directory per engine, and the timed frame
// loop that reports the heap allocations each frame made.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>

#include <string_view>

#include "platform/Engine.h"
#include "scenes/GameAssets.h"

// A fresh directory under the system's temporary folder, removed with its content.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};

// Steps `engine` once per benchmark iteration (the timed part) and sets the counter
// "allocs/frame": heap allocations made by the frames (operator new), divided by the number of
// frames; with glibc also "mallocs/frame", every call into the C allocator (operator new's too).
void TimeFrames(benchmark::State& state, Engine& engine);

// An engine without assets on a scratch data directory, seed 1, no stored preferences.
EngineDef PlainEngineDef(const ScratchDirectory& data);
// An engine on the game's own assets on a scratch data directory, seed 1.
EngineDef GameEngineDef(const ScratchDirectory& data);

// An engine on the game's own assets, with every scene registered.
struct GameBench {
    GameBench();
    // Loads `scene` and runs `warmUpFrames` frames; false if the scene did not load.
    bool Start(std::string_view scene, int warmUpFrames);

    ScratchDirectory data;
    GameAssets assets;
    Engine engine;
};
