// The settings of one pool of scene objects, stored with the scene.
#pragma once

#include <cstdint>

#include "platform/Prefab.h"

class Transform;

struct ObjectPoolInfo {
    int32_t defaultCapacity = 0;  // the pool's default capacity and the copies made in advance
    int32_t maxPoolSize = 0;      // the pool's maximum size
    const Prefab* prefab = nullptr;
    Transform* parent = nullptr;  // copies go under it; empty: at the top of the scene
};
