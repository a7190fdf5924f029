// Debug button: each press makes the game run five times as fast, until the application ends
// (ten times while the player's fast-forward is on).
#pragma once

#include "platform/Component.h"

class Button;

class SpeedUp : public Component {
public:
    static constexpr float SPEED = 5.0f;

    explicit SpeedUp(Button* button) : button(button) {}
    void Awake() override;

private:
    void Click();
    Button* button;
};
