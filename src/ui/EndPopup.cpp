#include "ui/EndPopup.h"

#include <string>

#include "core/GameManager.h"
#include "core/Player.h"
#include "lane/WaveController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "save/DataManager.h"
#include "sound/AudioPlayer.h"
#include "sound/OutGameManager.h"

void EndPopup::Awake() {
    if (fields.restartButton) Listen(fields.restartButton->onClick, [this] { RestartGame(); });
    if (fields.homeButton) Listen(fields.homeButton->onClick, [this] { GoHome(); });
}

// Every hit at 0 health ends the run again and shows the popup again; the new best is
// written by the first showing only, so one run writes its record once.
void EndPopup::Show() {
    const bool alreadyShown = GetGameObject().ActiveSelf();
    GetGameObject().SetActive(true);
    SetText();
    if (!alreadyShown && Player::Instance && Player::Instance->IsHighScore()) {
        if (auto* data = RequireInstance(DataManager::Instance, "DataManger", "writing the new best"))
            data->SavePlayerData();
    }
    if (!alreadyShown) ShowNewBest(Player::Instance && Player::Instance->IsHighScore());
    if (!alreadyShown) HoldTaps(GetGameObject(), GetEngine().GetTime().unscaledTime + QUIET_SECONDS);
}

void EndPopup::HoldTaps(GameObject& object, double until) {
    if (auto* button = object.GetComponent<Button>()) button->tapsFrom = until;
    for (const Transform* child : object.transform.Children()) HoldTaps(child->GetGameObject(), until);
}

// The moment belongs to the first showing: a later hit at 0 health neither replays it nor
// plays its sound again. A run that only equals the best is no new best.
void EndPopup::ShowNewBest(bool shown) {
    if (!fields.newBest) return;
    fields.newBest->SetActive(shown);
    if (!shown) return;
    if (OutGameManager::Instance && OutGameManager::Instance->AudioPlayer())
        OutGameManager::Instance->AudioPlayer()->PlaySFX(AudioClipEnum::NEW_BEST_SFX);
}

bool EndPopup::ShowsNewBest() const { return fields.newBest && fields.newBest->ActiveInHierarchy(); }

void EndPopup::Hide() {
    GetGameObject().SetActive(false);
    if (fields.newBest) fields.newBest->SetActive(false);
}

void EndPopup::GoHome() { GetEngine().LoadScene(HOME_SCENE); }

void EndPopup::SetText() {
    if (fields.slimeText && Player::Instance) fields.slimeText->SetText(std::to_string(Player::Instance->SlimeCount()));
    if (fields.waveText && GameManager::Instance && GameManager::Instance->GetWaveController())
        fields.waveText->SetText(std::to_string(GameManager::Instance->GetWaveController()->Wave()));
    if (fields.bestText && DataManager::Instance)
        fields.bestText->SetText(std::to_string(DataManager::Instance->SaveData().highSlimeSaveCount));
}

void EndPopup::RestartGame() {
    if (auto* manager = RequireInstance(GameManager::Instance, "GameManager", "the restart")) manager->RestartGame();
}
