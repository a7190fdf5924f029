#include "ui/HomeButton.h"

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"

void HomeButton::Awake() {
    if (button) Listen(button->onClick, [this] { GoHome(); });
}

// A run under way when the player goes home ends as abandoned.
void HomeButton::GoHome() {
    if (GameManager::Instance) GameManager::Instance->LeaveRun();
    GetEngine().LoadScene(HOME_SCENE);
}
