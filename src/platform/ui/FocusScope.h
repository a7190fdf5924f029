// Marks a part of the UI whose buttons the keyboard and the gamepad can move between: a
// screen with no board under the arrow keys (the title) or a popup. While it is active and
// enabled it is a scope of the engine's focus navigator; the one enabled last is the one the
// focus moves in, so a popup opened over a screen takes the focus, and gives it back when it
// closes.
#pragma once

#include "platform/Component.h"

class FocusScope : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};
