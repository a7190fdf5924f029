#include "ui/RecordFlash.h"

#include "platform/GameObject.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/ui/Label.h"
#include "ui/ClipPick.h"

void RecordFlash::KeepRestColor() {
    if (label) restColor = label->color;
}

void RecordFlash::Flash() {
    if (flashed) return;
    flashed = true;
    if (label) label->color = RECORD_COLOR;
    // A hidden label (the points' panel with the points off) takes the colour but no pulse.
    if (pulse && pulse->GetGameObject().ActiveInHierarchy())
        if (const Clip* clip = ClipPick::ByIndex(pulse, 0)) pulse->Play(clip->name);
}

void RecordFlash::Reset() {
    flashed = false;
    if (label) label->color = restColor;
}
