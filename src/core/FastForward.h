// The player's fast-forward: while on, the lane runs twice as fast (the time scale is doubled).
// It multiplies whatever scale is in force (the debug speed-up's, a QA script's), so the two
// combine: ×2 with the debug ×5 is ×10. A restart and leaving the game scene turn it off,
// unless the player keeps it (ComfortSettings::keepFast): then it is stored as it is switched
// and a run starts with it as it was left, in this session or the next.
#pragma once

#include "platform/Component.h"
#include "platform/Event.h"

class FastForward : public Component {
public:
    static inline thread_local FastForward* Instance = nullptr;
    static constexpr float FACTOR = 2.0f;

    Event OnChanged;  // raised after it was switched on or off

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool IsOn() const { return on; }
    // Switches it; the time scale is multiplied or divided by FACTOR when the state changes.
    void Set(bool value);
    void Toggle() { Set(!on); }

    // The factor the fast-forward puts on the time scale now: FACTOR while one is on, else 1.
    // Whoever sets the base scale (the debug speed-up, a QA script) multiplies by it.
    static float Factor();

private:
    bool on = false;
};
