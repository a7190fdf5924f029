#include "ui/HomeButton.h"

#include "core/GameManager.h"
#include "core/PlaySettings.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"

void HomeButton::Awake() {
    if (button) Listen(button->onClick, [this] { GoHome(); });
}

// A run under way when the player goes home is kept for Continue, or else ends as abandoned.
void HomeButton::GoHome() {
    GameManager* manager = GameManager::Instance;
    if (PlaySettings::Current.keepRun && manager && manager->RunUnderWay()) {
        if (onKeepRun && !GetEngine().Replaying()) onKeepRun();
        return;
    }
    if (manager) manager->LeaveRun();
    GetEngine().LoadScene(HOME_SCENE);
}
