/*
 * Adds up frame time and sets its own stop flag once the sum passes 1.
 */
#include "effects/DistanceCaculator.h"

#include "platform/Engine.h"

void DistanceCaculator::Update() {
    if (stopCalculation) return;
    time += static_cast<float>(GetEngine().GetTime().deltaTime);
    if (time > 1) stopCalculation = true;
}
