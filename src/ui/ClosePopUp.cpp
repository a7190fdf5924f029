#include "ui/ClosePopUp.h"

#include "core/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/Button.h"
#include "ui/PopupObject.h"

void ClosePopUp::Awake() {
    if (closeButton) closeButton->onClick += [this] { Close(); };
}

void ClosePopUp::Close() {
    if (targetClose) targetClose->SetActive(false);
}

void SettingCloseButton::Close() {
    ClosePopUp::Close();
    // Another pausing popup still open keeps the run paused.
    if (SettingPopup::AnyOtherOpen(nullptr)) return;
    if (auto* manager = RequireInstance(GameManager::Instance, "GameManager", "resuming after the settings"))
        manager->ResumeGame();
}
