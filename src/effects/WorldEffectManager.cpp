/*
 * Starts one world effect from a pool. Both public overloads end in Create, which takes an object,
 * starts the WorldEffectAnimation on it and returns that effect's duration, or 0 when there is no
 * pool, object or component.
 */
#include "effects/WorldEffectManager.h"

#include <string>

#include "core/ObjectPoolMaker.h"
#include "effects/WorldEffectAnimation.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

float WorldEffectManager::CreateAnimationObject(Vec3 position, float multiple) {
    return Create(position, nullptr, false, multiple);
}

float WorldEffectManager::CreateAnimationObject(Vec3 position, const Sprite* sprite, float multiple) {
    return Create(position, sprite, true, multiple);
}

// withSprite tells the two overloads apart, as a null sprite alone could also come from a caller
// of the sprite overload.
float WorldEffectManager::Create(Vec3 position, const Sprite* sprite, bool withSprite, float multiple) {
    ObjectPool<GameObject>* pool = itemPoolMaker ? itemPoolMaker->Pool() : nullptr;
    if (!pool) {
        Log::Error("WorldEffectManager '" + GetGameObject().name + "' has no pool; skipped the effect");
        return 0;
    }
    GameObject* object = pool->Take();
    if (!object) return 0;
    auto* effect = object->GetComponent<WorldEffectAnimation>();
    if (!effect) {
        Log::Error("WorldEffectManager '" + GetGameObject().name + "': its template has no WorldEffectAnimation");
        pool->Return(object);
        return 0;
    }
    // Logged once for each manager; the effect is started all the same.
    if (!effect->animClip && !reportedNoClip) {
        reportedNoClip = true;
        Log::Error("WorldEffectManager '" + GetGameObject().name +
                   "': the effect template has no animation clip; its effects last 0 seconds");
    }
    if (withSprite)
        effect->Initialize(position, multiple, sprite);
    else
        effect->Initialize(position, multiple);
    return effect->duration;
}
