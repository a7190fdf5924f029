// The settings popup's text size: its caption shows the player's size ("115%"), and each press
// goes on to the next size (100, 115, 130 %, then 100 % again), which is stored and applied to
// every label at once.
#pragma once

#include "platform/Component.h"

class Button;
class Label;

class TextSizeButton : public Component {
public:
    TextSizeButton(Button* button, Label* caption) : button(button), caption(caption) {}

    void Awake() override;
    void OnEnable() override;

private:
    void Show();

    Button* button;
    Label* caption;
};
