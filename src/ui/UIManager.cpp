#include "ui/UIManager.h"

#include "platform/GameObject.h"
#include "ui/EndPopup.h"
#include "ui/ScoreView.h"
#include "ui/WaveUI.h"

void UIManager::Init(int32_t maxHealth) {
    initialisedHealth = maxHealth;
    if (fields.scoreView) fields.scoreView->Init();
}

void UIManager::HideUI() {
    if (fields.EndUI && fields.EndUI->GetGameObject().ActiveSelf()) fields.EndUI->Hide();
    if (fields.WaveUI && fields.WaveUI->GetGameObject().ActiveSelf()) fields.WaveUI->Hide();
}

void UIManager::ShowGameOverUI() {
    if (fields.EndUI) fields.EndUI->Show();
}

void UIManager::ShowWaveUI(int32_t wave) {
    if (fields.WaveUI) fields.WaveUI->Show(wave);
}
