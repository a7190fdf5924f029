// The settings component of the settings popup; loading and applying settings is left to the
// sound switches, so it has nothing of its own to do yet.
#pragma once

#include "platform/Component.h"

class SettingManager : public Component {
public:
    void LoadAndApply();
};
