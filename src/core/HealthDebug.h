// Debug button: each press costs the player one point of health, through the normal path.
#pragma once

#include "platform/Component.h"

class Button;

class HealthDebug : public Component {
public:
    explicit HealthDebug(Button* button) : button(button) {}
    void Awake() override;

private:
    void Click();
    Button* button;
};
