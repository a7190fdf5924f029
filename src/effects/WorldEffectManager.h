// The maker of one kind of world effect: takes an effect object from its pool and starts it.
#pragma once

#include "platform/Component.h"
#include "platform/math/Math.h"

class ObjectPoolMaker;
struct Sprite;

class WorldEffectManager : public Component {
public:
    explicit WorldEffectManager(ObjectPoolMaker* itemPoolMaker = nullptr) : itemPoolMaker(itemPoolMaker) {}

    ObjectPoolMaker* itemPoolMaker = nullptr;

    // The effect's clip length (0 when nothing could be shown).
    float CreateAnimationObject(Vec3 position, float multiple);
    float CreateAnimationObject(Vec3 position, const Sprite* sprite, float multiple);

private:
    float Create(Vec3 position, const Sprite* sprite, bool withSprite, float multiple);
    bool reportedNoClip = false;
};
