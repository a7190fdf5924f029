// Marks a part of the UI whose buttons the keyboard and the gamepad can move between: a
// screen (the title, the game's HUD) or a popup. While it is active and enabled it is a scope
// of the engine's focus navigator; the one enabled last is the one the focus moves in, so a
// popup opened over a screen takes the focus, and gives it back when it closes. A scope may
// stay quiet for its first seconds: keys then are swallowed, and its ring waits for a key
// pressed after them (a popup that comes up while keys are hammered).
#pragma once

#include "platform/Component.h"

class FocusScope : public Component {
public:
    // Real seconds from the scope coming on top in which its keys do nothing; while it is
    // above 0, the ring never shows at the scope's opening, only at a key pressed after them.
    double quietSeconds = 0;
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
