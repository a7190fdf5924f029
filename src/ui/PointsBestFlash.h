// The HUD's points at the moment a run passes the best points: the number pulses once and
// keeps the record colour for the rest of the run, as the best saved count does; the next
// run starts plain.
#pragma once

#include "platform/Component.h"
#include "platform/math/Math.h"

class ClipPlayer;
class Label;
class RunScore;

class PointsBestFlash : public Component {
public:
    PointsBestFlash(Label* label, ClipPlayer* pulse, RunScore* score) : label(label), pulse(pulse), score(score) {}

    void Awake() override;

    // This run has passed the best points and the label shows it.
    bool Flashed() const { return flashed; }

private:
    void Check();
    void Reset();

    Label* label;
    ClipPlayer* pulse;  // its first clip is the pulse
    RunScore* score;
    Rgba restColor;
    bool flashed = false;
};
