// The HUD's best count at the moment a run passes the stored best: the label pulses once (its
// clip) and keeps the record colour for the rest of the run; the next run starts plain.
#pragma once

#include "platform/Component.h"
#include "platform/math/Math.h"

class ClipPlayer;
class Label;

class BestFlash : public Component {
public:
    static constexpr Rgba RECORD_COLOR{0.92f, 0.42f, 0.04f, 1};

    BestFlash(Label* label, ClipPlayer* pulse) : label(label), pulse(pulse) {}

    void Awake() override;
    void Start() override;

    // This run has passed the best and the label shows it.
    bool Flashed() const { return flashed; }

private:
    void Check();
    void Reset();

    Label* label;
    ClipPlayer* pulse;  // its first clip is the pulse
    Rgba restColor;
    bool flashed = false;
};
