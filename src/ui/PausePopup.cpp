#include "ui/PausePopup.h"

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/Button.h"
#include "ui/PopupObject.h"

void PausePopup::Awake() {
    if (backButton) Listen(backButton->onClick, [this] { ExitPause(); });
    if (homeButton) Listen(homeButton->onClick, [this] { GoHome(); });
    if (restartButton) Listen(restartButton->onClick, [this] { Restart(); });
}

void PausePopup::ExitPause() {
    GetGameObject().SetActive(false);
    SettingPopup::ResumeUnlessOneIsOpen();
}

// The run the popup paused ends as abandoned.
void PausePopup::GoHome() {
    if (GameManager::Instance) GameManager::Instance->LeaveRun();
    GetEngine().LoadScene(HOME_SCENE);
}

// The restart leaves the run playing, so the popup closes without resuming anything itself.
void PausePopup::Restart() {
    GetGameObject().SetActive(false);
    if (auto* manager = RequireInstance(GameManager::Instance, "GameManager", "the restart")) manager->RestartGame();
}
