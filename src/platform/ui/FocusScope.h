// Marks a part of the UI whose buttons the keyboard and the gamepad can move between: a
// screen (the title, the game's HUD) or a popup. While it is active and enabled it is a scope
// of the engine's focus navigator; the one enabled last is the one the focus moves in, so a
// popup opened over a screen takes the focus, and gives it back when it closes.
#pragma once

#include "platform/Component.h"

class FocusScope : public Component {
public:
    // False on a screen whose arrow keys (and WASD) belong to something else, the game's
    // board: there only Tab and Shift+Tab show and move the ring, a key that swipes hides it,
    // Enter and Space press a button only while the ring shows, and the ring never comes up
    // by itself when the scope comes back on top.
    bool arrowKeys = true;

    FocusScope() = default;
    explicit FocusScope(bool arrowKeys) : arrowKeys(arrowKeys) {}

    void OnEnable() override;
    void OnDisable() override;
};
