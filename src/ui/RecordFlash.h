// A HUD label's record moment, shared by the best count and the best points: the label pulses
// once (the first clip of its clip player) and keeps the record colour until the next run.
#pragma once

#include "platform/math/Math.h"

class ClipPlayer;
class Label;

class RecordFlash {
public:
    static constexpr Rgba RECORD_COLOR{0.92f, 0.42f, 0.04f, 1};

    RecordFlash(Label* label, ClipPlayer* pulse) : label(label), pulse(pulse) {}

    // Keeps the label's own colour to come back to (call once the label is set up).
    void KeepRestColor();
    // The record is reached: the colour and one pulse, the first time in a run only.
    void Flash();
    // A new run: the label's own colour again.
    void Reset();
    bool Flashed() const { return flashed; }

private:
    Label* label;
    ClipPlayer* pulse;  // its first clip is the pulse
    Rgba restColor{1, 1, 1, 1};
    bool flashed = false;
};
