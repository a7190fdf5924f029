#include "ui/PointsBestFlash.h"

#include "core/RunScore.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/ui/Label.h"
#include "ui/BestFlash.h"
#include "ui/ClipPick.h"

// Subscribed as the scene wakes, so a gain while the panel is hidden is not missed: the
// colour is there when it shows.
void PointsBestFlash::Awake() {
    if (label) restColor = label->color;
    if (!score) return;
    Listen(score->OnGained, [this] { Check(); });
    Listen(score->OnReset, [this] { Reset(); });
}

void PointsBestFlash::Check() {
    if (flashed || !score->IsNewBest()) return;
    flashed = true;
    if (label) label->color = BestFlash::RECORD_COLOR;
    if (pulse && pulse->GetGameObject().ActiveInHierarchy())
        if (const Clip* clip = ClipPick::ByIndex(pulse, 0)) pulse->Play(clip->name);
}

void PointsBestFlash::Reset() {
    flashed = false;
    if (label) label->color = restColor;
}
