#include "ui/PointsBestFlash.h"

#include "core/RunScore.h"

// Subscribed as the scene wakes, so a gain while the panel is hidden is not missed: the
// colour is there when it shows.
void PointsBestFlash::Awake() {
    flash.KeepRestColor();
    if (!score) return;
    Listen(score->OnGained, [this] {
        if (score->IsNewBest()) flash.Flash();
    });
    Listen(score->OnReset, [this] { flash.Reset(); });
}
