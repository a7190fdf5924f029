/*
 * Rewrites the label whenever the player's count event fires. The handler receives no value, so it
 * reads the current count from Player::Instance; Start must run before updates arrive.
 */
#include "ui/ScoreView.h"

#include <string>

#include "core/Player.h"
#include "platform/Registry.h"
#include "platform/ui/Label.h"

void ScoreView::Start() {
    if (auto* player = RequireInstance(Player::Instance, "Player", "the saved-count view's subscription"))
        Listen(player->OnSlimeCountUpdate, [this] { SlimeCountUpdate(); });
}

void ScoreView::Init() {
    if (saveSlimeText) saveSlimeText->SetText("0");
}

void ScoreView::SlimeCountUpdate() {
    if (saveSlimeText && Player::Instance) saveSlimeText->SetText(std::to_string(Player::Instance->SlimeCount()));
}
