// Debug switch for testing a run: with GodModeOn, health at 0 does not end the run.
#pragma once

#include "platform/Component.h"

class DebugManager : public Component {
public:
    static inline thread_local DebugManager* Instance = nullptr;
    // Read whether or not a DebugManager exists; only debugging tools set it.
    static inline thread_local bool GodModeOn = false;

    void Awake() override { RegisterInstance(Instance); }
};
