/*
 * Accumulates frame time until it exceeds 1, then stops counting by its own flag.
 */
#include "effects/DistanceCalculator.h"

#include "platform/Engine.h"

void DistanceCalculator::Update() {
    if (stopCalculation) return;
    time += static_cast<float>(GetEngine().GetTime().deltaTime);
    if (time > 1) stopCalculation = true;
}
