/*
 * Ties a button's click to the virtual ShowPopup, so the one subscription made in Awake also
 * serves SettingButton, which shows the popup first and then pauses.
 */
#include "ui/PopupShowButton.h"

#include "core/GameManager.h"
#include "platform/Registry.h"
#include "platform/ui/Button.h"
#include "ui/PopupObject.h"

void PopupShowButton::Awake() {
    if (button) Listen(button->onClick, [this] { ShowPopup(); });
}

void PopupShowButton::ShowPopup() {
    if (popupObject) popupObject->Show();
}

void SettingButton::ShowPopup() {
    PopupShowButton::ShowPopup();
    if (auto* manager = RequireInstance(GameManager::Instance, "GameManager", "pausing for the settings"))
        manager->PauseGame();
}
