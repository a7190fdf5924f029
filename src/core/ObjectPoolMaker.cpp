/*
 * Builds a pool whose four callbacks lead back to this component, then fills it. A new copy is
 * instantiated under the configured parent and learns its pool through its Poolable component;
 * taking and returning only switch it active or inactive.
 */
#include "core/ObjectPoolMaker.h"

#include "core/Poolable.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace {
// Gives the first Poolable in component order, or null; a copy without one is neither told its
// pool nor released by the advance fill.
Poolable* FindPoolable(GameObject& object) {
    for (const auto& component : object.Components())
        if (auto* poolable = dynamic_cast<Poolable*>(component.get())) return poolable;
    return nullptr;
}
}  // namespace

void ObjectPoolMaker::MakeObjectPool() {
    PoolDef<GameObject> def;
    def.create = [this] { return CreatePooledItem(); };
    def.onTake = [this](GameObject* go) { OnTakeFromPool(go); };
    def.onReturn = [this](GameObject* go) { OnReturnedToPool(go); };
    def.onDestroy = [this](GameObject* go) { OnDestroyPoolObject(go); };
    def.collectionCheck = true;
    def.defaultCapacity = objectPoolInfo.defaultCapacity;
    def.maxSize = objectPoolInfo.maxPoolSize;
    pool = std::make_unique<ObjectPool<GameObject>>(std::move(def));

    // Fill in advance: each copy goes back through its own ReleaseObject, so it ends
    // inactive and idle in the pool.
    for (int32_t i = 0; i < objectPoolInfo.defaultCapacity; ++i) {
        GameObject* copy = pool->Create();  // through CreatePooledItem
        // Without a prefab the first copy is already null: stopping here logs one error, not one
        // per requested copy.
        if (!copy) break;
        if (Poolable* poolable = FindPoolable(*copy)) poolable->ReleaseObject();
    }
}

GameObject* ObjectPoolMaker::CreatePooledItem() {
    if (!objectPoolInfo.prefab) {
        Log::Error("ObjectPoolMaker '" + GetGameObject().name + "' has no template to copy");
        return nullptr;
    }
    GameObject& copy = GetEngine().Instantiate(*objectPoolInfo.prefab, objectPoolInfo.parent);
    // The pool member is assigned before the fill starts, so this pointer is valid by the time
    // ReleaseObject needs it.
    if (Poolable* poolable = FindPoolable(copy)) poolable->SetPool(pool.get());
    return &copy;
}

void ObjectPoolMaker::OnTakeFromPool(GameObject* poolGo) { poolGo->SetActive(true); }

void ObjectPoolMaker::OnReturnedToPool(GameObject* poolGo) { poolGo->SetActive(false); }

void ObjectPoolMaker::OnDestroyPoolObject(GameObject* poolGo) { GetEngine().Destroy(*poolGo); }
