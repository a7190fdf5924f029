// A measuring helper of the scene: counts the first second of game time and then stops.
// Nothing reads what it measures.
#pragma once

#include "platform/Component.h"

class DistanceCalculator : public Component {
public:
    float time = 0;
    bool stopCalculation = false;
    float distance = 0;

    void Update() override;
};
