/*
 * Keeps the button's object active only while its history is enabled, rechecked at each history
 * change.
 */
#include "history/StatsButton.h"

#include "history/RunHistory.h"
#include "platform/GameObject.h"

void StatsButton::Awake() {
    PopupShowButton::Awake();
    if (history) Listen(history->OnChanged, [this] { Follow(); });
    Follow();
}

void StatsButton::Follow() { GetGameObject().SetActive(history && history->Enabled()); }
