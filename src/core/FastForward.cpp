#include "core/FastForward.h"

#include "core/ComfortSettings.h"
#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Registry.h"

void FastForward::Awake() { RegisterInstance(Instance); }

// A run starts at normal speed (the restart turns the fast-forward off), or, kept, as the
// player left it.
void FastForward::Start() {
    if (ComfortSettings::Current.keepFast &&
        GetEngine().GetPreferences().GetInt(ComfortSettings::FAST_KEY, 0) == 1)
        Set(true);
    if (auto* manager = RequireInstance(GameManager::Instance, "GameManager", "the fast-forward's reset at a restart"))
        Listen(manager->OnRestart, [this] {
            if (!ComfortSettings::Current.keepFast) Set(false);
        });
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
    if (ComfortSettings::Current.keepFast) {
        Preferences& preferences = engine.GetPreferences();
        preferences.SetInt(ComfortSettings::FAST_KEY, on ? 1 : 0);
        preferences.Flush();
    }
    OnChanged.Invoke();
}

float FastForward::Factor() { return Instance && Instance->on ? FACTOR : 1.0f; }
