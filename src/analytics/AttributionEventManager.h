// Sends the run event to the attribution SDK once per application run, when its scene starts
// it. Lives in the start-up scene, after SDKInit, and survives scene loads; a later copy
// removes itself.
#pragma once

#include "platform/Component.h"

class AttributionEventManager : public Component {
public:
    static inline thread_local AttributionEventManager* Instance = nullptr;

    void TrackRunEvent();

    void Awake() override;
    void Start() override;
};
