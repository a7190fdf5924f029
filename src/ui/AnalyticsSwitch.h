// The settings popup's analytics switch: shows the control of the stored choice, and pressing
// it flips the choice, stores it and applies it to the running SDKs.
#pragma once

#include "platform/Component.h"

class Button;

class AnalyticsSwitch : public Component {
public:
    AnalyticsSwitch(Button* onButton, Button* offButton) : OnButton(onButton), OffButton(offButton) {}

    Button* OnButton;   // shown while analytics are on; pressing it opts out
    Button* OffButton;  // shown while opted out; pressing it opts in again

    void Awake() override;
    void OnEnable() override;

private:
    void Set(bool optedOut);
    void Show(bool on);
};
