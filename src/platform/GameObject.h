// A scene object: a name, a tag, an own active flag, a transform and the components it owns.
// Objects are made and destroyed through the Engine; references kept across frames use an
// ObjectHandle (or ObjectRef) that reads as absent once the object is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/CastCache.h"
#include "platform/Component.h"
#include "platform/ObjectHandle.h"
#include "platform/Transform.h"

class Engine;
class Scene;

class GameObject {
public:
    GameObject(Engine& engine, Scene* scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    Transform transform{*this};

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool value);

    // Adds a component. Inside a scene or prefab builder it wakes with the rest of the tree;
    // added to a running object, it wakes at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* typed = casts->As<T>(*c)) return typed;
        return nullptr;
    }
    // This object first, then its children depth-first; inactive objects are skipped unless
    // `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    Engine& GetEngine() const { return *engine; }
    Scene* GetScene() const { return scene; }
    ObjectHandle Handle() const { return handle; }
    // The object's place in creation order: later objects have larger numbers.
    uint64_t Sequence() const { return sequence; }
    bool IsDestroyPending() const { return destroyPending; }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend class Engine;
    Component& Attach(std::unique_ptr<Component> component);

    Engine* engine;
    CastCache* casts;  // the engine's
    Scene* scene;
    bool activeSelf = true;
    bool destroyPending = false;
    ObjectHandle handle;
    uint64_t sequence = 0;
    std::vector<std::unique_ptr<Component>> components;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    return static_cast<T&>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* mine = GetComponent<T>()) return mine;
    for (const Transform* child : transform.Children())
        if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
