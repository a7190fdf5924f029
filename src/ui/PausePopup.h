// The pause popup: its back button closes it and resumes the run, its home button returns to
// the title scene.
#pragma once

#include "platform/Component.h"

class Button;

class PausePopup : public Component {
public:
    static constexpr const char* HOME_SCENE = "Title";

    PausePopup(Button* backButton, Button* homeButton) : backButton(backButton), homeButton(homeButton) {}

    void Awake() override;
    void ExitPause();
    void GoHome();

private:
    Button* backButton;
    Button* homeButton;
};
