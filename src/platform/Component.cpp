/*
 * Passes a component's requests to its owner object and that object's engine; Engine::Attach sets
 * the owner, so a component's constructor must not call these methods.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

Transform& Component::GetTransform() const { return owner->transform; }

Engine& Component::GetEngine() const { return owner->GetEngine(); }

void Component::SetEnabled(bool value) {
    if (value == enabled) return;
    // The flag changes first because OnEnabledChanged reads it to choose between GoLive and
    // EndLive.
    enabled = value;
    owner->GetEngine().OnEnabledChanged(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
    // An inactive object runs no routines: the routine is dropped unstarted.
    if (!owner->ActiveInHierarchy() || destroyed) return {};
    return GetEngine().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) { GetEngine().Routines().Stop(id); }

void Component::StopAllRoutines() { GetEngine().Routines().StopAll(this); }

bool Component::SurviveLoadsUnlessDuplicate(bool duplicate) {
    Engine& engine = GetEngine();
    if (duplicate) {
        GetGameObject().SetActive(false);
        engine.Destroy(GetGameObject());
        return false;
    }
    // DontDestroyOnLoad climbs to the root, so the whole tree around this object survives too.
    engine.DontDestroyOnLoad(GetGameObject());
    return true;
}
