#include "ui/BestFlash.h"

#include "core/GameManager.h"
#include "core/Player.h"
#include "platform/Registry.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/ui/Label.h"
#include "ui/ClipPick.h"

void BestFlash::Awake() {
    if (label) restColor = label->color;
}

// The player decides the new best when a save comes in (a count above the best, not equal to
// it); the flash follows that decision.
void BestFlash::Start() {
    if (auto* player = RequireInstance(Player::Instance, "Player", "the best count's flash"))
        Listen(player->OnSlimeCountUpdate, [this] { Check(); });
    if (auto* manager = RequireInstance(GameManager::Instance, "GameManager", "the best count's flash"))
        Listen(manager->OnRestart, [this] { Reset(); });
}

void BestFlash::Check() {
    if (flashed || !Player::Instance || !Player::Instance->IsHighScore()) return;
    flashed = true;
    if (label) label->color = RECORD_COLOR;
    if (const Clip* clip = ClipPick::ByIndex(pulse, 0)) pulse->Play(clip->name);
}

void BestFlash::Reset() {
    flashed = false;
    if (label) label->color = restColor;
}
