// The title screen's start control: pressing it loads the game scene. While a run could be
// continued it asks first (the new-run popup): going on drops that run, recorded as left.
#pragma once

#include <string>

#include "platform/Component.h"

class Button;
class ConfirmPopup;

class StartButton : public Component {
public:
    StartButton(Button* button, std::string sceneName, ConfirmPopup* newRun = nullptr)
        : button(button), sceneName(std::move(sceneName)), newRun(newRun) {}

    void Awake() override;

private:
    void PlayGame();
    void StartOver();

    Button* button;
    std::string sceneName;
    ConfirmPopup* newRun;
};
