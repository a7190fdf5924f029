// How the frame is presented to the player, apart from what is simulated: the comfort
// settings the drawing, the tweens and the clips read. Nothing here changes a run's timing
// (a tween still completes, and a clip still ends, when it would), only what is drawn.
#pragma once

struct Presentation {
    // Reduced motion: clips marked as pulses hold their resting scale, and UI rectangles that
    // tween reach their target in REDUCED_MOTION_SHARE of the tween's time (its completion
    // still comes at its end). Game code reads it for its own shakes and nudges.
    bool reduceMotion = false;
    static constexpr float REDUCED_MOTION_SHARE = 0.5f;
    // Every label's font size is multiplied by it (1: as laid out), as far as the label's own
    // rectangle has room: a text that would run out of it grows only so far (never below the
    // laid-out size).
    float textScale = 1.0f;
};
