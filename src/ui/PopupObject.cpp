/*
 * Opens and closes popups through their object's active flag. Each SettingPopup stays in a
 * per-thread list for its lifetime and pauses the run in Show; ClosePopup does not resume it, so
 * ResumeUnlessOneIsOpen must be called after the close, or the closing popup would itself count as
 * open.
 */
#include "ui/PopupObject.h"

#include <algorithm>

#include "core/GameManager.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"

bool PopupObject::IsActive() const { return GetGameObject().ActiveSelf(); }

void PopupObject::Show() {
    if (!IsActive()) GetGameObject().SetActive(true);
}

void PopupObject::ClosePopup() {
    if (IsActive()) GetGameObject().SetActive(false);
}

SettingPopup::SettingPopup() { all.push_back(this); }

SettingPopup::~SettingPopup() { std::erase(all, this); }

void SettingPopup::Show() {
    PopupObject::Show();
    if (auto* manager = RequireInstance(GameManager::Instance, "GameManager", "pausing for a popup")) manager->PauseGame();
}

void SettingPopup::ResumeUnlessOneIsOpen() {
    const bool held = std::any_of(all.begin(), all.end(), [](const SettingPopup* popup) {
        // A popup waiting to be destroyed is still listed and may still be active, so it must not
        // hold the pause.
        return !popup->GetGameObject().IsDestroyPending() && popup->IsActive();
    });
    if (held) return;
    if (auto* manager = RequireInstance(GameManager::Instance, "GameManager", "resuming after a popup"))
        manager->ResumeGame();
}
