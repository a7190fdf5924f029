// The engine's clock: scaled and real frame time, time since start, time scale, frame count.
#pragma once

#include <cstdint>

struct Time {
    double deltaTime = 0;          // scaled seconds of the current frame
    double unscaledDeltaTime = 0;  // real seconds of the current frame
    double time = 0;               // scaled seconds since the engine started
    double unscaledTime = 0;       // real seconds since the engine started
    float timeScale = 1;           // factor from real to scaled time; 0 stops scaled time
    uint64_t frameCount = 0;       // frames stepped so far; the current frame's number
};
