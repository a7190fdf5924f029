/*
 * Polls a number through a plain function pointer and rebuilds the label's text only when the
 * value differs from the last one. A reader returns false while the object it reads from is
 * absent, and Refresh then leaves the remembered number and the text alone.
 */
#include "ui/NumberLabel.h"

#include "core/GameManager.h"
#include "core/Player.h"
#include "core/RunScore.h"
#include "lane/WaveController.h"
#include "platform/ui/Label.h"
#include "save/DataManager.h"

void NumberLabel::Refresh() {
    int32_t number = 0;
    if (!read || !read(number)) return;
    // `shown` starts at 0, so `hasShown` is what lets a first reading of 0 through.
    if (hasShown && number == shown) return;
    shown = number;
    hasShown = true;
    // The number is remembered even without a label, so Shown still reports it.
    if (!label) return;
    label->SetText(caption.empty() ? std::to_string(number) : caption + " " + std::to_string(number));
}

bool NumberLabel::Shown(int32_t& number) const {
    if (!hasShown) return false;
    number = shown;
    return true;
}

bool NumberLabel::CurrentWave(int32_t& number) {
    const GameManager* manager = GameManager::Instance;
    const WaveController* waves = manager ? manager->GetWaveController() : nullptr;
    if (!waves) return false;
    number = waves->Wave();
    return true;
}

bool NumberLabel::CurrentHealth(int32_t& number) {
    if (!Player::Instance) return false;
    number = Player::Instance->Health();
    return true;
}

bool NumberLabel::BestSavedCount(int32_t& number) {
    if (!DataManager::Instance) return false;
    number = DataManager::Instance->SaveData().highSlimeSaveCount;
    return true;
}

bool NumberLabel::RunPoints(int32_t& number) {
    if (!RunScore::Instance) return false;
    number = RunScore::Instance->Points();
    return true;
}
