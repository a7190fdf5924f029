// The title screen's start control: pressing it loads the game scene.
#pragma once

#include <string>

#include "platform/Component.h"

class Button;

class StartButton : public Component {
public:
    StartButton(Button* button, std::string sceneName) : button(button), sceneName(std::move(sceneName)) {}

    void Awake() override;

private:
    void PlayGame();

    Button* button;
    std::string sceneName;
};
