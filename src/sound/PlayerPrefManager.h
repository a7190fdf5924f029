// Keeps the two sound switches (music, effects) in memory and in the preferences store under
// "BGVolume" and "EffectVolume": 1 on, anything else off, on when never stored. A press of a
// switch writes and flushes at once. Lives on the shell's persistent object.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "sound/OnOff.h"

class PlayerPrefManager : public Component {
public:
    static inline thread_local PlayerPrefManager* Instance = nullptr;
    static constexpr const char* BG_VOLUME_KEY = "BGVolume";
    static constexpr const char* EFFECT_VOLUME_KEY = "EffectVolume";

    int32_t BGSound() const { return bgSound; }
    int32_t EffectSound() const { return effectSound; }

    void Awake() override;

    // Loads both values from the store into the registered manager, then flushes the store.
    void SetInitVolume();
    void Initialize() { SetInitVolume(); }

    // With a manager registered: sets its value, stores it and flushes. With none, nothing.
    static void SetBGSound(OnOff onoff);
    static void SetEffectSound(OnOff onoff);

private:
    static void Store(int32_t PlayerPrefManager::*field, const char* key, OnOff onoff);

    int32_t bgSound = 0;
    int32_t effectSound = 0;
};
