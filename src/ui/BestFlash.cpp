#include "ui/BestFlash.h"

#include "core/GameManager.h"
#include "core/Player.h"
#include "platform/Registry.h"

void BestFlash::Awake() { flash.KeepRestColor(); }

// The player decides the new best when a save comes in (a count above the best, not equal to
// it); the flash follows that decision.
void BestFlash::Start() {
    if (auto* player = RequireInstance(Player::Instance, "Player", "the best count's flash"))
        Listen(player->OnSlimeCountUpdate, [this] { Check(); });
    if (auto* manager = RequireInstance(GameManager::Instance, "GameManager", "the best count's flash"))
        Listen(manager->OnRestart, [this] { flash.Reset(); });
}

void BestFlash::Check() {
    if (Player::Instance && Player::Instance->IsHighScore()) flash.Flash();
}
