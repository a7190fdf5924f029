// A pool of reusable objects with four callbacks (create, on take, on return, on destroy),
// a default capacity, a maximum size and a collection check. Taking an idle object hands out
// the most recently returned one; returning an object that is already idle is refused.
// Each take and each return ends a life of the object: its tweens are dropped before the
// take and return callbacks run (see platform/tween/PooledLife.h).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Log.h"
#include "platform/tween/PooledLife.h"

template <class T>
struct PoolDef {
    std::function<T*()> create;
    std::function<void(T*)> onTake;
    std::function<void(T*)> onReturn;
    std::function<void(T*)> onDestroy;
    bool collectionCheck = true;
    int32_t defaultCapacity = 10;  // idle slots reserved up front
    int32_t maxSize = 10000;       // idle objects kept; returns beyond it are destroyed
};

template <class T>
class ObjectPool {
public:
    explicit ObjectPool(PoolDef<T> def) : def(std::move(def)) {
        idle.reserve(static_cast<std::size_t>(std::max(0, this->def.defaultCapacity)));
    }
    // The idle objects belong to their scene and go with it: no callback runs here.
    ~ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Makes one object through the create callback and counts it, without taking it
    // (filling a pool in advance).
    T* Create() {
        T* object = def.create ? def.create() : nullptr;
        if (object) ++countAll;
        return object;
    }

    // An idle object if there is one, else a new one from the create callback.
    T* Take() {
        T* object = nullptr;
        if (idle.empty()) {
            object = Create();
            if (!object) return nullptr;
        } else {
            object = idle.back();
            idle.pop_back();
        }
        PooledLife::Change(object);
        if (def.onTake) def.onTake(object);
        return object;
    }

    // Returns an object to the pool. False, with one error line, if it is already idle.
    bool Return(T* object) {
        if (!object) return false;
        if (def.collectionCheck && std::find(idle.begin(), idle.end(), object) != idle.end()) {
            Log::Error("Trying to release an object that has already been released to the pool.");
            return false;
        }
        PooledLife::Change(object);
        if (def.onReturn) def.onReturn(object);
        if (static_cast<int32_t>(idle.size()) < def.maxSize) {
            idle.push_back(object);
        } else {
            if (def.onDestroy) def.onDestroy(object);
            --countAll;
        }
        return true;
    }

    // Destroys every idle object.
    void Clear() {
        for (T* object : idle)
            if (def.onDestroy) def.onDestroy(object);
        countAll -= static_cast<int32_t>(idle.size());
        idle.clear();
    }

    int32_t CountAll() const { return countAll; }
    int32_t CountInactive() const { return static_cast<int32_t>(idle.size()); }
    int32_t CountActive() const { return countAll - CountInactive(); }
    bool IsIdle(const T* object) const { return std::find(idle.begin(), idle.end(), object) != idle.end(); }
    const PoolDef<T>& Def() const { return def; }

private:
    PoolDef<T> def;
    std::vector<T*> idle;
    int32_t countAll = 0;
};
