// The lane at full load, shared by the benchmarks that time it: the game scene drawn by the
// offscreen software renderer at a given size, a full 5 × 5 trap pattern, and a crowd of
// slimes between the traps and the goal pressing on toward it (the goal's collider is off,
// so they stay), warmed up for a number of frames.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "BenchSupport.h"
#include "platform/Engine.h"
#include "platform/sdl/SdlOffscreenBackend.h"
#include "scenes/GameAssets.h"

class FullLoadLane {
public:
    FullLoadLane();
    ~FullLoadLane();
    FullLoadLane(const FullLoadLane&) = delete;
    FullLoadLane& operator=(const FullLoadLane&) = delete;

    // How the lane is drawn: offscreen by SDL's software renderer, by OpenGL into a hidden
    // window (HiddenWindowBackend: a display is needed), or not at all.
    enum class Drawing { Software, OpenGl, None };

    // Builds the scene drawn at width × height with `slimes` slimes and runs `warmUpFrames`
    // frames; false (with the benchmark skipped, saying why) if it cannot.
    bool Start(benchmark::State& state, int width, int height, int slimes, int warmUpFrames,
               Drawing drawing = Drawing::Software);
    // The scene as the game starts it, with no crowd added (headless waves).
    bool StartPlain(benchmark::State& state, bool draw);

    Engine& GetEngine() { return *engine; }
    // The drawer of the backend; nullptr headless.
    SdlDrawer* Drawer() { return drawer; }

private:
    bool Load(benchmark::State& state, int width, int height, Drawing drawing);

    ScratchDirectory data;
    GameAssets assets;
    std::unique_ptr<Backend> backend;
    SdlDrawer* drawer = nullptr;
    std::unique_ptr<Engine> engine;
};
