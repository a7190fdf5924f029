// The HUD's points at the moment a run passes the best points: the number pulses once and
// keeps the record colour for the rest of the run, as the best saved count does; the next
// run starts plain.
#pragma once

#include "platform/Component.h"
#include "ui/RecordFlash.h"

class RunScore;

class PointsBestFlash : public Component {
public:
    PointsBestFlash(Label* label, ClipPlayer* pulse, RunScore* score) : flash(label, pulse), score(score) {}

    void Awake() override;

    // This run has passed the best points and the label shows it.
    bool Flashed() const { return flash.Flashed(); }

private:
    RecordFlash flash;
    RunScore* score;
};
