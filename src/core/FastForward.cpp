#include "core/FastForward.h"

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Registry.h"

void FastForward::Awake() { RegisterInstance(Instance); }

// Every run starts at normal speed: the restart turns the fast-forward off.
void FastForward::Start() {
    if (auto* manager = RequireInstance(GameManager::Instance, "GameManager", "the fast-forward's reset at a restart"))
        Listen(manager->OnRestart, [this] { Set(false); });
}

// Leaving the game scene (home to the title) gives the time scale back; the listeners go with
// the scene, so none is told.
void FastForward::OnDestroy() {
    if (!on) return;
    on = false;
    Engine& engine = GetEngine();
    engine.SetTimeScale(engine.TimeScale() / FACTOR);
}

void FastForward::Set(bool value) {
    if (value == on) return;
    on = value;
    Engine& engine = GetEngine();
    engine.SetTimeScale(on ? engine.TimeScale() * FACTOR : engine.TimeScale() / FACTOR);
    OnChanged.Invoke();
}

float FastForward::Factor() { return Instance && Instance->on ? FACTOR : 1.0f; }
