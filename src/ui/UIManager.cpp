#include "ui/UIManager.h"

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusNavigator.h"
#include "ui/EndPopup.h"
#include "ui/HealthBar.h"
#include "ui/PopupObject.h"
#include "ui/ScoreView.h"
#include "ui/WaveUI.h"

void UIManager::Init(int32_t maxHealth) {
    initialisedHealth = maxHealth;
    if (fields.healthBar) fields.healthBar->Init(maxHealth);
    if (fields.scoreView) fields.scoreView->Init();
}

void UIManager::HideUI() {
    if (fields.EndUI && fields.EndUI->GetGameObject().ActiveSelf()) fields.EndUI->Hide();
    if (fields.WaveUI && fields.WaveUI->GetGameObject().ActiveSelf()) fields.WaveUI->Hide();
}

// A run can end under an open popup (a hit from the debug health button, say): the popup
// closes, so that the end popup is the only one on screen and the next run does not start
// under a stale settings or pause popup.
void UIManager::ShowGameOverUI() {
    for (PopupObject* popup : fields.popups)
        if (popup) popup->ClosePopup();
    if (fields.EndUI) fields.EndUI->Show();
}

void UIManager::ShowWaveUI(int32_t wave) {
    if (fields.WaveUI) fields.WaveUI->Show(wave);
}

void UIManager::Awake() {
    Listen(GetEngine().OnWindowHidden, [this] { PauseForHiddenWindow(); });
}

void UIManager::Update() {
    const Input& input = GetEngine().GetInput();
    if (input.GetKeyDown(Key::Escape)) Back();
    else if (input.GetKeyDown(Key::O)) SettingsKey();
}

bool UIManager::SettingsKey() {
    if (fields.settingsPopup && fields.settingsPopup->IsOpen()) {
        fields.settingsPopup->ClosePopup();
        SettingPopup::ResumeUnlessOneIsOpen();
        return true;
    }
    if (OpenPopup() || !fields.settingsButton) return false;
    Engine& engine = GetEngine();
    if (!FocusNavigator::Pressable(engine, *fields.settingsButton)) return false;
    FocusNavigator::PressAsTap(engine, *fields.settingsButton);
    return true;
}

// The back key is pressed for the player, in the frame the window went (or in the next one
// when the pause comes between frames), so a recording holds the pause as the key and plays
// it back without the window. A replay has the key already; nothing is pressed while the
// run is over, not under way, or a popup is open (the key would close it).
void UIManager::PauseForHiddenWindow() {
    Engine& engine = GetEngine();
    if (engine.Replaying() || OpenPopup() || !fields.pausePopup) return;
    const GameManager* manager = GameManager::Instance;
    if (!manager || !manager->RunUnderWay()) return;
    Input& input = engine.GetInput();
    if (engine.InFrame()) {
        input.PushKey(Key::Escape, true);
        input.PushKey(Key::Escape, false);
    } else {
        input.QueueKey(Key::Escape, true);
        input.QueueKey(Key::Escape, false);
    }
}

bool UIManager::Back() {
    for (PopupObject* popup : fields.popups) {
        if (!popup || !popup->IsOpen()) continue;
        popup->ClosePopup();
        SettingPopup::ResumeUnlessOneIsOpen();
        return true;
    }
    // Once the run has ended the back key does what the end popup's home button does.
    if (fields.EndUI && fields.EndUI->GetGameObject().ActiveSelf()) {
        fields.EndUI->GoHome();
        return true;
    }
    if (!fields.pausePopup) return false;
    fields.pausePopup->Show();
    return true;
}

const char* UIManager::OpenPopup() const {
    for (const PopupObject* popup : fields.popups)
        if (popup && popup->IsOpen()) return popup->GetGameObject().name.c_str();
    if (fields.EndUI && fields.EndUI->GetGameObject().ActiveSelf()) return fields.EndUI->GetGameObject().name.c_str();
    return nullptr;
}
