// The pause popup: its back button closes it and resumes the run, its home button returns to
// the title scene, its restart button closes it and starts a new run (as the end popup's
// retry does).
#pragma once

#include "platform/Component.h"

class Button;

class PausePopup : public Component {
public:
    static constexpr const char* HOME_SCENE = "Title";

    PausePopup(Button* backButton, Button* homeButton, Button* restartButton = nullptr)
        : backButton(backButton), homeButton(homeButton), restartButton(restartButton) {}

    void Awake() override;
    void ExitPause();
    void GoHome();
    void Restart();

private:
    Button* backButton;
    Button* homeButton;
    Button* restartButton;
};
