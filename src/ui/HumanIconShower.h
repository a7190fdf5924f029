// An icon shower whose icon can be thrown: it flies in an arch to a point 200 canvas units to
// the left of where it was (the arch's control point 200 units over the midpoint).
#pragma once

#include "ui/IconShower.h"

class HumanIconShower : public IconShower {
public:
    using IconShower::IconShower;

    void Initialize() override { CreateIcon(); }
    void SetIconSprite(const Sprite* sprite) override { IconShower::SetIconSprite(sprite); }

    // `EndPos` is not used: the arch always ends 200 units to the left. A duration of 0 (or
    // less) lands at once.
    Routine IconThrow(Vec3 EndPos, float Duration);

    // The point of the arch at u in 0..1.
    static Vec2 ArcPoint(Vec2 start, float u);
};
