// A flock of birds: each activation turns the flock to a random heading and starts it on the
// view's edge behind that heading; it flies along its own up axis.
#pragma once

#include "effects/FloatingDeco.h"

class BirdDeco : public FloatingDeco {
public:
    void ActiveDecoObjects() override;
    Ray GetRay() override;
    void SetRandomPosition(Ray ray) override { PlaceOnViewEdge(ray); }
    void Update() override;

    // The flock's up axis in the world (its heading), unit length, in the x-y plane.
    Vec3 Up() const;
};
