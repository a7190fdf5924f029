// The HUD's best count at the moment a run passes the stored best: the label pulses once (its
// clip) and keeps the record colour for the rest of the run; the next run starts plain.
#pragma once

#include "platform/Component.h"
#include "ui/RecordFlash.h"

class BestFlash : public Component {
public:
    static constexpr Rgba RECORD_COLOR = RecordFlash::RECORD_COLOR;

    BestFlash(Label* label, ClipPlayer* pulse) : flash(label, pulse) {}

    void Awake() override;
    void Start() override;

    // This run has passed the best and the label shows it.
    bool Flashed() const { return flash.Flashed(); }

private:
    void Check();

    RecordFlash flash;
};
