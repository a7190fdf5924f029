#include "sound/PlayerPrefManager.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/Registry.h"

void PlayerPrefManager::Awake() {
    // The first live manager of the run holds the loaded values for every later scene. A copy
    // that a later scene brings must not take its place: it would hold 0/0 and, going with
    // its scene, leave no manager registered at all.
    const PlayerPrefManager* registered = Instance;
    if (registered && registered != this && !registered->GetGameObject().IsDestroyPending()) return;
    RegisterInstance(Instance);
}

void PlayerPrefManager::SetInitVolume() {
    if (PlayerPrefManager* manager = RequireInstance(Instance, "PlayerPrefManager", "loading the sound settings")) {
        Preferences& store = manager->GetEngine().GetPreferences();
        manager->bgSound = store.GetInt(BG_VOLUME_KEY, static_cast<int32_t>(OnOff::ON));
        manager->effectSound = store.GetInt(EFFECT_VOLUME_KEY, static_cast<int32_t>(OnOff::ON));
    }
    GetEngine().GetPreferences().Flush();
}

void PlayerPrefManager::Store(int32_t PlayerPrefManager::*field, const char* key, OnOff onoff) {
    // No manager is a normal case for a switch (a scene without the shell): nothing at all.
    PlayerPrefManager* manager = Instance;
    if (!manager) return;
    manager->*field = static_cast<int32_t>(onoff);
    Preferences& store = manager->GetEngine().GetPreferences();
    store.SetInt(key, static_cast<int32_t>(onoff));
    store.Flush();
}

void PlayerPrefManager::SetBGSound(OnOff onoff) { Store(&PlayerPrefManager::bgSound, BG_VOLUME_KEY, onoff); }

void PlayerPrefManager::SetEffectSound(OnOff onoff) {
    Store(&PlayerPrefManager::effectSound, EFFECT_VOLUME_KEY, onoff);
}
