/*
 * Scans the engine's objects once in Awake and maps each marker's key to a handle rather than a
 * pointer. Get and TryGet resolve that handle on every call, so an object destroyed later comes
 * back as nullptr. Entries are not removed, so Has stays true for such a key.
 */
#include "ui/UIObjectRegistry.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "ui/RegisterUIObject.h"

void UIObjectRegistry::Awake() {
    if (Instance && Instance != this) {
        SetEnabled(false);  // the registry in charge stays; this one does nothing
        return;
    }
    RegisterInstance(Instance);
    for (const auto& object : GetEngine().Objects()) {
        // An object about to be destroyed must not take a key, since the first holder keeps it and
        // a live object would be refused.
        if (!object || object->IsDestroyPending()) continue;
        for (const auto& component : object->Components())
            if (const auto* marker = dynamic_cast<const RegisterUIObject*>(component.get()))
                Register(marker->Key(), *object);
    }
}

void UIObjectRegistry::Register(UIObjectKey key, GameObject& obj) {
    // try_emplace leaves an existing entry alone: if two objects carry key 5, the second is logged
    // and lookups still give the first.
    const auto [at, added] = uiObjectMap.try_emplace(key, obj.Handle());
    if (added) return;
    const GameObject* kept = GetEngine().Resolve(at->second);
    Log::Error("UIObjectRegistry: the key " + std::to_string(static_cast<int32_t>(key)) + " of '" + obj.name +
               "' is already registered for '" + (kept ? kept->name : std::string("?")) + "'; kept the first");
}

GameObject* UIObjectRegistry::TryGet(UIObjectKey key) const {
    const auto found = uiObjectMap.find(key);
    return found == uiObjectMap.end() ? nullptr : GetEngine().Resolve(found->second);
}

GameObject* UIObjectRegistry::Get(UIObjectKey key) const {
    const auto found = uiObjectMap.find(key);
    if (found == uiObjectMap.end())
        throw UIObjectKeyNotFound("UIObjectRegistry: no object registered under the key " +
                                  std::to_string(static_cast<int32_t>(key)));
    return GetEngine().Resolve(found->second);
}
