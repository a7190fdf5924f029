/*
 * Without a button nothing is wired; with one, each click looks up the current Player anew.
 */
#include "core/HealthDebug.h"

#include "core/Player.h"
#include "platform/Registry.h"
#include "platform/ui/Button.h"

void HealthDebug::Awake() {
    if (button) Listen(button->onClick, [this] { Click(); });
}

void HealthDebug::Click() {
    if (auto* player = RequireInstance(Player::Instance, "Player", "the debug health press")) player->DecreaseHealth(1);
}
