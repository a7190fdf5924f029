// Owns one pool of copies of a template scene object; the pool is made and filled in
// advance when the component wakes, so nothing of its kind is created during play.
#pragma once

#include <memory>

#include "core/ObjectPoolInfo.h"
#include "platform/Component.h"
#include "platform/ObjectPool.h"

class GameObject;

class ObjectPoolMaker : public Component {
public:
    ObjectPoolInfo objectPoolInfo;

    ObjectPool<GameObject>* Pool() const { return pool.get(); }
    void SetPool(std::unique_ptr<ObjectPool<GameObject>> value) { pool = std::move(value); }

    void Awake() override { MakeObjectPool(); }

    virtual void MakeObjectPool();
    GameObject* CreatePooledItem();
    void OnTakeFromPool(GameObject* poolGo);
    void OnReturnedToPool(GameObject* poolGo);
    void OnDestroyPoolObject(GameObject* poolGo);

private:
    std::unique_ptr<ObjectPool<GameObject>> pool;
};
