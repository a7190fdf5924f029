/*
 * Works out a scene object's active state by walking up its transform parents, and passes state
 * changes and new components on to the engine.
 */
#include "platform/GameObject.h"

#include "platform/Engine.h"

GameObject::GameObject(Engine& e, Scene* s, std::string n) : name(std::move(n)), engine(&e), casts(&e.Casts()), scene(s) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &transform; t; t = t->Parent())
        if (!t->GetGameObject().activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (value == activeSelf) return;
    // Read before the flag changes, because the engine is told the earlier state.
    const bool wasActive = ActiveInHierarchy();
    activeSelf = value;
    engine->OnHierarchyActiveChanged(*this, wasActive);
}

Component& GameObject::Attach(std::unique_ptr<Component> component) { return engine->Attach(*this, std::move(component)); }
