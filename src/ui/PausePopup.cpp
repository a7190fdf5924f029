#include "ui/PausePopup.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "ui/PopupObject.h"

void PausePopup::Awake() {
    if (backButton) backButton->onClick += [this] { ExitPause(); };
    if (homeButton) homeButton->onClick += [this] { GoHome(); };
}

void PausePopup::ExitPause() {
    GetGameObject().SetActive(false);
    SettingPopup::ResumeUnlessOneIsOpen();
}

void PausePopup::GoHome() { GetEngine().LoadScene(HOME_SCENE); }
