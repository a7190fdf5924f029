// A bank of clouds: each activation draws a random drift direction and starts the bank on the
// view's edge behind it. Clouds keep their rotation.
#pragma once

#include "effects/FloatingDeco.h"

class CloudDeco : public FloatingDeco {
public:
    Vec3 direction;  // drift direction, unit length or zero, z = 0

    void ActiveDecoObjects() override;
    Ray GetRay() override { return {GetTransform().Position(), direction}; }
    void SetRandomPosition(Ray ray) override { PlaceOnViewEdge(ray); }
    void Update() override;
};
