// Easing curves for tweens: each maps the share of the duration (0..1) to the share of the
// way from the start value to the target. Every curve gives exactly 0 at 0 and 1 at 1.
#pragma once

#include <cstdint>

enum class Ease : uint8_t {
    Linear,
    OutQuad,    // fast start, slows into the target
    OutBack,    // overshoots the target a little, then settles on it
    InOutSine,  // slow start and end
};

float Evaluate(Ease ease, float t);
