// Implemented by every pooled kind (blocks, slimes, trap blocks, effects): the object knows
// the pool it came from and returns itself to it.
#pragma once

#include "platform/ObjectPool.h"

class GameObject;

class Poolable {
public:
    virtual ~Poolable() = default;
    virtual ObjectPool<GameObject>* Pool() const = 0;
    virtual void SetPool(ObjectPool<GameObject>* pool) = 0;
    virtual void ReleaseObject() = 0;
};
